// A node owns what it starts. A game that is left stops all of it at once, from outside or from
// inside one of its own callbacks, and nothing of it may run afterwards, even on the same tick.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/owned.h"
#include "engine/runtime.h"

using namespace engine;

namespace {

TweenPlan plan(double seconds, std::vector<TweenTarget> targets, std::function<void()> done = {}) {
    TweenPlan p;
    p.seconds = seconds;
    p.curve = Ease::Linear;
    p.targets = std::move(targets);
    p.on_complete = std::move(done);
    return p;
}

struct World {
    Runtime rt{nullptr};
    std::shared_ptr<Node> owner = make<Node>();
    Node* child = owner->add_child(make<Node>());
    Node* grandchild = child->add_child(make<Node>());
    std::shared_ptr<Node> named = make<Node>();      // elsewhere, named as owned
    std::shared_ptr<Node> bystander = make<Node>();  // nothing to do with the owner
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame({});
    }
};

// Ways to stop: from outside between ticks, or from inside each kind of owned callback. Each
// trigger is started before the victims and fires on frame 30 (500 ms), the tick on which the
// victims are due too, so they come after it within that tick.
struct Trigger {
    const char* name;
    std::function<void(World&, std::function<void()> stop)> arm;
};

const Trigger triggers[] = {
    {"outside, between ticks", nullptr},
    {"delayed call", [](World& w, auto stop) { w.owner->owned().delay(500, stop); }},
    {"per-frame callback",
     [](World& w, auto stop) {
         w.owner->owned().every_frame([&w, stop] {
             if (w.rt.clock.frame() == 30) stop();
         });
     }},
    {"timer listener",
     [](World& w, auto stop) {
         auto t = w.owner->owned().timer(500);
         t->add_listener(stop);
         t->start();
     }},
    {"tween completion", [](World& w, auto stop) { w.owner->owned().tween(w.child, plan(0.5, {to_y(30)}, stop)); }},
    {"tween update",
     [](World& w, auto stop) {
         auto set = [&w, stop](double) {
             if (w.rt.clock.frame() == 30) stop();
         };
         w.owner->owned().tween(w.child, plan(1,
                                              {custom(
                                                  "t", [] { return 0.0; }, set, 1)},
                                              [] { FAIL() << "completed"; }));
     }},
};

TEST(Owned, StopEndsEverythingOwnedAndNothingRunsAfterEvenOnTheSameTick) {
    for (const Trigger& trig : triggers) {
        SCOPED_TRACE(trig.name);
        World w;
        bool stopped = false;
        int after_stop = 0, per_frame = 0, timer_ticks = 0, bystander_done = 0, unrelated_call = 0;
        auto stop = [&] {
            stopped = true;
            w.owner->stop_owned();
            w.owner->stop_owned();  // idempotent
        };
        auto victim = [&](int* count) {
            return [&after_stop, &stopped, count] {
                if (stopped) ++after_stop;
                if (count) ++*count;
            };
        };
        if (trig.arm) trig.arm(w, stop);

        Owned& own = w.owner->owned();
        own.delay(500, victim(nullptr));
        own.every_frame(victim(&per_frame));
        auto timer = own.timer(250);  // fires at 250 and 500 ms
        timer->add_listener(victim(&timer_ticks));
        timer->start();
        own.tween(w.child, plan(0.5, {to_x(30)}, victim(nullptr)));               // of a child, started by the owner
        w.rt.tweens.tween(w.grandchild, plan(0.5, {to_x(30)}, victim(nullptr)));  // in the subtree, by others
        own.own(w.named.get());
        w.rt.tweens.tween(w.named, plan(0.5, {to_x(30)}, victim(nullptr)));
        w.rt.tweens.tween(w.bystander, plan(1, {to_x(60)}, [&] { ++bystander_done; }));
        w.rt.clock.delay(800, [&] { ++unrelated_call; });

        w.frames(29);
        ASSERT_FALSE(stopped);
        if (!trig.arm) stop();
        w.frames(31);

        EXPECT_TRUE(stopped);
        EXPECT_EQ(after_stop, 0);
        EXPECT_GE(per_frame, 29) << "ran until the stop";
        EXPECT_GE(timer_ticks, 1) << "ran until the stop";
        EXPECT_FALSE(timer->running()) << "held by the game, yet stopped";
        EXPECT_EQ(timer->listener_count(), 0u);
        EXPECT_EQ(own.pending(), 0u);
        EXPECT_EQ(bystander_done, 1) << "only what is owned stops";
        EXPECT_EQ(unrelated_call, 1);
        EXPECT_EQ(w.rt.tweens.count(), 0u);
        EXPECT_EQ(w.rt.clock.pending_calls(), 0u);
    }
}

