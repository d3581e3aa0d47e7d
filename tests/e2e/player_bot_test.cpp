// The player bot: a whole run from the loader through the driver alone, as a player would play it:
// a miss and a hint in every round, every kind of stake on the cups spread over the run, the
// wheel, the three bonus games, and the final bonus lost once, then played to win by aiming at
// the shooter's colour, or left by its Skip after a set number of tries. The books are checked
// at every step: money against every earning and spending seen, stars against the rounds, hint
// stocks, keys against the bonuses won, and every one of the twelve screens reached.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "chain_support.h"
#include "playthrough_support.h"

namespace {

using e2e::session;
using nlohmann::json;

// Games of the final bonus played to win before the bot takes the Skip.
constexpr int WIN_TRIES = 3;

// The state, with what holds at every step: hint stocks never below 0, the screen noted.
json look(session& s, std::set<std::string>& screens) {
    const json st = s.state();
    if (st.contains("screen")) screens.insert(st["screen"].get<std::string>());
    for (const auto& h : st.value("hints", json::array())) EXPECT_GE(h.get<double>(), 0) << st["hints"].dump();
    return st;
}

// Money as the books have it now: every round's earning, less what was spent, plus what was won.
double booked_money(const json& st, const e2e::reward_books& books) {
    double earned = 0;
    for (const json& r : st["_rounds_levels"])
        if (r["_round"].get<int>() != 0) earned += r["money"].get<double>();
    return earned - books.spent + books.won;
}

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
    automation::steps::pass_round_popups(s, r.scene);
    miss_once(s, r);
    s.wait(800);
    hint_once(s, books);
    for (const char* p : {"popup_hint_normal.btn_ok", "popup_buy_hint.btn_ok"})
        if (s.clickable(p)) s.click(p, 1200);
    e2e::play_round(s, r);
}

// The kinds of stake on the cups, one a game in this order, round and round.
enum class stake { untouched, raised, raised_then_lowered, all_in, skipped, untouched_wrong_cup };
constexpr int STAKE_KINDS = 6;
const char* const STAKE_NAMES[STAKE_KINDS] = {"untouched", "raised",  "raised then lowered",
                                              "all in",    "skipped", "untouched, the wrong cup"};

// The cups after a round's score: the stake set by its kind, each change checked on the panel
// and in the money, then played (the ball's cup picked, or another one) or skipped.
void play_cups(session& s, e2e::reward_books& books, stake kind) {
    SCOPED_TRACE(std::string("stake ") + STAKE_NAMES[int(kind)]);
    const std::string panel = "_surprise.mc_question";
    s.click("_level_score.btn_continue", 2200);
    books.spent += 50;  // the opening stake
    double bet = 50, prize = 500;
    const auto expect_panel = [&](const char* after) {
        EXPECT_EQ(s.node(panel + ".money")["text"], "$" + std::to_string(int(bet))) << after;
        const json st = s.state();
        EXPECT_EQ(st["money"].get<double>(), booked_money(st, books)) << after;
    };
    expect_panel("the opening stake");
    const auto press = [&](const char* button) { ASSERT_TRUE(s.click(panel + "." + button, 300)) << button; };
    switch (kind) {
        case stake::raised:
            press("btn_right");
            books.spent += 50, bet = 100, prize = 200;
            expect_panel("Right");
            break;
        case stake::raised_then_lowered:
            press("btn_right");
            books.spent += 50, bet = 100;
            expect_panel("Right");
            press("btn_left");
            books.won += 50, bet = 50, prize = 100;  // back at 50, the prize is twice the bet
            expect_panel("Left");
            EXPECT_LT(s.node(panel + ".btn_left")["alpha"].get<double>(), 0.75) << "Left stays live at the floor";
            break;
        case stake::all_in: {
            const double in_hand = booked_money(s.state(), books);
            press("btn_all_in");
            books.spent += in_hand, bet += in_hand, prize = 2 * bet;
            expect_panel("All in");
            EXPECT_EQ(s.state()["money"], 0) << "all in leaves nothing in hand";
            break;
        }
        case stake::skipped:
            press("btn_skip");
            books.won += bet;  // the stake comes back
            s.wait(2500);
            EXPECT_EQ(s.state()["screen"], "level select") << "Skip leaves for the map";
            return;
        default:
            break;
    }
    ASSERT_TRUE(s.click(panel + ".btn_play", 1000));
    s.wait(7000);  // the reveal and the swaps, quicker each game
    const bool right = kind != stake::untouched_wrong_cup;
    ASSERT_TRUE(s.click(right ? "_surprise.cup2" : "_surprise.cup1", 2600));
    EXPECT_GT(s.node(right ? "_surprise.mc_correct" : "_surprise.mc_wrong").value("alpha", 0.0), 0.99);
    EXPECT_LT(s.node(right ? "_surprise.mc_wrong" : "_surprise.mc_correct").value("alpha", 1.0), 0.01);
    if (right) books.won += prize;
    const json st = s.state();
    EXPECT_EQ(st["money"].get<double>(), booked_money(st, books)) << "after the pick";
    s.click("_surprise.btn_continue", 2500);
}

