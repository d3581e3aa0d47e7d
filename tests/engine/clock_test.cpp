// The clock's calls may own things whose destructors cancel other calls: a scene held alive by a
// pending call, a timer inside it. Dropping such a call must leave the clock consistent.
#include <gtest/gtest.h>

#include <memory>

#include "engine/clock.h"

namespace {

// Cancels a call of its own when it goes, as a node holding a timer does.
struct Canceller {
    Canceller(engine::Clock& c, engine::CallId o) : clock(c), other(o) {}
    Canceller(const Canceller&) = delete;
    ~Canceller() { clock.cancel(other); }
    engine::Clock& clock;
    engine::CallId other;
};

TEST(Clock, DroppingACallWhoseOwnedObjectCancelsAnotherIsSafe) {
    for (bool by_clear : {false, true}) {
        SCOPED_TRACE(by_clear ? "clear" : "cancel");
        engine::Clock clock;
        int delayed_ran = 0, frames = 0, kept_ran = 0;
        const engine::CallId delayed = clock.delay(50, [&] { ++delayed_ran; });
        const engine::CallId per_frame = clock.every_frame([&] { ++frames; });
        clock.delay(60, [&] { ++kept_ran; });
        // Each holder lives in a call of one list and cancels a call of the same list.
        auto in_delayed = std::make_shared<Canceller>(clock, delayed);
        const engine::CallId held = clock.delay(1000, [in_delayed] {});
        auto in_frames = std::make_shared<Canceller>(clock, per_frame);
        const engine::CallId held_per_frame = clock.every_frame([in_frames] {});
        in_delayed.reset();
        in_frames.reset();

        if (by_clear) {
            clock.clear();
        } else {
            clock.cancel(held);
            clock.cancel(held_per_frame);
        }
        for (int i = 0; i < 120; ++i) clock.tick();
        EXPECT_EQ(delayed_ran, 0);
        EXPECT_EQ(frames, 0);
        EXPECT_EQ(kept_ran, by_clear ? 0 : 1) << "only what was cancelled stops";
    }
}

}  // namespace
