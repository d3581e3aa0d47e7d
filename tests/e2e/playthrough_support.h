#pragma once
// Plays the real binary headless one command at a time, for runs whose next step depends on
// what the stage shows (where the items of a round are, which face a memory tile has). An answer
// that does not come in time fails the test and ends the session instead of blocking it.
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "automation/play_steps.h"
#include "piped_game.h"

#include "game/shell/rounds_table.h"

namespace e2e {

using nlohmann::json;

// The seed of a playthrough: VELMORA_E2E_SEED when set, so a run can be repeated on others.
inline std::string playthrough_seed(const char* fallback = "1") {
    const char* s = std::getenv("VELMORA_E2E_SEED");
    return s && *s ? s : fallback;
}

class session {
public:
    // How long one answer may take in wall time; a wait of a minute of game time takes far less.
    static constexpr int ANSWER_TIMEOUT_MS = 60000;

    // `extra` goes on the command line after the usual options ("--start-at", "world2").
    explicit session(const std::string& seed = "1", const std::vector<std::string>& extra = {})
        : game_(VELMORA_BIN, args(seed, extra)) {}
    // A game still answering is asked to quit, and waited for.
    ~session() {
        if (ok()) {
            std::string bye;
            game_.exchange("quit", bye, ANSWER_TIMEOUT_MS);
        }
    }
    session(const session&) = delete;
    session& operator=(const session&) = delete;

    bool ok() const { return game_.running(); }

