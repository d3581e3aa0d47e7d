// The window going to the background mid-round: the game's clock stands still, sounds are held,
// and everything goes on from where it stood when the window comes back.
#include <gtest/gtest.h>

#include "platform/null/null_platform.h"
#include "scene_test_support.h"

namespace {

using engine::InputEvent;
using scenetest::SceneTest;

InputEvent focus(InputEvent::Kind kind) {
    InputEvent e;
    e.kind = kind;
    return e;
}

struct moment {
    int level_ticks, total_ticks;
    double time_lvl, clock_ms;
    float alpha;
    bool delayed_ran;
};

class FocusPauseTest : public SceneTest {
protected:
    bool delayed_ran = false;
    std::shared_ptr<engine::Bitmap> faded;

    moment now() const {
        return {root->timer_lvl->current_count(),
                root->total_timer->current_count(),
                root->time_lvl,
                rt->clock.now_ms(),
                faded->alpha,
                delayed_ran};
    }
    bool audio_paused() const { return static_cast<platform::null::NullPlatform&>(*pf->inner).null_audio().paused; }
};

TEST_F(FocusPauseTest, LosingFocusStopsTheRoundAndGainingItGoesOnFromThere) {
    reach_title();
    play(3);
    ASSERT_TRUE(root->timer_lvl && root->timer_lvl->running());
    run_ms(2100);
    // A tween and a delayed call under way, as the game has them all the time.
    faded = engine::make<engine::Bitmap>();
    root->add_child(faded);
    engine::TweenPlan plan;
    plan.seconds = 2;
    plan.targets = {engine::to_alpha(0)};
    rt->tweens.tween(faded, std::move(plan));
    rt->clock.delay(1500, [this] { delayed_ran = true; });
    run_ms(500);

    rt->frame({focus(InputEvent::Kind::FocusLost)});
    EXPECT_TRUE(rt->paused());
    EXPECT_TRUE(audio_paused());
    const moment away = now();
    EXPECT_GT(away.level_ticks, 0);
    EXPECT_GT(away.alpha, 0.f);
    EXPECT_LT(away.alpha, 1.f);
    run_ms(5000);  // frames keep coming from the loop; nothing in the game moves
    const moment still = now();
    EXPECT_EQ(still.level_ticks, away.level_ticks);
    EXPECT_EQ(still.total_ticks, away.total_ticks);
    EXPECT_DOUBLE_EQ(still.time_lvl, away.time_lvl);
    EXPECT_DOUBLE_EQ(still.clock_ms, away.clock_ms);
    EXPECT_FLOAT_EQ(still.alpha, away.alpha);
    EXPECT_FALSE(still.delayed_ran);
    EXPECT_TRUE(rt->tweens.running_on(faded.get(), engine::Prop::Alpha));

    // A minimised window loses focus as well: the second loss changes nothing.
    rt->frame({focus(InputEvent::Kind::FocusLost)});
    rt->frame({focus(InputEvent::Kind::FocusGained)});
    EXPECT_FALSE(rt->paused());
    EXPECT_FALSE(audio_paused());
    EXPECT_NEAR(rt->clock.now_ms() - away.clock_ms, 1000.0 / engine::Clock::FPS, 1e-6)
        << "the frame that brings the focus back is the first to move";
    run_ms(1000);
    EXPECT_TRUE(delayed_ran) << "1.5 s after it was asked, counting only time in the foreground";
    EXPECT_GT(faded->alpha, 0.f);
    EXPECT_LT(faded->alpha, away.alpha);
    run_ms(1000);
    EXPECT_FLOAT_EQ(faded->alpha, 0) << "the fade ends 2 s after it began, the time away not counted";
    const moment back = now();
    EXPECT_GE(back.level_ticks, away.level_ticks + 1);
    EXPECT_LE(back.level_ticks, away.level_ticks + 3) << "the level timer ran on only for the 2 s back";
    EXPECT_GE(back.total_ticks, away.total_ticks + 1);
    EXPECT_LE(back.total_ticks, away.total_ticks + 3) << "the total timer likewise";
}

}  // namespace
