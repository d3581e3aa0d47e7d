// The soak: the headless game is left on each screen for hours of game time, in waits of the
// longest a command may take, and its memory (VmRSS, VmHWM) and the driver's answers (the state,
// the screen's own nodes) are taken at the start and the end. A screen fails when its memory grew
// beyond the margin or an answer that should hold changed. Each screen is reached by clicks, as a
// player reaches it, from a new game or a testing start.
//
//   velmora_soak [--minutes N] [--gtest_filter=*jigsaw*]
//
// N is the game time on each screen, 120 unless given. One line of JSON a screen on stdout.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "playthrough_support.h"
#include "soak/soak_judge.h"

namespace {

using e2e::session;
using nlohmann::json;

double g_minutes = 120;
constexpr int WAIT_CAP_MS = 600000;  // the driver's limit for one command

// The game this process started: its only child (the session does not name it).
long game_pid() {
    const std::string me = std::to_string(getpid());
    long found = -1;
    DIR* d = opendir("/proc");
    if (!d) return -1;
    while (dirent* e = readdir(d)) {
        if (!std::isdigit(static_cast<unsigned char>(e->d_name[0]))) continue;
        FILE* f = std::fopen(("/proc/" + std::string(e->d_name) + "/stat").c_str(), "r");
        if (!f) continue;
        char buf[512] = {};
        const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        // pid (comm) state ppid ...: comm may hold spaces, so read from the last ')'.
        const char* close = std::strrchr(buf, ')');
        if (!n || !close) continue;
        char state = 0;
        long ppid = -1;
        if (std::sscanf(close + 1, " %c %ld", &state, &ppid) == 2 && std::to_string(ppid) == me && state != 'Z')
            found = std::atol(e->d_name);
    }
    closedir(d);
    return found;
}

// World w's page from the overview, then round r on it: its stop, or its replay arrow once done.
void open_round(session& s, int round, bool replay) {
    const int w = (round - 1) / 4 + 1;
    const std::string page = "page" + std::to_string(w);
    if (!s.shown(page) || s.node(page)["x"].get<double>() != 0)
        s.click("page_world.btn_world" + std::to_string(w), 1500);
    const std::string stop = page + ".btn_level" + std::to_string(round);
    s.click(replay ? stop + ".btn_restart" : stop, 2500);
}

// A round's opening popups passed, as play_round passes them.
void pass_round_popups(session& s, const e2e::round_plan& r) {
    automation::steps::pass_round_popups(s, r.scene);
    s.wait(2500);  // the popup shrinks, the guide leaves
}

// From a testing start's overview: any share offer skipped.
void settle_start(session& s) {
    s.wait(3000);
    e2e::skip_share_offer(s);
}

// The world's four rounds played with their rewards, then its bonus game opened and its intro passed.
void play_world_to_bonus(session& s, int w) {
    e2e::reward_books books;
    s.click("page_world.btn_world" + std::to_string(w), 1500);
    for (int round = 4 * w - 3; round <= 4 * w && s.ok(); ++round) {
        const e2e::round_plan r = e2e::plan_of(round);
        s.click("page" + std::to_string(w) + ".btn_level" + std::to_string(round), 2500);
        e2e::play_round(s, r);
        if (::testing::Test::HasFatalFailure()) return;
        e2e::take_reward(s, r, books);
        s.wait(1000);
    }
    s.click("page" + std::to_string(w) + ".btn_bonus_world" + std::to_string(w), 3000);
}

// The names under a node, as full paths, those that start with `prefix`.
std::vector<std::string> children_of(session& s, const std::string& path, const std::string& prefix) {
    std::vector<std::string> out;
    const json listing = s.cmd("children " + path);
    if (!listing.contains("children")) return out;
    for (const auto& c : listing["children"]) {
        const std::string name = c.get<std::string>();
        if (name.rfind(prefix, 0) == 0) out.push_back(path + "." + name);
    }
    return out;
}

std::vector<std::string> numbered(const std::string& base, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(base + std::to_string(i));
    return out;
}

// The final bonus left to roll into the pit: until its Try again offer stands.
void await_try_again(session& s) {
    for (int i = 0; i < 40 && s.ok() && !s.clickable("_bonus4.popup_tryagain.btn_yes"); ++i) s.wait(15000);
    ASSERT_TRUE(s.clickable("_bonus4.popup_tryagain.btn_yes")) << "the chain never reached the pit";
}

void open_final_bonus(session& s) {
    settle_start(s);
    if (s.clickable("popup_final_bonus.btn_continue")) s.click("popup_final_bonus.btn_continue", 1200);
    s.click("page_world.btn_bonus_end", 2500);
    s.click("_bonus4.popup.btn_continue", 3000);
    await_try_again(s);
}

// Aimed shots about the stage, a ball in flight at each.
void fire_shots(session& s) {
    static const int AIM[][2] = {{120, 200}, {437, 120}, {760, 220}, {300, 420}, {600, 300}, {437, 500}};
    for (int k = 0; k < 24 && s.ok(); ++k) {
        const auto& p = AIM[k % 6];
        const std::string at = std::to_string(p[0]) + " " + std::to_string(p[1]);
        s.cmd("move " + at);
        s.cmd("click " + at);
        s.wait(400);
    }
}

struct screen_case {
    std::string name;
    std::vector<std::string> start;                           // testing start, or none for a new game
    std::function<void(session&)> reach;                      // to the screen, settled
    std::function<std::vector<std::string>(session&)> nodes;  // the nodes whose answers must hold
    std::set<std::string> moving;                             // answer paths that follow the clock
    std::function<void(session&)> each_wait;                  // before each wait, when the screen repeats
};

// Paths of the state that follow the clock: the whole run's playing time, and the round's.
const std::set<std::string> CLOCKS = {"state.total_time", "state.total_timer.count", "state.time_lvl",
                                      "state.timer_lvl.count"};

std::set<std::string> with_clocks(std::set<std::string> more) {
    more.insert(CLOCKS.begin(), CLOCKS.end());
    return more;
}

screen_case round_case(const std::string& mode, int round) {
    const e2e::round_plan r = e2e::plan_of(round);
    return {"round_" + mode,
            {"--start-at", "world3"},
            [=](session& s) {
                settle_start(s);
                open_round(s, round, true);
                pass_round_popups(s, r);
            },
            [=](session& s) {
                auto items = children_of(s, r.scene + "." + r.module, "item_");
                items.push_back(r.scene);
                return items;
            },
            with_clocks({}),
            nullptr};
}

std::vector<screen_case> screens() {
    std::vector<screen_case> all;
    all.push_back({"map",
                   {"--start-at", "world2"},
                   settle_start,
                   [](session&) {
                       auto n = numbered("page_world.btn_world", 1, 3);
                       n.push_back("page_world");
                       return n;
                   },
                   with_clocks({}),
                   nullptr});
    for (auto [mode, round] : std::vector<std::pair<std::string, int>>{
             {"normal", 1}, {"silhouette", 2}, {"sameitems", 4}, {"splititems", 5}, {"night", 7}})
        all.push_back(round_case(mode, round));
    all.push_back({"cups",
                   {"--start-at", "world3"},
                   [](session& s) {
                       settle_start(s);
                       open_round(s, 1, true);
                       e2e::play_round(s, e2e::plan_of(1));
                       s.click("_level_score.btn_continue", 2200);
                       s.click("_surprise.mc_question.btn_play", 1000);
                       s.wait(7000);  // the reveal and the swaps: the cups wait for a pick
                   },
                   [](session&) { return numbered("_surprise.cup", 1, 3); },
                   with_clocks({}),
                   nullptr});
    all.push_back({"wheel",
                   {"--start-at", "world3"},
                   [](session& s) {
                       settle_start(s);
                       open_round(s, 2, true);
                       e2e::play_round(s, e2e::plan_of(2));
                       s.click("_level_score.btn_continue", 2200);
                       s.wait(1000);
                       s.click("_wheel.popup.btn_continue", 1200);
                   },
                   [](session&) {
                       return std::vector<std::string>{"_wheel", "_wheel.spin_btn"};
                   },
                   with_clocks({}),
                   nullptr});
    all.push_back({"jigsaw",
                   {},
                   [](session& s) {
                       e2e::start_new_game(s);
                       play_world_to_bonus(s, 1);
                       s.click("_bonus1_match3.popup.btn_continue", 3800);  // built, scattered, landed
                   },
                   [](session& s) { return children_of(s, "_bonus1_match3.regularCon", "piece_"); },
                   with_clocks({}),
                   nullptr});
    all.push_back({"memory",
                   {"--start-at", "world2"},
                   [](session& s) {
                       settle_start(s);
                       play_world_to_bonus(s, 2);
                       s.click("_bonus2.popup.btn_continue", 1200);
                   },
                   [](session&) { return numbered("_bonus2.memory_panel.tile", 1, 16); },
                   with_clocks({}),
                   nullptr});
    all.push_back({"maze",
                   {"--start-at", "world3"},
                   [](session& s) {
                       settle_start(s);
                       play_world_to_bonus(s, 3);
                       s.click("_bonus3.popup.btn_continue", 1200);
                   },
                   [](session&) { return numbered("_bonus3.mc_map_piece_", 1, 9); },
                   with_clocks({}),
                   nullptr});
    // The final bonus, played again and again: each wait begins with Try again and ends with the
    // chain in the pit and the offer back.
    const auto chain_nodes = [](session&) {
        return std::vector<std::string>{"_bonus4.popup_tryagain", "_bonus4.popup_tryagain.btn_yes", "_bonus4.btn_skip"};
    };
    all.push_back(
        {"chain_no_shots", {"--start-at", "final"}, open_final_bonus, chain_nodes, with_clocks({}), [](session& s) {
             s.click("_bonus4.popup_tryagain.btn_yes", 3000);
         }});
    all.push_back(
        {"chain_shots", {"--start-at", "final"}, open_final_bonus, chain_nodes, with_clocks({}), [](session& s) {
             s.click("_bonus4.popup_tryagain.btn_yes", 3000);
             fire_shots(s);
         }});
    return all;
}

// The answers a screen is judged by: the state and each of its nodes, the pointer resting at the
// same point each time (a button under it grows).
json answers(session& s, const std::vector<std::string>& nodes) {
    s.cmd("move 2 2");
    s.wait(1000);
    json a = {{"state", s.state()}};
    for (const auto& n : nodes) a["node " + n] = s.node(n);
    return a;
}

// The game clock, as the driver keeps it.
double clock_ms(session& s) { return s.cmd("wait 0").value("t", 0.0); }

void PrintTo(const screen_case& c, std::ostream* os) { *os << c.name; }

class Soak : public ::testing::TestWithParam<screen_case> {};

TEST_P(Soak, MemoryStaysFlatAndAnswersHold) {
    const screen_case& c = GetParam();
    using clk = std::chrono::steady_clock;
    const auto t0 = clk::now();
    session s(e2e::playthrough_seed(), c.start);
    ASSERT_TRUE(s.ok());
    c.reach(s);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(s.ok()) << "the screen was not reached";
    const long pid = game_pid();
    ASSERT_GT(pid, 0) << "the game's process was not found";
    const std::vector<std::string> nodes = c.nodes(s);
    ASSERT_FALSE(nodes.empty());
    const std::string screen = s.state()["screen"].get<std::string>();
    const json a0 = answers(s, nodes);
    const soak::memory m0 = soak::read_memory(pid);
    const bool on_screen = std::any_of(nodes.begin(), nodes.end(),
                                       [&](const std::string& n) { return a0["node " + n].value("shown", false); });
    ASSERT_TRUE(on_screen) << "none of the screen's nodes is shown: " << a0.dump();
    const double t_start = clock_ms(s);
    const auto t1 = clk::now();

    int waits = 0;
    for (long left = long(g_minutes * 60000); left > 0 && s.ok(); ++waits) {
        if (c.each_wait) c.each_wait(s);
        const long ms = std::min<long>(left, WAIT_CAP_MS);
        s.wait(int(ms));
        left -= ms;
    }
    if (c.each_wait) await_try_again(s);  // the repeated game back where it began

    const auto t2 = clk::now();
    const json a1 = answers(s, nodes);
    const soak::memory m1 = soak::read_memory(pid);
    const double t_end = clock_ms(s);
    const auto secs = [](clk::time_point a, clk::time_point b) {
        return std::round(std::chrono::duration<double>(b - a).count() * 10) / 10;
    };
    const json line = {{"screen", c.name},
                       {"root_screen", screen},
                       {"game_minutes", std::round((t_end - t_start) / 600) / 100},
                       {"waits", waits},
                       {"rss_kb", {m0.rss_kb, m1.rss_kb}},
                       {"hwm_kb", {m0.hwm_kb, m1.hwm_kb}},
                       {"reach_wall_s", secs(t0, t1)},
                       {"soak_wall_s", secs(t1, t2)}};
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);

    EXPECT_GE(t_end - t_start, g_minutes * 60000) << "the waits did not move the game clock";
    for (const auto& f : soak::memory_faults(m0, m1)) ADD_FAILURE() << c.name << ": " << f;
    for (const auto& f : soak::answer_faults(a0, a1, c.moving)) ADD_FAILURE() << c.name << ": " << f;
}

INSTANTIATE_TEST_SUITE_P(Screens, Soak, ::testing::ValuesIn(screens()),
                         [](const ::testing::TestParamInfo<screen_case>& i) { return i.param.name; });

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--minutes") && i + 1 < argc) {
            g_minutes = std::atof(argv[++i]);
            continue;
        }
        std::fprintf(stderr, "usage: velmora_soak [--minutes N] [gtest options]\n");
        return 2;
    }
    if (!(g_minutes > 0)) {
        std::fprintf(stderr, "velmora_soak: --minutes takes a positive number\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
