// The player bot: a whole run from the loader through the driver alone, as a player would play it,
// with a miss and a hint in every round, each reward, the three bonus games and the final bonus
// left by its Skip. The books are checked at every return to the map.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "playthrough_support.h"

namespace {

using e2e::session;
using nlohmann::json;

// A click on the bare backdrop of the round: counted as a miss, nothing found.
void miss_once(session& s, const e2e::round_plan& r) {
    for (const char* at : {"430 60", "60 60", "820 60", "430 300"}) {
        const json hit = s.cmd(std::string("click ") + at)["hit"];
        const std::string path = hit.is_string() ? hit.get<std::string>() : "";
        if (path.find("item_") == std::string::npos) return;
    }
    ADD_FAILURE() << "round " << r.round << ": every try of a miss found an item";
}

// One normal hint while the stock lasts: the stock goes down by one, and never below 0.
void hint_once(session& s, e2e::reward_books& books) {
    if (books.hints[0] < 1 || !s.clickable("gui_bottom.mc_hint_normal")) return;
    s.click("gui_bottom.mc_hint_normal", 1500);
    books.hints[0] -= 1;
    EXPECT_EQ(s.state()["hints"][0], books.hints[0]) << "a hint taken is one hint less";
}

void bot_round(session& s, const e2e::round_plan& r, e2e::reward_books& books) {
    s.wait(1200);
    for (const char* p : {"popup1.btn_continue", "popup2.btn_continue"})
        if (s.clickable(r.scene + "." + p)) s.click(r.scene + "." + p, 1200);
    for (const char* p : {"popup_hint_normal.btn_ok", "popup_hint_flashlight.btn_ok", "popup_hint_selected.btn_ok",
                          "popup_buy_hint.btn_ok"})
        if (s.clickable(p)) s.click(p, 1200);
    miss_once(s, r);
    s.wait(800);
    hint_once(s, books);
    for (const char* p : {"popup_hint_normal.btn_ok", "popup_buy_hint.btn_ok"})
        if (s.clickable(p)) s.click(p, 1200);
    e2e::play_round(s, r);
}

class PlayerBot : public ::testing::TestWithParam<const char*> {};

TEST_P(PlayerBot, AWholeRunWithMissesHintsRewardsAndEveryBonusKeepsTheBooks) {
    const std::string seed = GetParam();
    SCOPED_TRACE("seed " + seed);
    session s(seed);
    ASSERT_TRUE(s.ok());
    std::set<std::string> screens;
    const auto seen = [&] { screens.insert(s.state()["screen"].get<std::string>()); };
    seen();
    s.wait(3000);
    seen();
    e2e::start_new_game(s);
    seen();

    e2e::reward_books books;
    for (int w = 1; w <= 3; ++w) {
        SCOPED_TRACE("world " + std::to_string(w));
        const std::string page = "page" + std::to_string(w);
        ASSERT_TRUE(s.click("page_world.btn_world" + std::to_string(w), 1500));
        for (int round = 4 * w - 3; round <= 4 * w; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const e2e::round_plan r = e2e::plan_of(round);
            ASSERT_TRUE(s.click(page + ".btn_level" + std::to_string(round), 2500));
            seen();
            bot_round(s, r, books);
            if (HasFatalFailure()) return;
            e2e::take_reward(s, r, books);
            s.wait(1000);
            EXPECT_EQ(s.state()["screen"], "level select");
            e2e::check_books(s, books, round);
            const json st = s.state();
            for (const auto& h : st["hints"]) EXPECT_GE(h.get<double>(), 0);
        }
        ASSERT_TRUE(s.click(page + ".btn_bonus_world" + std::to_string(w), 3000));
        if (w == 1) e2e::play_jigsaw(s);
        if (w == 2) e2e::play_memory(s);
        if (w == 3) e2e::play_maze(s);
        if (HasFatalFailure()) return;
        s.wait(1000);
        e2e::skip_share_offer(s);  // World 2 and World 3 are offered for sharing as they open
        EXPECT_EQ(s.state()["keys"], w) << "a key for each bonus won";
        e2e::check_books(s, books, 4 * w);
    }

    // The final bonus: the keys spent on it, tries lost until its Skip is offered, then out by it.
    s.wait(1000);
    s.click("popup_final_bonus.btn_continue", 3000);
    if (s.clickable("page_world.btn_bonus_end")) s.click("page_world.btn_bonus_end", 3000);
    for (int i = 0; i < 20 && !s.clickable("_bonus4.popup.btn_continue"); ++i) s.wait(500);
    ASSERT_TRUE(s.click("_bonus4.popup.btn_continue", 1500));
    EXPECT_EQ(s.state()["keys"], 0) << "the three keys open the final bonus";
    int lost = 0;
    for (int i = 0; i < 600 && !s.clickable("_bonus4.btn_skip"); ++i) {
        s.cmd("move " + std::to_string(200 + (i * 37) % 500) + " " + std::to_string(150 + (i * 53) % 300));
        if (i % 2 == 0) s.cmd("click " + std::to_string(200 + (i * 37) % 500) + " 200");
        if (s.clickable("_bonus4.popup_tryagain.btn_yes")) {
            ++lost;
            s.click("_bonus4.popup_tryagain.btn_yes", 1500);
        }
        s.wait(1000);
    }
    ASSERT_TRUE(s.click("_bonus4.btn_skip", 3000)) << "no Skip was offered";
    for (int i = 0; i < 20 && s.state()["screen"] != "levels end"; ++i) s.wait(500);
    seen();
    EXPECT_EQ(s.state()["screen"], "levels end");
    e2e::check_books(s, books, 12);
    // The final score: the offer skipped, Continue, no to the next game, on to the last screen.
    s.wait(5700);  // every panel popped and the offer fully open
    ASSERT_TRUE(e2e::skip_share_offer(s)) << "the finished game was not offered for sharing";
    ASSERT_TRUE(s.click("_ppo.btn_continue", 2200));
    ASSERT_TRUE(s.click("_next_game.btn_no", 2200));
    for (int i = 0; i < 6 && s.state()["screen"] != "more games"; ++i) s.wait(250);
    seen();
    e2e::check_books(s, books, 12);
    for (const char* screen : {"loader", "splash", "level select", "level1", "level2", "level3", "level4", "level5",
                               "level6", "levels end", "more games"})
        EXPECT_TRUE(screens.count(screen)) << screen << " never reached";
    RecordProperty("tries_lost", lost);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayerBot, ::testing::Values("1", "20261224", "987654321"));

}  // namespace
