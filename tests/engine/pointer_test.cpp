/*
 * Checks which node the stage picks under the pointer and what that node and its ancestors are
 * then told. Points in stage units go in through hit, pointer_down, pointer_move and pointer_up;
 * the answers come back as a node, as lines in the fixture's log, as a wanted cursor or as a
 * dragged position. The stage remembers state between calls, such as the node last under the
 * pointer and the one pressed, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/runtime.h"
#include "test_pictures.h"

using namespace engine;

namespace {

// A stage with two overlapping 40x40 items in a group; the top item has a transparent
// 10x10 corner at its top-left. Every pointer event is written to `log` as "kind:current<target".
struct EnginePointer : ::testing::Test {
    Runtime rt{nullptr};
    std::shared_ptr<Node> group = make<Node>();
    std::shared_ptr<Bitmap> bottom = make<Bitmap>(enginetest::picture_with_hole(40, 40, 0));
    std::shared_ptr<Bitmap> top = make<Bitmap>(enginetest::picture_with_hole(40, 40, 10));
    std::vector<std::string> log;

    void SetUp() override {
        group->name = "group";
        bottom->name = "bottom";
        top->name = "top";
        rt.stage.root().add_child(group);
        group->add_child(bottom);
        group->add_child(top);
        group->x = 100;
        group->y = 100;
        top->x = 20;  // top covers x 120..160, bottom 100..140
    }

    // The handler writes into the fixture's log, so lines from several nodes stand in the order
    // they were called. The root has an empty name and shows up as nothing between the colon and
    // the "<".
    void record(Node& n, PointerType t, const char* kind) {
        n.on(t, [this, kind](PointerEvent& e) {
            log.push_back(std::string(kind) + ":" + e.current_target->name + "<" + e.target->name);
        });
    }
};

TEST_F(EnginePointer, AlphaOfThePictureDecidesTheHit) {
    struct Case {
        Vec2 p;
        Node* want;
        const char* why;
    };
    // Take 20 more than the group's 100 off x to get into top: (125, 105) is (5, 5) there, inside
    // the 10x10 hole, but (25, 5) in bottom, which is opaque.
    const Case cases[] = {
        {{125, 105}, bottom.get(), "transparent corner of top lets the bottom item take it"},
        {{135, 135}, top.get(), "opaque overlap: the top-most item"},
        {{150, 105}, top.get(), "top item's opaque part"},
        {{105, 105}, bottom.get(), "bottom alone"},
        {{165, 105}, nullptr, "outside both"},
    };
    for (auto& c : cases) EXPECT_EQ(rt.stage.hit(c.p), c.want) << c.why;

    // In top's units (128, 105) is (8, 5), 2 from the opaque pixels that start at x = 10. (123,
    // 103) is (3, 3), 7 away and out of reach of a pad of 4.
    top->hit_pad = 4;  // widened: the transparent corner is within reach of opaque pixels
    EXPECT_EQ(rt.stage.hit({128, 105}), top.get());
    EXPECT_EQ(rt.stage.hit({123, 103}), bottom.get()) << "farther than the pad from any opaque pixel";
}

TEST_F(EnginePointer, InvisibleAndTransparentNodesAreSkipped) {
    top->visible = false;
    EXPECT_EQ(rt.stage.hit({135, 135}), bottom.get());
    top->visible = true;
    top->alpha = 0;
    EXPECT_EQ(rt.stage.hit({135, 135}), bottom.get());
    // bottom's own alpha is still 1: an ancestor at alpha 0 takes its whole subtree out of the hit
    // test.
    group->alpha = 0;
    EXPECT_EQ(rt.stage.hit({105, 105}), nullptr);
}

TEST_F(EnginePointer, MouseChildrenFalseRedirectsToTopmostSuchAncestor) {
    auto outer = make<Node>();
    outer->name = "outer";
    rt.stage.root().add_child(outer);
    // This moves the group from the root into outer, so both ancestors lie on the path from top to
    // the root.
    outer->add_child(group);
    group->mouse_children = false;
    EXPECT_EQ(rt.stage.hit({135, 135}), group.get());
    outer->mouse_children = false;
    EXPECT_EQ(rt.stage.hit({135, 135}), outer.get());
}

TEST_F(EnginePointer, MouseEnabledFalseGoesToAnEnabledAncestor) {
    top->mouse_enabled = false;
    EXPECT_EQ(rt.stage.hit({135, 135}), group.get()) << "the group is hit through its child and may take it";
    group->mouse_enabled = false;
    EXPECT_EQ(rt.stage.hit({135, 135}), nullptr) << "nobody on the path may take it (the root is never a target)";
}

TEST_F(EnginePointer, IgnorePointerLetsClicksFallThrough) {
    // The fader is as large as the stage and was added last, so it lies over both items until it
    // ignores the pointer.
    auto fader = make<Bitmap>(enginetest::picture_with_hole(874, 576, 0));
    fader->name = "fader";
    rt.stage.root().add_child(fader);
    EXPECT_EQ(rt.stage.hit({135, 135}), fader.get());
    fader->ignore_pointer();
    EXPECT_EQ(rt.stage.hit({135, 135}), top.get());
    EXPECT_EQ(rt.stage.hit({500, 500}), nullptr);
}

TEST_F(EnginePointer, EventsBubbleWithTargetAndCurrentTarget) {
    record(*top, PointerType::Down, "down");
    record(*group, PointerType::Down, "down");
    record(rt.stage.root(), PointerType::Down, "down");
    EXPECT_EQ(rt.stage.pointer_down({135, 135}), top.get());
    EXPECT_EQ(log, (std::vector<std::string>{"down:top<top", "down:group<top", "down:<top"}));

    log.clear();
    // This is the group's second Down handler. The first has logged by then, so the group's line
    // stays and just the root's is missing.
    group->on(PointerType::Down, [](PointerEvent& e) { e.stopped = true; });
    rt.stage.pointer_down({135, 135});
    EXPECT_EQ(log, (std::vector<std::string>{"down:top<top", "down:group<top"})) << "stopped at the group";
}

TEST_F(EnginePointer, OverAndOutWhenTheNodeUnderThePointerChanges) {
    for (Node* n : {(Node*)top.get(), (Node*)bottom.get(), (Node*)group.get()}) {
        record(*n, PointerType::Over, "over");
        record(*n, PointerType::Out, "out");
    }
    rt.stage.pointer_move({105, 105});
    EXPECT_EQ(log, (std::vector<std::string>{"over:bottom<bottom", "over:group<bottom"}));
    log.clear();
    rt.stage.pointer_move({106, 106});
    EXPECT_TRUE(log.empty()) << "same node: nothing";
    // The group holds both items, yet it gets an Out and an Over as the pointer goes from one to
    // the other, because these events bubble too. The Outs come before the Overs.
    rt.stage.pointer_move({150, 130});
    EXPECT_EQ(log,
              (std::vector<std::string>{"out:bottom<bottom", "out:group<bottom", "over:top<top", "over:group<top"}));
    log.clear();
    rt.stage.pointer_move({500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"out:top<top", "out:group<top"}));
}

TEST_F(EnginePointer, ClickNeedsDownAndUpOnTheSameNode) {
    record(*top, PointerType::Click, "click");
    record(*bottom, PointerType::Click, "click");
    struct Case {
        Vec2 down, up;
        std::vector<std::string> want;
    };
    // A click asks for the same node, not the same point: (150, 130) to (151, 132) stays on top
    // and counts.
    const Case cases[] = {
        {{150, 130}, {151, 132}, {"click:top<top"}},
        {{150, 130}, {105, 105}, {}},  // released on another node
        {{500, 500}, {150, 130}, {}},  // pressed on nothing
        {{105, 105}, {106, 106}, {"click:bottom<bottom"}},
    };
    for (auto& c : cases) {
        log.clear();
        rt.stage.pointer_down(c.down);
        rt.stage.pointer_up(c.up);
        EXPECT_EQ(log, c.want);
    }
}

TEST_F(EnginePointer, HandlersMayRemoveThemselvesOrNodesDuringDispatch) {
    int first = 0, second = 0;
    uint64_t id = 0;
    // id is captured by reference because on() returns it only after the handler is made; by the
    // first event it holds the real value.
    id = top->on(PointerType::Down, [&](PointerEvent&) {
        ++first;
        top->off(id);
    });
    top->on(PointerType::Down, [&](PointerEvent&) { ++second; });
    rt.stage.pointer_down({150, 130});
    rt.stage.pointer_down({150, 130});
    EXPECT_EQ(first, 1);
    // Removing a handler during the dispatch must not make the one after it miss its turn, so this
    // one runs for both presses.
    EXPECT_EQ(second, 2);

    // A handler takes its own node (and the group) off the stage and drops the test's owners:
    // the rest of the travel still runs on live nodes, and they are freed afterwards.
    std::weak_ptr<Node> weak_top = top, weak_group = group;
    int group_saw = 0;
    group->on(PointerType::Up, [&](PointerEvent& e) {
        ++group_saw;
        EXPECT_EQ(e.target, weak_top.lock().get());
    });
    // The travel goes from top to the group, so this runs first. After the resets neither the tree
    // nor the test holds the two nodes, and the dispatch itself has to keep them alive until the
    // group's handler has run.
    top->on(PointerType::Up, [&](PointerEvent&) {
        group->remove_from_parent();
        top->remove_from_parent();
        top.reset();
        group.reset();
    });
    rt.stage.pointer_up({150, 130});
    EXPECT_EQ(group_saw, 1);
    // Once pointer_up has returned, the stage may hold no owning reference to either node, not
    // even as the pressed one or the one under the pointer.
    EXPECT_TRUE(weak_top.expired());
    EXPECT_TRUE(weak_group.expired());
}

TEST_F(EnginePointer, HandCursorOverButtonModeNodes) {
    group->button_mode = true;
    rt.stage.pointer_move({150, 130});
    EXPECT_EQ(rt.stage.wanted_cursor(), CursorKind::Hand);
    rt.stage.pointer_move({500, 500});
    EXPECT_EQ(rt.stage.wanted_cursor(), CursorKind::Arrow);
    rt.stage.set_custom_cursor_active(true);
    EXPECT_EQ(rt.stage.wanted_cursor(), CursorKind::Custom);
    rt.stage.pointer_move({150, 130});
    // The custom cursor stands in for the arrow; a button under the pointer still gets the hand.
    EXPECT_EQ(rt.stage.wanted_cursor(), CursorKind::Hand);
}

TEST_F(EnginePointer, DragFollowsThePointerInsideLimits) {
    rt.stage.pointer_move({150, 130});
    // The limits bound top's x and y in the group's units, not the pointer's stage position. A
    // move of (10, -5) takes top from (20, 0) to (30, -5), and y is brought back to 0.
    Rect limits{0, 0, 50, 50};
    rt.stage.start_drag(top.get(), false, &limits);
    EXPECT_FLOAT_EQ(top->x, 20);  // keeps its offset from the pointer
    rt.stage.pointer_move({160, 125});
    EXPECT_FLOAT_EQ(top->x, 30);
    EXPECT_FLOAT_EQ(top->y, 0);  // would be -5: held inside the limits
    rt.stage.stop_drag();
    rt.stage.pointer_move({100, 100});
    EXPECT_FLOAT_EQ(top->x, 30);
}

}  // namespace
