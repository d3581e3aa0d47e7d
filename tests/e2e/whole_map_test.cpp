// The whole map from a new game, through the script driver alone: each world's four rounds with
// their rewards, then the world's bonus game (the jigsaw dragged home piece by piece, the memory
// tiles turned and paired by their faces, the map tiles turned to their angles), until the map
// shows the overview with the final-bonus popup and three keys. The books are checked at every
// return to the map, and each notice of the unlocking pass is seen there once.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "playthrough_support.h"

namespace {

using e2e::play_jigsaw;
using e2e::play_maze;
using e2e::play_memory;
using e2e::session;
using nlohmann::json;

// What the notification strip reads, when it is in view.
std::string notice_in_view(session& s) {
    if (!s.shown("popup_show_notifications")) return "";
    const json mess = s.node("popup_show_notifications.mess");
    return mess["text"].is_string() ? mess["text"].get<std::string>() : "";
}

TEST(WholeMap, EveryWorldAndItsBonusFromANewGameToTheFinalBonus) {
    const std::string seed = e2e::playthrough_seed();
    SCOPED_TRACE("seed " + seed);
    session s(seed);
    ASSERT_TRUE(s.ok());
    // The testing starts play their way in beside this run; each must stand where this run stands
    // when it gets there, field for field.
    const char* start_names[4] = {"", "world2", "world3", "final"};
    std::vector<std::unique_ptr<session>> starts;
    for (const char* name : {"world2", "world3", "final", "end"})
        starts.push_back(std::make_unique<session>(seed, std::vector<std::string>{"--start-at", name}));
    const auto same_as_start = [&](int at, const json& here) {
        SCOPED_TRACE(std::string("--start-at ") + start_names[at]);
        const json there = starts[size_t(at - 1)]->state();
        for (auto& [field, value] : here.items()) EXPECT_EQ(there[field], value) << field;
        EXPECT_EQ(there.size(), here.size());
    };
    e2e::start_new_game(s);

    e2e::reward_books books;
    std::vector<std::string> notices;
    const auto back_on_map = [&] {
        s.wait(1000);  // the page slides in
        EXPECT_EQ(s.state()["screen"], "level select");
        e2e::skip_share_offer(s);  // World 2 and World 3 are offered for sharing as they open
        if (std::string n = notice_in_view(s); !n.empty()) notices.push_back(n);
    };
    const std::string bonus_scene[3] = {"_bonus1_match3", "_bonus2", "_bonus3"};
    for (int w = 1; w <= 3; ++w) {
        SCOPED_TRACE("world " + std::to_string(w));
        const std::string page = "page" + std::to_string(w);
        // The overview shows the newly opened world; within it, the map returns to its page.
        ASSERT_EQ(s.node("page_world")["x"], 0);
        ASSERT_TRUE(s.click("page_world.btn_world" + std::to_string(w), 1500));
        for (int round = 4 * w - 3; round <= 4 * w; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const e2e::round_plan r = e2e::plan_of(round);
            ASSERT_EQ(s.node(page)["x"], 0);
            ASSERT_TRUE(s.click(page + ".btn_level" + std::to_string(round), 2500));
            ASSERT_EQ(s.state()["screen"], r.scene);
            e2e::play_round(s, r);
            if (HasFatalFailure()) return;
            e2e::take_reward(s, r, books);
            back_on_map();
            e2e::check_books(s, books, round);
        }
        ASSERT_EQ(s.node(page)["x"], 0);
        ASSERT_TRUE(s.click(page + ".btn_bonus_world" + std::to_string(w), 3000));
        ASSERT_TRUE(s.shown(bonus_scene[w - 1] + ".popup.btn_continue")) << "the bonus game did not open";
        if (w == 1) e2e::play_jigsaw(s);
        if (w == 2) e2e::play_memory(s);
        if (w == 3) e2e::play_maze(s);
        if (HasFatalFailure()) return;
        back_on_map();
        const json st = s.state();
        EXPECT_EQ(st["keys"], w) << "a key for each bonus won";
        for (int b = 1; b <= 4; ++b) EXPECT_EQ(st["_bonuses_completed"][size_t(b)], b <= w) << "bonus " << b;
        e2e::check_books(s, books, 4 * w);
        same_as_start(w, st);
    }

    // The overview with the final bonus announced; the three keys on the HUD.
    s.wait(1000);
    const json st = s.state();
    EXPECT_EQ(st["keys"], 3);
    EXPECT_EQ(st["_bonuses_completed"][4], false);
    for (int w = 1; w <= 3; ++w) {
        SCOPED_TRACE("bonus record " + std::to_string(w));
        bool found = false;
        for (const json& r : st["_rounds_levels"])
            if (r["level"] == "world" + std::to_string(w) + "_bonus") {
                found = true;
                EXPECT_EQ(r["statuss"], "completed");
            }
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(s.node("_gui_top.mc_keys.counter_keys")["text"], "3");
    const json popup = s.node("popup_final_bonus");
    EXPECT_TRUE(popup.value("shown", false));
    EXPECT_EQ(popup["scale_x"], 1);
    EXPECT_TRUE(s.clickable("popup_final_bonus.btn_continue"));
    EXPECT_EQ(s.node("page_world")["x"], 0);
    EXPECT_FALSE(s.node("page_world.btn_bonus_end.locker").value("shown", true)) << "the final bonus is open";
    EXPECT_EQ(notices, (std::vector<std::string>{
                           "Wohoo! You have unlocked a bonus game for World 1.",
                           "Wohoo! You have unlocked World 2.",
                           "Wohoo! You have unlocked a bonus game for World 2.",
                           "Wohoo! You have unlocked World 3.",
                           "Wohoo! You have unlocked a bonus game for World 3.",
                       }));

    // Into the final bonus, tries lost until its Skip is offered, and out by it to the end.
    s.click("popup_final_bonus.btn_continue", 3000);
    if (s.clickable("page_world.btn_bonus_end")) s.click("page_world.btn_bonus_end", 3000);
    for (int i = 0; i < 20 && !s.clickable("_bonus4.popup.btn_continue"); ++i) s.wait(500);
    ASSERT_TRUE(s.click("_bonus4.popup.btn_continue", 1500)) << "the final bonus did not open";
    for (int i = 0; i < 600 && !s.clickable("_bonus4.btn_skip"); ++i) {
        if (s.clickable("_bonus4.popup_tryagain.btn_yes")) s.click("_bonus4.popup_tryagain.btn_yes", 1500);
        s.wait(1000);
    }
    ASSERT_TRUE(s.click("_bonus4.btn_skip", 3000)) << "no Skip was offered";
    for (int i = 0; i < 20 && s.state()["screen"] != "levels end"; ++i) s.wait(500);
    const json end = s.state();
    EXPECT_EQ(end["screen"], "levels end");
    SCOPED_TRACE("--start-at end");
    const json there = starts[3]->state();
    for (auto& [field, value] : end.items()) EXPECT_EQ(there[field], value) << field;
}

}  // namespace
