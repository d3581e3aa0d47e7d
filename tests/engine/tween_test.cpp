/*
 * Drives tweens frame by frame and checks the values they write, their completion callbacks and
 * how long they live. A test builds a TweenPlan, hands it to rt.tweens.tween and then runs frames,
 * each of which moves time on by a sixtieth of a second, so a tween of 0.1 s takes 6 frames. A new
 * tween takes over the properties it shares with older ones on the same node, which is why several
 * tests count the tweens left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/runtime.h"

using namespace engine;

namespace {

// The node is never put on the stage: tweens write to it all the same, since they are handed the
// node itself.
struct EngineTween : ::testing::Test {
    Runtime rt{nullptr};
    std::shared_ptr<Node> node = make<Node>();
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame({});
    }
    static TweenPlan tween_of(double seconds, std::vector<TweenTarget> t, Ease curve = Ease::Linear) {
        TweenPlan s;
        s.seconds = seconds;
        s.curve = curve;
        s.targets = std::move(t);
        return s;
    }
};

// The ends are compared exactly, and times outside 0 to 1 are clamped, so a late last step cannot
// carry a value past its target. Between the ends a curve may leave that range.
TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease c : {Ease::ExpoOut, Ease::ElasticOut, Ease::BackInOut, Ease::QuadOut, Ease::Linear}) {
        EXPECT_EQ(ease(c, 0), 0.0);
        EXPECT_EQ(ease(c, 1), 1.0);
        EXPECT_EQ(ease(c, -0.5), 0.0);
        EXPECT_EQ(ease(c, 1.5), 1.0);
    }
    struct Mid {
        Ease c;
        double t, want;
    };
    // QuadOut at 0.5 gives 1 - 0.5 * 0.5 = 0.75, and ExpoOut at 0.1 gives 1 - 2^-1 = 0.5.
    for (Mid m : {Mid{Ease::Linear, 0.25, 0.25}, Mid{Ease::QuadOut, 0.5, 0.75}, Mid{Ease::ExpoOut, 0.1, 0.5},
                  Mid{Ease::BackInOut, 0.5, 0.5}})
        EXPECT_NEAR(ease(m.c, m.t), m.want, 1e-9);
    EXPECT_LT(ease(Ease::BackInOut, 0.1), 0.0) << "backs off first";
    EXPECT_GT(ease(Ease::ElasticOut, 0.1), 1.0) << "overshoots";
}

// At 60 units in 60 frames each frame adds one unit, the first included. The last frame has to
// land on the target itself and remove the tween.
TEST_F(EngineTween, FirstStepUsesItsTimeAndTheEndIsExact) {
    rt.tweens.tween(node, tween_of(1, {to_x(60)}));
    frames(1);
    EXPECT_NEAR(node->x, 1.0, 1e-4);
    frames(58);
    EXPECT_NEAR(node->x, 59.0, 1e-3);
    frames(1);
    EXPECT_FLOAT_EQ(node->x, 60);
    EXPECT_EQ(rt.tweens.count(), 0u);
}

TEST_F(EngineTween, ZeroDurationAppliesAndCompletesInOneStep) {
    int done = 0;
    auto s = tween_of(0, {to_alpha(0.25)});
    s.on_complete = [&] { ++done; };
    rt.tweens.tween(node, std::move(s));
    frames(1);
    EXPECT_FLOAT_EQ(node->alpha, 0.25f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(rt.tweens.count(), 0u);
}

// The 0.5 s delay is 30 frames, so after 29 nothing has moved. The 30th begins the tween without
// progress; 15 more are half of its 0.5 s, giving 40 + (100 - 40) / 2 = 70.
TEST_F(EngineTween, DelayPostponesStartAndFromIsReadWhenItBegins) {
    auto s = tween_of(0.5, {to_x(100)});
    s.delay = 0.5;
    rt.tweens.tween(node, std::move(s));
    frames(29);
    EXPECT_FLOAT_EQ(node->x, 0);
    node->x = 40;  // moved during the delay: the tween starts from here
    frames(1);     // t = 0.5 s: begins, at its first instant
    EXPECT_FLOAT_EQ(node->x, 40);
    frames(15);
    EXPECT_NEAR(node->x, 70, 1e-3);
}

// Only the wrapped target is relative: y goes from 10 to 10 - 30 = -20, while x in the same plan
// goes to 5 as given.
TEST_F(EngineTween, RelativeTargetAddsToTheValueAtStart) {
    node->y = 10;
    rt.tweens.tween(node, tween_of(0.1, {relative(to_y(-30)), to_x(5)}));
    frames(6);
    EXPECT_FLOAT_EQ(node->y, -20);
    EXPECT_FLOAT_EQ(node->x, 5);
}

TEST_F(EngineTween, ReplacedPropertyLeavesTheOldTweenAndItsCompletionNeverRuns) {
    int old_done = 0, partial_done = 0, new_done = 0;
    auto a = tween_of(1, {to_x(100)});
    a.on_complete = [&] { ++old_done; };
    rt.tweens.tween(node, std::move(a));
    auto b = tween_of(1, {to_x(100), to_y(50)});
    b.on_complete = [&] { ++partial_done; };
    auto other = make<Node>();
    rt.tweens.tween(other, tween_of(0.5, {to_x(10)}));  // another node: untouched
    frames(10);
    // b takes x from a, which had nothing else, so b and the other node's tween remain; the latter
    // needs 30 frames and has run only 11 at the count.
    rt.tweens.tween(node, std::move(b));
    frames(1);
    EXPECT_EQ(rt.tweens.count(), 2u) << "the x-only tween lost its last property and was dropped";

    auto c = tween_of(0.2, {to_x(-50)});
    c.on_complete = [&] { ++new_done; };
    // c takes x from b but leaves it y. The 120 frames outlast all the tweens, so a callback still
    // missing was dropped and is not just late.
    rt.tweens.tween(node, std::move(c));
    frames(120);
    EXPECT_EQ(old_done, 0);
    EXPECT_EQ(partial_done, 1) << "kept y, so it still completes";
    EXPECT_EQ(new_done, 1);
    EXPECT_FLOAT_EQ(node->x, -50);
    EXPECT_FLOAT_EQ(node->y, 50);
    EXPECT_FLOAT_EQ(other->x, 10);
}

// A tween started from a completion callback is kept but takes no step in that same frame: x stays
// at 10 after frame 6, and the next frame takes off a sixth of the way, to about 8.33.
TEST_F(EngineTween, CompletionMayStartANewTweenOfTheSameProperty) {
    int second_done = 0;
    auto first = tween_of(0.1, {to_x(10)});
    first.on_complete = [&] {
        auto s = tween_of(0.1, {to_x(0)});
        s.on_complete = [&] { ++second_done; };
        rt.tweens.tween(node, std::move(s));
    };
    rt.tweens.tween(node, std::move(first));
    frames(6);
    EXPECT_FLOAT_EQ(node->x, 10);
    EXPECT_EQ(rt.tweens.count(), 1u);
    frames(1);
    EXPECT_NEAR(node->x, 10 - 10.0 / 6, 1e-3);
    frames(5);
    EXPECT_FLOAT_EQ(node->x, 0);
    EXPECT_EQ(second_done, 1);
}

// A tween counts as running on its property as soon as it is added, before any frame. The 10
// frames go past the 6 it needed, so its callback would have run by then.
TEST_F(EngineTween, KillStopsWithoutCompleting) {
    int done = 0;
    auto s = tween_of(0.1, {to_x(10)});
    s.on_complete = [&] { ++done; };
    uint64_t id = rt.tweens.tween(node, std::move(s));
    EXPECT_TRUE(rt.tweens.running_on(node.get(), Prop::X));
    EXPECT_FALSE(rt.tweens.running_on(node.get(), Prop::Y));
    rt.tweens.kill(id);
    frames(10);
    EXPECT_EQ(done, 0);
    rt.tweens.tween(node, tween_of(0.1, {to_x(10)}));
    // kill_of takes effect at once: the count is zero with no frame in between.
    rt.tweens.kill_of(node.get());
    EXPECT_EQ(rt.tweens.count(), 0u);
}

TEST_F(EngineTween, CustomPropertiesReplacePerKeyAndAlongCircle) {
    double a = 0, b = 0;
    rt.tweens.tween(node, tween_of(1, {custom(
                                          "a", [&] { return a; }, [&](double v) { a = v; }, 10)}));
    rt.tweens.tween(node, tween_of(1, {custom(
                                          "b", [&] { return b; }, [&](double v) { b = v; }, 10)}));
    frames(1);
    EXPECT_EQ(rt.tweens.count(), 2u) << "different keys live side by side";

    // The angles are in degrees and y grows with the sine: halfway, at 45 degrees, both
    // coordinates are about 135.36, and at 90 the node is at (100, 150).
    rt.tweens.along_circle(node.get(), {100, 100}, 50, 0, 90, 1, Ease::Linear);
    frames(30);
    EXPECT_NEAR(node->x, 100 + 50 * std::cos(std::numbers::pi / 4), 1e-3);
    EXPECT_NEAR(node->y, 100 + 50 * std::sin(std::numbers::pi / 4), 1e-3);
    frames(30);
    EXPECT_NEAR(node->x, 100, 1e-3);
    EXPECT_NEAR(node->y, 150, 1e-3);
}

// After the reset the tween holds the last owning reference, so the node survives the first 3 of 6
// frames and is freed once the tween ends.
TEST_F(EngineTween, TweenHoldsItsNodeAliveUntilItEnds) {
    auto n = make<Node>();
    rt.stage.root().add_child(n);
    std::weak_ptr<Node> weak = n;
    rt.tweens.tween(n, tween_of(0.1, {to_alpha(0)}));
    n->remove_from_parent();
    n.reset();
    frames(3);
    ASSERT_FALSE(weak.expired()) << "off the stage, still tweening";
    EXPECT_LT(weak.lock()->alpha, 1.0f);
    frames(3);
    EXPECT_TRUE(weak.expired());
}

// Shutdown drops the pending clock delay as well as the tween, without running either callback,
// and frames may still be run afterwards.
TEST_F(EngineTween, ShutdownDropsTweensAndNothingRunsAfter) {
    int done = 0;
    auto s = tween_of(0.1, {to_x(10)});
    s.on_complete = [&] { ++done; };
    rt.tweens.tween(node, std::move(s));
    rt.clock.delay(10, [&] { ++done; });
    rt.shutdown();
    frames(20);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(rt.tweens.count(), 0u);
}

}  // namespace