TEST(Owned, StartsAnewAfterAStopEvenFromInsideTheStoppingCallback) {
    for (bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "inside" : "outside");
        World w;
        int delayed = 0, frames = 0, ticks = 0, done = 0;
        auto start = [&] {
            Owned& own = w.owner->owned();
            own.delay(100, [&] { ++delayed; });
            own.every_frame([&] { ++frames; });
            auto t = own.timer(100, 2);
            t->add_listener([&] { ++ticks; });
            t->start();
            own.tween(w.child, plan(0.1, {to_x(5)}, [&] { ++done; }));
        };
        if (inside) {
            w.owner->owned().delay(0, [&] {
                w.owner->stop_owned();
                start();
            });
        } else {
            start();
            w.owner->stop_owned();
            start();
        }
        w.frames(30);
        EXPECT_EQ(delayed, 1);
        EXPECT_GE(frames, 28);
        EXPECT_EQ(ticks, 2);
        EXPECT_EQ(done, 1);
        EXPECT_FLOAT_EQ(w.child->x, 5);
    }
}

TEST(Owned, WhatFinishesOnItsOwnLeavesNothingBehind) {
    World w;
    Owned& own = w.owner->owned();
    int calls = 0, done = 0, ticks = 0;
    auto named_each_frame = make<Node>();
    own.every_frame([&] {
        own.delay(0, [&] { ++calls; });
        own.tween(make<Node>(), plan(0.05, {to_x(1)}, [&] { ++done; }));
        auto t = own.timer(10, 1);
        t->add_listener([&] { ++ticks; });
        t->start();
        own.own(make<Node>().get());      // gone at once
        own.own(named_each_frame.get());  // the same node, again and again
    });
    w.frames(3000);
    EXPECT_GE(calls, 2990);
    EXPECT_GE(done, 2990);
    EXPECT_GE(ticks, 2990);
    EXPECT_LE(own.tracked(), 16u);
    EXPECT_LE(w.rt.clock.pending_calls(), 8u);
    EXPECT_LE(w.rt.tweens.count(), 4u);
}

// Game code captures `this` in what it starts; once the node is gone none of it may run.
struct Game : Node {
    explicit Game(int& h) : hits(h) {}
    int& hits;
    void start(Node* piece) {
        owned().delay(100, [this] { ++hits; });
        owned().every_frame([this] { ++hits; });
        auto t = owned().timer(50);
        t->add_listener([this] { ++hits; });
        t->start();
        owned().tween(piece, plan(1, {to_x(5)}, [this] { ++hits; }));
    }
};

TEST(Owned, ANodeThatGoesTakesWhatItStartedWithIt) {
    World w;
    int hits = 0;
    auto piece = make<Node>();
    auto game = make<Game>(hits);
    game->start(piece.get());
    game.reset();
    w.frames(120);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(w.rt.tweens.count(), 0u);
    EXPECT_EQ(w.rt.clock.pending_calls(), 0u);
}

TEST(Owned, AnOwnerOutlivingItsRuntimeTouchesNothingOfItAndBindsToTheNext) {
    std::shared_ptr<Node> survivor;
    std::shared_ptr<Timer> timer;
    {
        Runtime gone{nullptr};
        survivor = make<Node>();
        survivor->owned().delay(100, [] {});
        timer = survivor->owned().timer(50);
        timer->add_listener([] {});
        timer->start();
    }
    survivor->stop_owned();
    EXPECT_EQ(timer->listener_count(), 0u);
    Runtime next{nullptr};
    int ran = 0;
    survivor->owned().delay(0, [&] { ++ran; });
    next.frame({});
    EXPECT_EQ(ran, 1);
}

}  // namespace