// A ball of the final bonus as the bot sees it.
struct ball_seen {
    std::string name, colour;
    double x = 0, y = 0;
};

std::vector<ball_seen> balls_of(session& s) {
    std::vector<ball_seen> out;
    const json listing = s.cmd("children _bonus4");
    for (const auto& c : listing.value("children", json::array())) {
        const std::string name = c.get<std::string>();
        if (name.rfind("ball_", 0) != 0) continue;
        const json n = s.node("_bonus4." + name);
        if (!n.value("shown", false)) continue;
        out.push_back({name, e2e::colour_of(n), n["x"].get<double>(), n["y"].get<double>()});
    }
    return out;
}

// Where to fire a ball of `colour`: at a ball of that colour with most like neighbours (two
// balls touch when their centres stand a diameter apart, 32 units, along the path), when the shot
// reaches it first; else where the shot touches nothing, to bring up the next ball.
e2e::pt aim_for(const std::vector<ball_seen>& balls, const std::string& colour) {
    int best = -1, best_like = -1;
    for (size_t i = 0; i < balls.size(); ++i) {
        if (balls[i].colour != colour) continue;
        int like = 0;
        for (const auto& b : balls)
            if (&b != &balls[i] && b.colour == colour && std::hypot(b.x - balls[i].x, b.y - balls[i].y) < 36) ++like;
        if (like <= best_like) continue;
        const int hit = e2e::first_touched(balls, e2e::FROG, {balls[i].x, balls[i].y});
        if (hit < 0 || balls[size_t(hit)].colour != colour) continue;
        best = int(i), best_like = like;
    }
    if (best >= 0) return {balls[size_t(best)].x, balls[size_t(best)].y};
    for (int k = 0; k < 72; ++k) {
        const double a = k * 5 * 3.14159265358979 / 180;
        const e2e::pt far{e2e::FROG.x + 1000 * std::cos(a), e2e::FROG.y + 1000 * std::sin(a)};
        if (e2e::first_touched(balls, e2e::FROG, far) < 0)
            return {e2e::FROG.x + 100 * std::cos(a), e2e::FROG.y + 100 * std::sin(a)};
    }
    return {e2e::FROG.x, e2e::FROG.y - 100};
}

enum class outcome { won, lost, undecided };

// Whichever popup of the final bonus takes the pointer now, from one listing.
outcome popup_up(session& s) {
    const json list = s.cmd("clickables");
    for (const auto& c : list.value("clickables", json::array())) {
        const std::string path = c["path"].get<std::string>();
        if (path == "_bonus4.popup2.btn_continue") return outcome::won;
        if (path == "_bonus4.popup_tryagain.btn_yes") return outcome::lost;
    }
    return outcome::undecided;
}

