// World 1 played through the driver from a new game: rounds 1 to 4, each with its reward (the
// cups game after rounds 1, 3 and 4, the slot wheel after round 2), back on the map each time,
// until the world's bonus game opens. The driver is talked to one command at a time, as the
// items' places are only known once a round is on the stage.
#include <gtest/gtest.h>

#include "playthrough_support.h"

namespace {

using nlohmann::json;

TEST(RewardsFlow, WorldOneWithItsRewardsOpensTheBonusGame) {
    e2e::session s(e2e::playthrough_seed());
    ASSERT_TRUE(s.ok());
    e2e::start_new_game(s);
    s.click("page_world.btn_world1", 1200);

    e2e::reward_books books;
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const e2e::round_plan r = e2e::plan_of(round);
        s.click("page1.btn_level" + std::to_string(round), 2500);
        ASSERT_EQ(s.state()["screen"], r.scene);
        e2e::play_round(s, r);
        if (HasFatalFailure()) return;
        EXPECT_EQ(r.cups, round != 2) << "the slot wheel follows round 2, the cups game the others";
        e2e::take_reward(s, r, books);
        EXPECT_EQ(s.state()["screen"], "level select");
    }
    s.wait(1500);
    json st = s.cmd("state");
    double earned = 0, stars = 0;
    for (int i = 0; i < 4; ++i) {
        earned += st["_rounds_levels"][size_t(i)]["money"].get<double>();
        stars += st["_rounds_levels"][size_t(i)]["stars"].get<double>();
        EXPECT_EQ(st["_rounds_levels"][size_t(i)]["statuss"], "completed");
    }
    EXPECT_EQ(st["money"].get<double>(), earned - books.spent + books.won);
    EXPECT_EQ(st["total_stars"].get<double>(), stars);
    EXPECT_EQ(st["hints"], json(books.hints));
    EXPECT_EQ(s.node("popup_show_notifications.mess")["text"], "Wohoo! You have unlocked a bonus game for World 1.");
    EXPECT_TRUE(s.node("popup_show_notifications.mess").value("shown", false));
    EXPECT_DOUBLE_EQ(s.node("page1")["x"].get<double>(), 0);
    EXPECT_TRUE(s.node("page1").value("shown", false));
    EXPECT_FALSE(s.node("page1.btn_bonus_world1.locker").value("shown", true));
}

}  // namespace
