// A round of each mode played to its end as a player plays it: through the intro popup, each
// item clicked where it shows on the stage once it answers, until the level score popup opens.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "game/scenes/level_score_popup.h"
#include "scene_test_support.h"

namespace {

using game::ScreenEvent;
using scenetest::SceneTest;

struct mode_case {
    unsigned round;
    const char* scene;
    const char* module;
    bool refills;  // five answer at a time and the reserve comes in; otherwise all ten answer
};

// The root opens the score popup from its first visit of level1's screen on, as every game
// starts there; so the night round of level1 comes first.
const mode_case MODES[] = {
    {7, "level1", "night", true},      {9, "level6", "normal", true},      {2, "level2", "silhouette", true},
    {4, "level4", "sameitems", false}, {5, "level5", "splititems", false},
};

const std::array<bool, 10>& found_of(const game::hidden_object_scene& s, const std::string& module) {
    if (module == "normal") return s.normal_items_found;
    if (module == "night") return s.night_items_found;
    if (module == "silhouette") return s.silhouette_items_found;
    if (module == "sameitems") return s.sameitems_items_found;
    return s.splititems_items_found;
}

unsigned removed_of(const game::hidden_object_scene& s, const std::string& module) {
    if (module == "normal") return s.normal_items_counter;
    if (module == "night") return s.night_items_counter;
    if (module == "silhouette") return s.silhouette_items_counter;
    if (module == "sameitems") return s.sameitems_items_counter;
    return s.splititems_items_counter;
}

TEST_F(SceneTest, EveryModePlaysToItsEndByClicksOnTheItems) {
    reach_title();
    record({ScreenEvent::SHOW_LEVEL_SCORE});
    std::mt19937 pick(11);
    for (const auto& c : MODES) {
        SCOPED_TRACE(c.module);
        heard.clear();
        auto& s = play(c.round);
        ASSERT_TRUE(s.round_running());
        auto& clip = *s.module_clip(c.module);
        const auto& found = found_of(s, c.module);
        for (unsigned finds = 0; finds < 10; ++finds) {
            // What answers now: an item with its click handler, not yet found.
            std::vector<unsigned> active;
            for (unsigned k = 0; k < 10; ++k)
                if (!found[k] && clip.item(k)->has_handler(engine::PointerType::Click)) active.push_back(k);
            ASSERT_EQ(active.size(), c.refills ? std::min(5u, 10 - finds) : 10 - finds) << finds << " found";
            if (c.refills) {
                for (unsigned k : active) EXPECT_GT(clip.inv(k)->alpha, 0) << "item " << k << " answers out of view";
            }
            const unsigned k = active[pick() % active.size()];
            click_item(clip, k);
            ASSERT_TRUE(found[k]) << "item " << k << " did not take its click";
            run_ms(350);
        }
        run_ms(2100);
        EXPECT_EQ(removed_of(s, c.module), 10u);
        ASSERT_EQ(count(ScreenEvent::SHOW_LEVEL_SCORE), 1u);
        EXPECT_EQ(heard[0].parameter, (nlohmann::json{{"level", c.scene}, {"module", c.module}}));
        EXPECT_FALSE(s.round_running());
        EXPECT_FLOAT_EQ(root->_level_score->y, 277) << "the score popup opens over the scene";
        run_ms(2000);
        EXPECT_EQ(root->_level_score->counter_accuracy->text(), "Accuracy: 100%");
        EXPECT_EQ(count(ScreenEvent::SHOW_LEVEL_SCORE), 1u);
        root->_level_score->hide_level_score();  // as Continue would, without going on
        leave();
    }
}

}  // namespace

namespace {

// A double click on Continue used to fall through the closing popup onto the finished scene,
// and the hint bar stayed live under the popup.
TEST_F(SceneTest, AFinishedRoundTakesNoClicksUntilTheNextRound) {
    reach_title();
    auto& s = play(9);
    auto& clip = *s.module_clip("normal");
    for (int guard = 0; s.round_running() && guard < 40; ++guard) {
        for (unsigned k = 0; k < 10; ++k)
            if (!s.normal_items_found[k] && clip.item(k)->has_handler(engine::PointerType::Click)) {
                click_item(clip, k);
                break;
            }
        run_ms(350);
    }
    run_ms(2100);
    ASSERT_FALSE(s.round_running());
    const double misses = root->clicks_per_level, used = root->hints_used_per_level;
    const auto stock = root->hints;
    const unsigned counter = s.normal_items_counter;

    auto& bar = *root->gui_bottom;
    for (engine::Node* hint :
         {static_cast<engine::Node*>(bar.mc_hint_normal.get()),
          static_cast<engine::Node*>(bar.mc_hint_flashlight.get()), static_cast<engine::Node*>(bar.buy_normal.get())})
        click_at(centre_of(*hint));
    click_at({437, 250});  // the picture, where a miss would count
    click_at({437, 250});
    run_ms(1200);
    EXPECT_EQ(root->clicks_per_level, misses);
    EXPECT_EQ(root->hints_used_per_level, used);
    EXPECT_EQ(root->hints, stock);
    EXPECT_EQ(s.normal_items_counter, counter);

    send(ScreenEvent::RESET_LEVEL_GOODS, {{"_round", 10}});
    EXPECT_EQ(rt->stage.hit(centre_of(*bar.mc_hint_normal)), bar.mc_hint_normal.get())
        << "the next round's entry opens the bar again";
}

}  // namespace
