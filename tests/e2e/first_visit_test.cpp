// A newcomer's first minutes, played through the driver as a person would.
#include <gtest/gtest.h>

#include <regex>

#include "e2e_session.h"

namespace {

using nlohmann::json;

using e2e::at;
using e2e::Session;

TEST(FirstVisit, NameIntroMoodAndMute) {
    // Clicks go to the px, py a node reports, so the script first asks, then clicks.
    Session s;
    s.add("wait 3000");
    int st_splash = s.add("state");
    int new_game = s.add("node btn_new_game");
    // `auto` makes a copy, so r0 holds just the answers up to this point; commands added later
    // need a fresh call, as r1, r2 and r3 do.
    auto r0 = s.answers();
    EXPECT_EQ(r0[st_splash]["screen"], "splash");
    auto btn = r0[new_game];
    // at() converts px and py to double, which throws on null, so the test must stop here if the
    // button cannot be clicked.
    ASSERT_FALSE(btn["px"].is_null());

    s.add("click " + at(btn));
    s.add("wait 2500");
    int st_map = s.add("state");
    int popup = s.add("node popup_name");
    auto r1 = s.answers();
    EXPECT_EQ(r1[st_map]["screen"], "level select");
    EXPECT_EQ(r1[popup]["shown"], true);

    // An empty name is refused with the error text; the popup stays.
    int ok_btn = s.add("node popup_name.btn_okay");
    // This position serves both clicks on OK, which works because the refused name leaves the
    // popup where it was.
    auto r2 = s.answers();
    s.add("click " + at(r2[ok_btn]));
    s.add("wait 600");
    int err = s.add("node popup_name.your_name_error");
    int still = s.add("node popup_name");
    s.add("type Ada");
    s.add("click " + at(r2[ok_btn]));
    s.add("wait 1500");
    int txt = s.add("node popup_intro.txt");
    int cont = s.add("node popup_intro.btn_continue");
    int st_named = s.add("state");
    auto r3 = s.answers();
    EXPECT_GT(r3[err]["alpha"].get<double>(), 0.3);
    EXPECT_EQ(r3[still]["shown"], true);
    EXPECT_EQ(r3[st_named]["user_name"], "Ada");
    const std::string intro = r3[st_named]["intro_text"];
    EXPECT_EQ(r3[txt]["text"], "Hello Ada, " + intro);
    EXPECT_EQ(intro.rfind("you are my guide through this adventure.", 0), 0u);

    s.add("click " + at(r3[cont]));
    s.add("wait 1200");
    int mood_ok = s.add("node popup_mood.btn_ok");
    // at() builds its string before add() appends an answer, so the reference into the answers is
    // no longer needed when the vector grows.
    s.add("click " + at(s.answers()[size_t(mood_ok)]));
    s.add("wait 2000");
    int mute = s.add("node btn_mute_unmute");
    s.add("click " + at(s.answers()[size_t(mute)]));
    int st_muted = s.add("state");
    // The answers are stored in the Session, so they can still be read once the game has exited. A
    // killed game would give -1 here.
    EXPECT_EQ(s.finish(), 0);
    EXPECT_EQ(s.answers()[size_t(st_muted)]["music_on"], false);
}

TEST(FirstVisit, SkipMakesUpAName) {
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Session s("--seed " + std::to_string(seed));
        s.add("wait 3000");
        int new_game = s.add("node btn_new_game");
        s.add("click " + at(s.answers()[size_t(new_game)]));
        s.add("wait 2500");
        int skip = s.add("node popup_name.btn_skip");
        ASSERT_FALSE(s.answers()[size_t(skip)]["px"].is_null());
        s.add("click " + at(s.answers()[size_t(skip)]));
        s.add("wait 100");
        int st = s.add("state");
        std::string name = s.answers()[size_t(st)]["user_name"];
        std::smatch m;
        // regex_match must cover the whole name, and `m` points into `name`, which therefore has
        // to outlive it. For "Player 42", m[1] is "42".
        ASSERT_TRUE(std::regex_match(name, m, std::regex("Player ([0-9]+)"))) << name;
        // Only the upper bound needs checking, since the pattern admits no minus sign; 4786 itself
        // passes.
        EXPECT_LE(std::stoi(m[1]), 4786);
    }
}

}  // namespace
