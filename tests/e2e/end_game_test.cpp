// The whole game through the script driver alone, from a new game to the last screen: the map
// played as the whole-map run plays it, the final bonus opened and left with its Skip, then the
// final score, its share offer shared, the next-game popup declined and the more-games links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/url_query.h"
#include "playthrough_support.h"

namespace {

using e2e::session;
using nlohmann::json;

// An answer without a text string becomes "" here, so a missing or textless node fails the
// caller's comparison instead of throwing in get<std::string>().
std::string text_of(session& s, const std::string& path) {
    const json t = s.node(path)["text"];
    return t.is_string() ? t.get<std::string>() : "";
}

// The driver's list is cumulative: it holds each address opened since the session started, in
// order, so the test below expects sizes 0, then 1, then 4. An answer without a "urls" key gives
// an empty list.
std::vector<std::string> urls(session& s) {
    const json a = s.cmd("urls");
    EXPECT_EQ(a["ok"], true) << a.dump();
    return a.value("urls", std::vector<std::string>{});
}

TEST(EndGame, FromANewGameToTheMoreGamesLinks) {
    const std::string seed = e2e::playthrough_seed();
    SCOPED_TRACE("seed " + seed);
    session s(seed);
    ASSERT_TRUE(s.ok());
    e2e::start_new_game(s);
    ASSERT_EQ(urls(s), std::vector<std::string>{}) << "nothing opened yet";

    e2e::reward_books books;
    std::vector<std::string> offers;  // each share offer's text, in the order they came
    // An ASSERT inside a lambda returns from the lambda alone, so the test has to check
    // HasFatalFailure() after each call. Any share offer found on the map is closed, and its text
    // is added to `offers` for the comparison at the end.
    const auto back_on_map = [&] {
        s.wait(1000);
        ASSERT_EQ(s.state()["screen"], "level select");
        e2e::skip_share_offer(s, &offers);
    };
    const std::string bonus_scene[3] = {"_bonus1_match3", "_bonus2", "_bonus3"};
    for (int w = 1; w <= 3; ++w) {
        SCOPED_TRACE("world " + std::to_string(w));
        const std::string page = "page" + std::to_string(w);
        ASSERT_TRUE(s.click("page_world.btn_world" + std::to_string(w), 1500));
        // Rounds are numbered through the whole game, four to a world: w = 2 gives 5 to 8, on
        // buttons btn_level5 to btn_level8 of page2.
        for (int round = 4 * w - 3; round <= 4 * w; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const e2e::round_plan r = e2e::plan_of(round);
            ASSERT_TRUE(s.click(page + ".btn_level" + std::to_string(round), 2500));
            e2e::play_round(s, r);
            // A fatal failure in a helper ends only the helper; without this return the run would
            // go on clicking from an unknown screen and bury the first error.
            if (HasFatalFailure()) return;
            e2e::take_reward(s, r, books);
            back_on_map();
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(s.click(page + ".btn_bonus_world" + std::to_string(w), 3000));
        ASSERT_TRUE(s.shown(bonus_scene[w - 1] + ".popup.btn_continue")) << "the bonus game did not open";
        if (w == 1) e2e::play_jigsaw(s);
        if (w == 2) e2e::play_memory(s);
        if (w == 3) e2e::play_maze(s);
        if (HasFatalFailure()) return;
        back_on_map();
        if (HasFatalFailure()) return;
    }

    // The final bonus, opened from the overview once its popup is closed, and left at once with its Skip.
    s.wait(1000);
    ASSERT_TRUE(s.click("popup_final_bonus.btn_continue", 1200));
    ASSERT_TRUE(s.click("page_world.btn_bonus_end", 3000));
    // Polls for up to 16 x 500 ms = 8 s and stops as soon as the button takes clicks. Running out
    // of tries is no failure here; the ASSERT on the next click reports it.
    for (int i = 0; i < 16 && !s.clickable("_bonus4.popup.btn_continue"); ++i) s.wait(500);
    ASSERT_TRUE(s.click("_bonus4.popup.btn_continue", 2500)) << "the final bonus did not open";
    for (int i = 0; i < 10 && !s.clickable("_bonus4.btn_skip"); ++i) s.wait(500);
    ASSERT_TRUE(s.click("_bonus4.btn_skip", 3000)) << "no Skip in the final bonus";
    for (int i = 0; i < 10 && s.state()["screen"] != "levels end"; ++i) s.wait(500);
    ASSERT_EQ(s.state()["screen"], "levels end");

    // Taken on arrival and kept as the baseline: the total time read later, after several seconds
    // and clicks, must still equal this one.
    const json at_entry = s.state();
    const std::string share_text = at_entry["share_text"];
    s.wait(5700);  // every panel popped and the offer fully open
    const std::string time_text = text_of(s, "total_time_big.val");
    // rfind with position 0 is a starts-with test. It also guards the substr(12) below, since
    // "Total time: " is 12 characters long and substr would throw on a shorter text.
    ASSERT_EQ(time_text.rfind("Total time: ", 0), 0u) << time_text;
    std::string rank;
    // Frame 2 marks the highlighted badge. If more than one were at frame 2, the last in this
    // order would be taken, and the share text built from it would have to match.
    for (const char* r : {"Rookie", "Apprentice", "Collector", "Observer", "Expert"})
        if (s.node(std::string("rank_big.mc_") + r)["frame"] == 2) rank = r;
    ASSERT_FALSE(rank.empty()) << "no rank badge is highlighted";
    const std::string achievement =
        "Wohoo! I just finished the game as " + rank + " for total time " + time_text.substr(12);
    EXPECT_EQ(text_of(s, "_popup_fb_share.mess"), achievement + " " + share_text);
    offers.push_back(text_of(s, "_popup_fb_share.mess"));
    // Compares the whole list, so an extra, missing or reordered offer fails. The first two were
    // collected by back_on_map during the worlds, the third was pushed just above.
    EXPECT_EQ(offers, (std::vector<std::string>{"Wohoo! I have unlocked World 2. " + share_text,
                                                "Wohoo! I have unlocked World 3. " + share_text,
                                                achievement + " " + share_text}));

    ASSERT_TRUE(s.click("_popup_fb_share.btn_fb_share", 2200));
    const std::vector<std::string> opened = urls(s);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u) << opened[0];
    EXPECT_NE(opened[0].find("/dialog/feed?app_id="), std::string::npos) << opened[0];
    // The popup shows the achievement followed by share_text, while the link's description must
    // hold the achievement alone.
    EXPECT_EQ(engine::query_value(opened[0], "description"), achievement);
    EXPECT_EQ(engine::query_value(opened[0], "name"), at_entry["game_name"].get<std::string>());
    EXPECT_EQ(engine::query_value(opened[0], "link"), at_entry["game_url"].get<std::string>());
    EXPECT_FALSE(s.shown("_popup_fb_share")) << "the offer closes after sharing";

    const json later = s.state();
    EXPECT_EQ(later["total_time"], at_entry["total_time"]) << "the total time stopped at the final score";
    EXPECT_EQ(text_of(s, "total_time_big.val"), time_text);

    ASSERT_TRUE(s.click("_ppo.btn_continue", 2200));
    // A scale of 1 means the popup has finished opening before its No is clicked.
    EXPECT_EQ(s.node("_next_game")["scale_x"], 1);
    ASSERT_TRUE(s.click("_next_game.btn_no", 2200));
    for (int i = 0; i < 6 && s.state()["screen"] != "more games"; ++i) s.wait(250);
    ASSERT_EQ(s.state()["screen"], "more games");
    s.wait(1000);
    for (const char* b : {"b11", "b2", "b3"}) ASSERT_TRUE(s.click(b, 200)) << b;
    const std::vector<std::string> all = urls(s);
    // One address from the share plus one for each of the three buttons just clicked.
    ASSERT_EQ(all.size(), 4u);
    // Skips the first entry, the share dialog, and expects the rest in click order: b11 goes with
    // end_screen_game_1, b2 with 2, b3 with 3.
    EXPECT_EQ(
        std::vector<std::string>(all.begin() + 1, all.end()),
        (std::vector<std::string>{later["end_screen_game_1"], later["end_screen_game_2"], later["end_screen_game_3"]}));
    EXPECT_EQ(s.state()["screen"], "more games") << "nothing here leads elsewhere";
    EXPECT_EQ(s.state()["total_time"], at_entry["total_time"]);
}

}  // namespace