    // One command and its answer; a refused command fails the test, a missing answer ends the session.
    json cmd(const std::string& line) {
        if (!ok()) return json();
        std::string answer;
        if (!game_.exchange(line, answer, ANSWER_TIMEOUT_MS)) {
            ADD_FAILURE() << line << ": no answer in time, or the binary is gone";
            return json();
        }
        json j = json::parse(answer, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << line << " -> " << answer;
        EXPECT_TRUE(j.value("ok", false)) << line << " -> " << answer;
        return j;
    }
    void wait(int ms) { cmd("wait " + std::to_string(ms)); }
    json node(const std::string& path) { return cmd("node " + path); }
    json state() { return cmd("state"); }
    bool shown(const std::string& path) { return node(path).value("shown", false); }
    bool clickable(const std::string& path) {
        json n = node(path);
        return n.value("shown", false) && n.contains("px") && !n["px"].is_null();
    }
    // Clicks where a click reaches the node now; false (and a failure) when nothing does.
    bool click(const std::string& path, int wait_after = 0) {
        json n = node(path);
        EXPECT_TRUE(n.contains("px") && !n["px"].is_null()) << path << " cannot be clicked: " << n.dump();
        if (!n.contains("px") || n["px"].is_null()) return false;
        cmd("click " + point(n));
        if (wait_after) wait(wait_after);
        return true;
    }
    static std::string point(const json& n) {
        return std::to_string(n["px"].get<double>()) + " " + std::to_string(n["py"].get<double>());
    }
    // A step of automation/play_steps.h that did not hold: the test stops there.
    void must(bool holds, const std::string& what) {
        if (!holds) GTEST_FAIL() << what;  // fatal, as the steps stop at the first that fails
    }

private:
    piped_game game_;

    static std::vector<std::string> args(const std::string& seed, const std::vector<std::string>& extra) {
        std::vector<std::string> a{"--headless", "--seed", seed, "--script", "-"};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
};

// From the title to the world overview of a new game: the name skipped, the intro and the mood
// popup passed.
inline void start_new_game(session& s) { automation::steps::start_new_game(s); }

// Where a round is played: its scene and play mode, and whether the cups game follows it.
struct round_plan {
    int round;
    std::string scene, module;
    bool cups;
};

inline round_plan plan_of(int round) {
    const auto& row = game::ROUNDS[size_t(round - 1)];
    return {round, row.level, row.module, std::string(row.show_surprise) == "true"};
}

// From the round's scene through its popups, each item clicked where it shows once it answers,
// to the level score with its Continue faded in. Fails when the score never opens.
inline void play_round(session& s, const round_plan& r) { automation::steps::play_round(s, r.round); }

// What the rewards gave and took, for the money's books.
struct reward_books {
    double spent = 0, won = 0;
    std::array<double, 3> hints{3, 1, 1};  // a new game's normal, flashlight and special-item hints
};

// The reward after a round's score, from its Continue back to the map: the cups game at the
// opening stake, with the cup that hides the ball picked, or one spin of the slot wheel.
inline void take_reward(session& s, const round_plan& r, reward_books& books) {
    s.click("_level_score.btn_continue", 2200);
    if (r.cups) {
        books.spent += 50;  // the opening stake, left as it is
        s.click("_surprise.mc_question.btn_play", 1000);
        s.wait(7000);  // the reveal and at most 12 swaps
        s.click("_surprise.cup2", 2600);
        EXPECT_GT(s.node("_surprise.mc_correct").value("alpha", 0.0), 0.99) << "round " << r.round;
        books.won += 500;
        s.click("_surprise.btn_continue", 2500);
        return;
    }
    s.wait(1000);
    s.click("_wheel.popup.btn_continue", 1200);
    s.click("_wheel.spin_btn", 8500);
    const json prize = s.node("_wheel.popup2._counter")["text"];
    const std::string present = prize.is_string() ? prize.get<std::string>() : "";
    if (present == "Normal Hint")
        books.hints[0] += 1;
    else if (present == "Flashlight Hint")
        books.hints[1] += 1;
    else if (present == "Special item Hint")
        books.hints[2] += 1;
    else if (present.size() > 1 && present[0] == '$')
        books.won += std::stod(present.substr(1));
    else
        ADD_FAILURE() << "round " << r.round << ": the wheel shows no prize: " << prize.dump();
    s.wait(1000);
    s.click("_wheel.popup2.btn_continue", 2600);
}

// A share offer standing over the stage: its text (without the appended invitation) is kept in
// `seen` and the offer is skipped, as a player who does not share would. False when none stands.
inline bool skip_share_offer(session& s, std::vector<std::string>* seen = nullptr) {
    if (!s.shown("_popup_fb_share")) return false;
    s.wait(1100);  // fully open
    if (seen) seen->push_back(s.node("_popup_fb_share.mess").value("text", ""));
    s.click("_popup_fb_share.btn_skip", 1100);
    return true;
}

// The money, stars and completed rounds against what the rounds and rewards booked.
inline void check_books(session& s, const e2e::reward_books& books, int rounds_played) {
    const json st = s.state();
    double earned = 0, stars = 0;
    for (const json& r : st["_rounds_levels"]) {
        const int round = r["_round"].get<int>();
        if (round == 0) continue;  // a bonus game's record
        earned += r["money"].get<double>();
        stars += r["stars"].get<double>();
        const bool played = round <= rounds_played;
        EXPECT_EQ(r["statuss"] == "completed", played) << "round " << round << ": " << r.dump();
        EXPECT_EQ(st["_levels_completed"][size_t(round)], played) << "round " << round;
        if (played) {
            EXPECT_GE(r["stars"].get<double>(), 1) << "round " << round;
        }
    }
    EXPECT_GE(st["money"].get<double>(), 0);
    EXPECT_EQ(st["money"].get<double>(), earned - books.spent + books.won);
    EXPECT_EQ(st["total_stars"].get<double>(), stars);
    EXPECT_EQ(st["hints"], json(books.hints));
}

// The three world bonus games played to their end, as the testing starts play them.
inline void play_jigsaw(session& s) { automation::steps::play_jigsaw(s); }
inline void play_memory(session& s) { automation::steps::play_memory(s); }
inline void play_maze(session& s) { automation::steps::play_maze(s); }

// From a new game through every world's rounds, rewards and bonus game to the map's overview
// with the final bonus open and three keys.
inline void play_to_final_bonus(session& s) {
    start_new_game(s);
    reward_books books;
    for (int w = 1; w <= 3 && s.ok(); ++w) {
        SCOPED_TRACE("world " + std::to_string(w));
        const std::string page = "page" + std::to_string(w);
        ASSERT_TRUE(s.click("page_world.btn_world" + std::to_string(w), 1500));
        for (int round = 4 * w - 3; round <= 4 * w; ++round) {
            const round_plan r = plan_of(round);
            ASSERT_TRUE(s.click(page + ".btn_level" + std::to_string(round), 2500));
            play_round(s, r);
            if (::testing::Test::HasFatalFailure()) return;
            take_reward(s, r, books);
            s.wait(1000);
        }
        ASSERT_TRUE(s.click(page + ".btn_bonus_world" + std::to_string(w), 3000));
        if (w == 1) play_jigsaw(s);
        if (w == 2) play_memory(s);
        if (w == 3) play_maze(s);
        if (::testing::Test::HasFatalFailure()) return;
        s.wait(2000);
        skip_share_offer(s);  // World 2 and World 3 are offered for sharing as they open
    }
    ASSERT_EQ(s.state()["keys"], 3);
}

}  // namespace e2e
