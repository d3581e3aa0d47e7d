// A newcomer's first minutes, played through the driver as a person would.
#include <gtest/gtest.h>

#include <regex>

#include "e2e_support.h"

namespace {

using nlohmann::json;

using e2e::at;
using e2e::Script;
TEST(FirstVisit, NameIntroMoodAndMute) {
    // Clicks go to the px, py a node reports, so the script first asks, then clicks.
    Script s;
    s.add("wait 3000");
    int st_splash = s.add("state");
    int new_game = s.add("node btn_new_game");
    auto r0 = e2e::run_script(s.text);
    ASSERT_EQ(int(r0.answers.size()), s.count);
    EXPECT_EQ(r0.answers[st_splash]["screen"], "splash");
    auto btn = r0.answers[new_game];
    ASSERT_FALSE(btn["px"].is_null());

    s.add("click " + at(btn));
    s.add("wait 2500");
    int st_map = s.add("state");
    int popup = s.add("node popup_name");
    auto r1 = e2e::run_script(s.text);
    ASSERT_EQ(int(r1.answers.size()), s.count);
    EXPECT_EQ(r1.answers[st_map]["screen"], "level select");
    EXPECT_EQ(r1.answers[popup]["shown"], true);

    // An empty name is refused with the error text; the popup stays.
    int ok_btn = s.add("node popup_name.btn_okay");
    auto r2 = e2e::run_script(s.text);
    s.add("click " + at(r2.answers[ok_btn]));
    s.add("wait 600");
    int err = s.add("node popup_name.your_name_error");
    int still = s.add("node popup_name");
    s.add("type Ada");
    s.add("click " + at(r2.answers[ok_btn]));
    s.add("wait 1500");
    int txt = s.add("node popup_intro.txt");
    int cont = s.add("node popup_intro.btn_continue");
    int st_named = s.add("state");
    auto r3 = e2e::run_script(s.text);
    ASSERT_EQ(int(r3.answers.size()), s.count);
    EXPECT_GT(r3.answers[err]["alpha"].get<double>(), 0.3);
    EXPECT_EQ(r3.answers[still]["shown"], true);
    EXPECT_EQ(r3.answers[st_named]["user_name"], "Ada");
    const std::string intro = r3.answers[st_named]["intro_text"];
    EXPECT_EQ(r3.answers[txt]["text"], "Hello Ada, " + intro);
    EXPECT_EQ(intro.rfind("you are my guide through this adventure.", 0), 0u);

    s.add("click " + at(r3.answers[cont]));
    s.add("wait 1200");
    int mood_ok = s.add("node popup_mood.btn_ok");
    auto r4 = e2e::run_script(s.text);
    s.add("click " + at(r4.answers[mood_ok]));
    s.add("wait 2000");
    int mute = s.add("node btn_mute_unmute");
    auto r5 = e2e::run_script(s.text);
    s.add("click " + at(r5.answers[mute]));
    int st_muted = s.add("state");
    auto r6 = e2e::run_script(s.text);
    ASSERT_EQ(int(r6.answers.size()), s.count);
    EXPECT_EQ(r6.answers[st_muted]["music_on"], false);
    EXPECT_EQ(r6.status, 0);
}

TEST(FirstVisit, SkipMakesUpAName) {
    Script s;
    s.add("wait 3000");
    int new_game = s.add("node btn_new_game");
    auto r0 = e2e::run_script(s.text);
    s.add("click " + at(r0.answers[new_game]));
    s.add("wait 2500");
    int skip = s.add("node popup_name.btn_skip");
    auto r1 = e2e::run_script(s.text);
    ASSERT_FALSE(r1.answers[skip]["px"].is_null());
    s.add("click " + at(r1.answers[skip]));
    s.add("wait 100");
    int st = s.add("state");
    for (int seed : {1, 2, 3}) {
        auto r = e2e::run_script(s.text, "--seed " + std::to_string(seed));
        ASSERT_EQ(int(r.answers.size()), s.count);
        std::string name = r.answers[st]["user_name"];
        std::smatch m;
        ASSERT_TRUE(std::regex_match(name, m, std::regex("Player ([0-9]+)"))) << name;
        EXPECT_LE(std::stoi(m[1]), 4786);
    }
}

}  // namespace