// One game of the final bonus played to win: every ball fired as aim_for says, until a popup
// ends the game. Gives the shots fired.
outcome play_chain_to_win(session& s, int& shots) {
    for (int i = 0; i < 2000 && s.ok(); ++i) {
        if (i % 4 == 0)
            if (outcome o = popup_up(s); o != outcome::undecided) return o;
        const std::string colour = e2e::colour_of(s.node("_bonus4.frog.currentBall"));
        if (colour.empty()) {
            s.wait(100);  // rolling in, or between balls
            continue;
        }
        const e2e::pt aim = aim_for(balls_of(s), colour);
        s.cmd("click " + std::to_string(aim.x) + " " + std::to_string(aim.y));
        ++shots;
        s.wait(320);  // the next ball slides into place in 0.3 s
    }
    for (int i = 0; i < 20; ++i, s.wait(250))
        if (outcome o = popup_up(s); o != outcome::undecided) return o;
    return outcome::undecided;
}

class PlayerBot : public ::testing::TestWithParam<std::string> {};

TEST_P(PlayerBot, AWholeRunWithEveryKindOfChoiceKeepsTheBooks) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::string seed = GetParam();
    SCOPED_TRACE("seed " + seed);
    // With the maker's intro on, so the run passes every screen there is.
    session s(seed, {"--set", "has_intro=yes"});
    ASSERT_TRUE(s.ok());
    std::set<std::string> screens;
    // The start, a look every half second: the loader, the intro, then the title.
    for (int i = 0; i < 60 && s.ok(); ++i) {
        if (look(s, screens)["screen"] == "splash") break;
        s.wait(500);
    }
    EXPECT_TRUE(screens.count("intro")) << "the intro was not played";
    e2e::start_new_game(s);
    look(s, screens);

    e2e::reward_books books;
    int cups_games = 0;
    std::set<int> stakes_seen;
    bool wheel_seen = false;
    for (int w = 1; w <= 3; ++w) {
        SCOPED_TRACE("world " + std::to_string(w));
        const std::string page = "page" + std::to_string(w);
        ASSERT_TRUE(s.click("page_world.btn_world" + std::to_string(w), 1500));
        for (int round = 4 * w - 3; round <= 4 * w; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const e2e::round_plan r = e2e::plan_of(round);
            ASSERT_TRUE(s.click(page + ".btn_level" + std::to_string(round), 2500));
            look(s, screens);
            bot_round(s, r, books);
            if (HasFatalFailure()) return;
            look(s, screens);
            if (r.cups) {
                const auto kind = stake(cups_games++ % STAKE_KINDS);
                stakes_seen.insert(int(kind));
                play_cups(s, books, kind);
            } else {
                wheel_seen = true;
                e2e::take_reward(s, r, books);
            }
            if (HasFatalFailure()) return;
            s.wait(1000);
            EXPECT_EQ(look(s, screens)["screen"], "level select");
            e2e::check_books(s, books, round);
        }
        ASSERT_TRUE(s.click(page + ".btn_bonus_world" + std::to_string(w), 3000));
        if (w == 1) e2e::play_jigsaw(s);
        if (w == 2) e2e::play_memory(s);
        if (w == 3) e2e::play_maze(s);
        if (HasFatalFailure()) return;
        s.wait(1000);
        e2e::skip_share_offer(s);  // World 2 and World 3 are offered for sharing as they open
        EXPECT_EQ(look(s, screens)["keys"], w) << "a key for each bonus won";
        e2e::check_books(s, books, 4 * w);
    }
    EXPECT_EQ(stakes_seen.size(), size_t(STAKE_KINDS)) << "a kind of stake was never played";
    EXPECT_TRUE(wheel_seen);

    // The final bonus: the keys spent on it.
    s.wait(1000);
    s.click("popup_final_bonus.btn_continue", 3000);
    if (s.clickable("page_world.btn_bonus_end")) s.click("page_world.btn_bonus_end", 3000);
    for (int i = 0; i < 20 && !s.clickable("_bonus4.popup.btn_continue"); ++i) s.wait(500);
    ASSERT_TRUE(s.click("_bonus4.popup.btn_continue", 1500));
    EXPECT_EQ(look(s, screens)["keys"], 0) << "the three keys open the final bonus";

    // Lost once: no shot, the chain reaches the pit, and the game says so and offers a new chain.
    outcome first = outcome::undecided;
    for (int i = 0; i < 60 && s.ok() && first == outcome::undecided; ++i) {
        s.wait(5000);
        first = popup_up(s);
    }
    ASSERT_EQ(first, outcome::lost) << "the untouched chain never got through";
    s.wait(1000);  // the popup fully open
    EXPECT_EQ(s.node("_bonus4.popup_tryagain.heading")["text"], "The chain got through");
    EXPECT_EQ(s.state()["_bonuses_completed"][4], false);

    // Then played to win, a new chain a try, or left by Skip after the last try.
    int tries = 0, shots = 0;
    outcome last = outcome::lost;
    while (last == outcome::lost && tries < WIN_TRIES && s.ok()) {
        ASSERT_TRUE(s.click("_bonus4.popup_tryagain.btn_yes", 1500));
        ++tries;
        last = play_chain_to_win(s, shots);
    }
    const bool won = last == outcome::won;
    if (won) {
        s.wait(1000);
        ASSERT_TRUE(s.click("_bonus4.popup2.btn_continue", 3000));
    } else {
        ASSERT_TRUE(s.click("_bonus4.btn_skip", 3000)) << "no Skip was offered";
    }
    for (int i = 0; i < 20 && s.state()["screen"] != "levels end"; ++i) s.wait(500);
    EXPECT_EQ(look(s, screens)["screen"], "levels end");
    EXPECT_EQ(s.state()["_bonuses_completed"][4], won) << "the final bonus is completed by a win alone";
    EXPECT_EQ(s.state()["keys"], 0);
    e2e::check_books(s, books, 12);

    // The final score: the offer skipped, Continue, no to the next game, on to the last screen.
    s.wait(5700);  // every panel popped and the offer fully open
    ASSERT_TRUE(e2e::skip_share_offer(s)) << "the finished game was not offered for sharing";
    ASSERT_TRUE(s.click("_ppo.btn_continue", 2200));
    ASSERT_TRUE(s.click("_next_game.btn_no", 2200));
    for (int i = 0; i < 6 && s.state()["screen"] != "more games"; ++i) s.wait(250);
    look(s, screens);
    e2e::check_books(s, books, 12);
    for (const char* screen : {"loader", "intro", "splash", "level select", "level1", "level2", "level3", "level4",
                               "level5", "level6", "levels end", "more games"})
        EXPECT_TRUE(screens.count(screen)) << screen << " never reached";
    EXPECT_EQ(screens.size(), 12u);

    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::cout << "player bot, seed " << seed << ": final bonus "
              << (won ? "won on try " + std::to_string(tries) : "skipped after " + std::to_string(tries) + " tries")
              << ", " << shots << " shots, " << secs << " s\n";
    RecordProperty("final_bonus_tries", tries);
    RecordProperty("final_bonus_won", won ? 1 : 0);
}

// CI's fixed seeds, or the one seed in VELMORA_E2E_SEED, so any seed can be played.
std::vector<std::string> bot_seeds() {
    const char* one = std::getenv("VELMORA_E2E_SEED");
    if (one && *one) return {one};
    return {"1", "20261224", "987654321"};
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayerBot, ::testing::ValuesIn(bot_seeds()),
                         [](const ::testing::TestParamInfo<std::string>& seed) {
                             std::string name;  // the seed's digits, as a test name may hold no other
                             for (char c : seed.param)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name.empty() ? std::string("seed") : name;
                         });

}  // namespace
