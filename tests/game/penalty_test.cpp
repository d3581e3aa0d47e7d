// The too-fast-click penalty: missed clicks counted, judged in groups of three, the 5 s block
// with the level timer running on, and the seconds counter stopped by TOO_FAST_SCREEN_TIMER.
#include "game/scenes/mc_mistakes_panel.h"
#include "game/scenes/too_fast_block.h"
#include "hints_play_support.h"

namespace playtest {
namespace {

using game::ScreenEvent;

class PenaltyTest : public PlayTest {
protected:
    std::shared_ptr<game::mc_mistakes_panel> panel;
    const engine::Vec2 spot{160, 200};  // on the panel, away from the overlay's picture

    void SetUp() override {
        PlayTest::SetUp();
        root->clicks_per_level = 0;
        bus.listen({ScreenEvent::TOO_FAST_SCREEN});
        panel = make_panel();
    }
    // The panel goes with the scene, before the runtime whose clock its timers use.
    void TearDown() override {
        panel.reset();
        PlayTest::TearDown();
    }

    // A panel over the play area, as a module clip holds it; its seconds count from now.
    std::shared_ptr<game::mc_mistakes_panel> make_panel() {
        auto p = engine::make<game::mc_mistakes_panel>();
        p->set_size(874, 424);
        p->y = 62;
        // Above the title screen's pictures, below the overlay, as a scene lies.
        root->add_child_at(p, root->child_index(root->flashlight_hint.get()));
        return p;
    }

    static bool under(const engine::Node* n, const engine::Node* ancestor) {
        for (; n; n = n->parent())
            if (n == ancestor) return true;
        return false;
    }

    void miss(engine::Vec2 at) {
        rt->stage.pointer_down(at);
        rt->stage.pointer_up(at);
        rt->frame({});
    }
    void misses(int n) {
        for (int i = 0; i < n; ++i) miss(spot);
    }

    std::vector<bool> shows() const {
        std::vector<bool> out;
        for (auto& e : bus.events) out.push_back(e.parameter["show"].get<bool>());
        return out;
    }
};

TEST_F(PenaltyTest, ThreeQuickMissesBlockForFiveSeconds) {
    ASSERT_EQ(rt->stage.hit(spot), panel.get());
    misses(3);
    EXPECT_EQ(shows(), std::vector<bool>{true});
    EXPECT_EQ(root->clicks_per_level, 3);
    EXPECT_EQ(panel->time_clicks, 0);
    const double blocked_at = bus.events.back().ms;
    run_ms(4900);
    EXPECT_EQ(shows().size(), 1u);
    run_ms(200);
    ASSERT_EQ(shows(), (std::vector<bool>{true, false}));
    EXPECT_NEAR(bus.events.back().ms - blocked_at, 5000, 20);
    EXPECT_EQ(panel->animation_seconds, 0);
    EXPECT_FALSE(panel->block_animation_timer->running());
}

TEST_F(PenaltyTest, GroupsAreJudgedByTheTicksSinceTheLastGroup) {
    struct Case {
        const char* what;
        std::vector<double> pauses_ms;  // before each miss
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {"a slow group closes without a block", {3000, 100, 100}, {}},
        {"a quick group right after a slow one blocks", {3000, 100, 100, 100, 100, 100}, {true}},
        {"two misses, a pause, a third: no block", {100, 100, 3500}, {}},
        {"the count starts again after every third", {100, 100, 3500, 100, 100, 100}, {true}},
        {"three misses spread over several seconds", {1500, 1500, 1500}, {}},
    };
    panel->remove_from_parent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bus.events.clear();
        panel = make_panel();
        root->clicks_per_level = 0;
        for (double pause : c.pauses_ms) {
            run_ms(pause);
            miss(spot);
        }
        EXPECT_EQ(shows(), c.expected);
        EXPECT_EQ(root->clicks_per_level, double(c.pauses_ms.size())) << "every miss counts";
        EXPECT_EQ(panel->time_clicks, int(c.pauses_ms.size() % 3));
        panel->remove_from_parent();
        run_ms(5500);  // any block runs out before the next case
    }
}

TEST_F(PenaltyTest, ClicksOnItemsAreNoMisses) {
    auto item = game::paint::picture(game::hint_art::seat(60));  // any opaque picture will do
    auto bitmap = engine::make<engine::Bitmap>(item);
    bitmap->x = spot.x;
    bitmap->y = spot.y;
    bitmap->on(engine::PointerType::Click, [](engine::PointerEvent&) {});
    root->add_child_at(bitmap, root->child_index(panel.get()) + 1);
    misses(3);
    EXPECT_EQ(root->clicks_per_level, 0);
    EXPECT_TRUE(bus.events.empty());
}

TEST_F(PenaltyTest, TheOverlayTakesClicksWhileTheLevelTimerRuns) {
    game::GlobalDispatcher::getInstance().subscribe(ScreenEvent::TOO_FAST_SCREEN, root, &game::game_root::too_fast);
    send(ScreenEvent::START_LEVEL_TIMER);
    const double t0 = root->time_lvl;
    misses(3);
    run_ms(1100);
    const engine::Vec2 overlay_spot{game::too_fast_block::SHOWN_X, 288};
    // The whole picture and the inventory are blocked, not only where the overlay's panel is;
    // the hint controls at the bar's left are not.
    for (engine::Vec2 p : {overlay_spot, spot, engine::Vec2{2, 64}, engine::Vec2{871, 484}, engine::Vec2{320, 540},
                           engine::Vec2{520, 570}})
        EXPECT_TRUE(under(rt->stage.hit(p), root->block_animation.get())) << p.x << "," << p.y;
    EXPECT_FALSE(under(rt->stage.hit({150, 540}), root->block_animation.get()));
    const double clicks = root->clicks_per_level;
    for (int i = 0; i < 6; ++i) miss(i % 2 ? spot : overlay_spot);
    EXPECT_EQ(root->clicks_per_level, clicks) << "clicks on the overlay are not misses";
    run_ms(4000);
    EXPECT_EQ(shows(), (std::vector<bool>{true, false})) << "released 5 s after the block all the same";
    run_ms(1100);
    EXPECT_EQ(rt->stage.hit(overlay_spot), panel.get()) << "the overlay has gone";
    EXPECT_GE(root->time_lvl - t0, 6) << "the level time ran through the block";
}

TEST_F(PenaltyTest, ReleaseComesAlsoAfterTheSceneWasLeft) {
    misses(3);
    std::weak_ptr<game::mc_mistakes_panel> weak = panel;
    panel->remove_from_parent();
    panel.reset();
    run_ms(5100);
    EXPECT_EQ(shows(), (std::vector<bool>{true, false}));
    run_ms(100);
    EXPECT_TRUE(weak.expired()) << "nothing keeps the panel after its block";
}

TEST_F(PenaltyTest, SecondsCounterStopsOnTheNameEntryAndOnlyForPanelsThatExist) {
    run_ms(1100);
    send(ScreenEvent::TOO_FAST_SCREEN_TIMER);
    const int frozen = panel->time_seconds;
    EXPECT_EQ(frozen, 1);
    auto later = make_panel();
    run_ms(4000);
    EXPECT_EQ(panel->time_seconds, frozen);
    EXPECT_EQ(later->time_seconds, 4) << "a panel made afterwards counts";
    // With the counter stuck at 1, three misses block however slowly they come.
    later->remove_from_parent();
    for (int i = 0; i < 3; ++i) {
        run_ms(2000);
        miss(spot);
    }
    EXPECT_EQ(shows(), std::vector<bool>{true});
}

}  // namespace
}  // namespace playtest
