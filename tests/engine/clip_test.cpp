/*
 * Pins how a clip moves through its frames: when frame scripts run, what gotos and labels do, how
 * long children tied to a span of frames live, and which frame picture shows. The fixture puts a
 * four-frame clip on the stage and logs a frame's number from a script on it; tests then step
 * display frames or call gotos and compare the log. Scripts on one frame run in the order they
 * were added, so the fixture's number is logged before a test's own script on that frame runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/runtime.h"
#include "test_pictures.h"

using namespace engine;

namespace {

struct EngineClip : ::testing::Test {
    Runtime rt{nullptr};
    std::shared_ptr<Clip> clip = make<Clip>(4);
    std::vector<int> arrivals;
    void SetUp() override {
        rt.stage.root().add_child(clip);
        // The script runs long after this loop has ended, so f is captured by value; by reference
        // it would dangle.
        for (int f = 1; f <= 4; ++f) clip->add_frame_script(f, [this, f] { arrivals.push_back(f); });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame({});
    }
};

TEST_F(EngineClip, FirstFrameArrivesOnFirstDisplayFrameThenAdvancesAndLoops) {
    EXPECT_TRUE(arrivals.empty()) << "making a clip runs no script";
    frames(1);
    EXPECT_EQ(arrivals, (std::vector<int>{1}));
    EXPECT_EQ(clip->current_frame(), 1);
    // Five more steps go 2, 3, 4, wrap to 1 and end on 2.
    frames(5);
    EXPECT_EQ(arrivals, (std::vector<int>{1, 2, 3, 4, 1, 2}));
}

TEST_F(EngineClip, GotosAndLabels) {
    clip->add_label(3, "open");
    struct Case {
        std::function<void()> act;
        int frame;
        bool playing;
        std::vector<int> ran;
    };
    // The rows share one clip and run in order, each starting where the last one left it:
    // "nowhere" expects a playing clip only because the row before it started play. No display
    // frame passes here, so the scripts seen have run inside the goto itself.
    const Case cases[] = {
        {[&] { clip->goto_and_stop(3); }, 3, false, {3}},
        {[&] { clip->goto_and_stop(3); }, 3, false, {3}},  // the current frame runs again
        {[&] { clip->goto_and_play("open"); }, 3, true, {3}},
        {[&] { clip->goto_and_stop("nowhere"); }, 3, true, {}},  // unknown label: nothing happens
        {[&] { clip->goto_and_play(99); }, 4, true, {4}},        // clamped to the last frame
        {[&] { clip->next_frame(); }, 4, false, {}},             // already last: just stops
        {[&] { clip->prev_frame(); }, 3, false, {3}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        arrivals.clear();
        cases[i].act();
        EXPECT_EQ(clip->current_frame(), cases[i].frame) << i;
        EXPECT_EQ(clip->playing(), cases[i].playing) << i;
        EXPECT_EQ(arrivals, cases[i].ran) << i;
    }
    EXPECT_EQ(clip->current_label(), "open");
    EXPECT_EQ(clip->frame_of("open"), 3);
    // Frames count from 1, so 0 is free to mean that no frame has the label.
    EXPECT_EQ(clip->frame_of("shut"), 0);
}

TEST_F(EngineClip, FirstGotoIsTheFirstArrival) {
    clip->goto_and_stop(2);
    frames(2);
    EXPECT_EQ(arrivals, (std::vector<int>{2})) << "frame 1 never ran; a stopped clip stays";
}

TEST_F(EngineClip, OneShotPlaysFromFrameTwoAndRestsOnFrameOne) {
    clip->add_frame_script(1, [this] { clip->stop(); });
    frames(3);
    EXPECT_EQ(arrivals, (std::vector<int>{1}));
    EXPECT_FALSE(clip->playing());
    arrivals.clear();
    clip->goto_and_play(2);
    // Three steps lead from 2 back to 1, where the stop script runs again; the spare frames show
    // that the clip then rests.
    frames(5);
    EXPECT_EQ(arrivals, (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(clip->current_frame(), 1);
    EXPECT_FALSE(clip->playing());
}

TEST_F(EngineClip, ScriptJumpingElsewhereEndsThatFramesScripts) {
    int later = 0;
    // This script sits between the fixture's and the counter, so 2 is logged, the jump logs 4, and
    // the counter must not run.
    clip->add_frame_script(2, [this] { clip->goto_and_stop(4); });
    clip->add_frame_script(2, [&] { ++later; });
    frames(2);
    EXPECT_EQ(arrivals, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(later, 0);
}

TEST_F(EngineClip, FrameChildrenLiveOnlyInTheirSpanInDepthOrder) {
    int made_low = 0, made_high = 0;
    // Held weakly, so that the test itself does not keep the child alive.
    std::weak_ptr<Node> last_low;
    // The numbers are first frame, last frame and depth. The higher child is added first, so the
    // order seen later can come only from depth.
    clip->add_frame_child(2, 3, 5, [&] {
        auto n = make<Node>();
        n->name = "high";
        ++made_high;
        return n;
    });
    clip->add_frame_child(2, 4, 1, [&] {
        auto n = make<Node>();
        n->name = "low";
        ++made_low;
        last_low = n;
        return n;
    });
    auto own = make<Node>();
    own->name = "own";
    clip->add_child(own);

    frames(1);  // frame 1: no span children
    EXPECT_EQ(clip->children().size(), 1u);
    frames(1);  // frame 2: both made, below the code's own child, low under high
    ASSERT_EQ(clip->children().size(), 3u);
    EXPECT_EQ(clip->children()[0]->name, "low");
    EXPECT_EQ(clip->children()[1]->name, "high");
    EXPECT_EQ(clip->children()[2]->name, "own");
    frames(1);  // frame 3: still inside, nothing made again
    EXPECT_EQ(made_high, 1);
    EXPECT_EQ(made_low, 1);
    frames(1);  // frame 4: high's span is left
    EXPECT_EQ(clip->child("high"), nullptr);
    EXPECT_NE(clip->child("low"), nullptr);
    frames(1);  // frame 1 again: low is gone and freed
    EXPECT_EQ(clip->children().size(), 1u);
    EXPECT_TRUE(last_low.expired());
    frames(1);  // entering again makes fresh instances
    EXPECT_EQ(made_low, 2);
    EXPECT_EQ(made_high, 2);
    EXPECT_EQ(clip->children()[0]->name, "low");
}

TEST(Clip, FramePictureIsTheLatestAtOrBeforeTheCurrentFrame) {
    Runtime rt(nullptr);
    auto clip = make<Clip>(5);
    auto small = enginetest::picture_with_hole(10, 10, 0), big = enginetest::picture_with_hole(30, 30, 0);
    clip->set_frame_picture(1, small);
    clip->set_frame_picture(3, big);
    struct Case {
        int frame;
        float width;
    };
    // Frame 2 has no picture of its own and keeps the 10 wide one from frame 1; frame 5 likewise
    // keeps the 30 wide one from frame 3.
    for (Case c : {Case{1, 10}, Case{2, 10}, Case{3, 30}, Case{5, 30}}) {
        clip->goto_and_stop(c.frame);
        EXPECT_FLOAT_EQ(clip->content_bounds().w, c.width) << c.frame;
    }
    EXPECT_TRUE(clip->hit_content({20, 20}));
    clip->goto_and_stop(2);
    EXPECT_FALSE(clip->hit_content({20, 20}));
}

}  // namespace
