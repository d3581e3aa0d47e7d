// The monkey: random presses, releases, moves, drags, keys and text at random times, through the
// script driver alone, biased toward what is shown and clickable. It checks the game's books after
// every few events and that every command is answered in time.
//
//   velmora_monkey BINARY EVENTS SEED [START...]
//
// START is "title" (a new run from the loader) or a testing start (world2, world3, final, end);
// the events are spread evenly over the starts given. Exit status 0 when every check held.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "piped_game.h"

namespace {

using nlohmann::json;

constexpr int ANSWER_TIMEOUT_MS = 60000;  // wall time one answer may take, under the sanitizers too
// The first answer comes after a testing start has played the run in, the whole game for `end`.
constexpr int FIRST_ANSWER_TIMEOUT_MS = 600000;

// The game, started at `start` ("title" for a new run from the loader).
std::vector<std::string> game_args(const std::string& seed, const std::string& start) {
    std::vector<std::string> args{"--headless", "--seed", seed, "--script", "-"};
    // A new run shows the story's intro too, so that every screen can be reached.
    if (start == "title")
        args.insert(args.end(), {"--set", "has_intro=yes"});
    else
        args.insert(args.end(), {"--start-at", start});
    return args;
}

// The first lines of a sanitizer's report in the game's log, or nothing.
std::string sanitizer_report(const std::string& log) {
    std::ifstream f(log);
    std::string line, out;
    int kept = -1;
    while (std::getline(f, line)) {
        if (kept < 0 &&
            (line.find("Sanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos))
            kept = 0;
        if (kept >= 0 && kept++ < 30) out += line + "\n";
    }
    return out;
}

struct monkey {
    e2e::piped_game& g;
    std::mt19937_64 rng;
    std::string where;
    std::vector<json> targets;  // shown nodes a click reaches, from the last look around
    int failures = 0;
    bool answered = false;                                        // the game has answered once
    bool trace = std::getenv("VELMORA_MONKEY_TRACE") != nullptr;  // every command and answer on standard error

    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    int below(int n) { return int(rng() % uint64_t(n)); }
    static std::string num(double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.1f", v);
        return b;
    }

    void fail(const std::string& why) {
        ++failures;
        std::cerr << "monkey [" << where << "]: " << why << "\n";
    }

    // A command; a refusal of what the monkey means as valid is a fault, as is silence.
    json answer(const std::string& line) {
        std::string text;
        const int limit = answered ? ANSWER_TIMEOUT_MS : FIRST_ANSWER_TIMEOUT_MS;
        if (!g.exchange(line, text, limit))
            throw std::runtime_error("no answer within " + std::to_string(limit) + " ms to \"" + line + "\"");
        answered = true;
        if (trace) std::cerr << "> " << line << "\n< " << (line == "state" ? text : text.substr(0, 300)) << "\n";
        json j = json::parse(text, nullptr, false);
        if (j.is_discarded()) throw std::runtime_error("an answer that is not JSON to \"" + line + "\": " + text);
        return j;
    }
    json ask(const std::string& line) {
        json j = answer(line);
        if (!j.value("ok", false)) fail("refused \"" + line + "\": " + j.dump());
        return j;
    }

    // What a click reaches now, in one listing.
    void look_around() {
        const json list = ask("clickables");
        targets.assign(list["clickables"].begin(), list["clickables"].end());
    }

    std::string point() { return num(uniform(-20, 894)) + " " + num(uniform(-20, 596)); }

    void one_event() {
        static const char* keys[] = {"Return", "Escape", "Backspace", "Space", "A", "z", "F11", "Tab", "Left", "Up"};
        static const char* texts[] = {"Ana", "  ", "\xe2\x80\x8b", "名前", "שלום", "😀", "x y"};
        const int roll = below(100);
        if (roll < 55 && !targets.empty()) {
            const json& t = targets[size_t(below(int(targets.size())))];
            ask("click " + num(t["px"].get<double>()) + " " + num(t["py"].get<double>()));
        } else if (roll < 65) {
            ask("click " + point());
        } else if (roll < 75) {
            ask("move " + point());
        } else if (roll < 80) {
            ask(std::string(below(2) ? "down " : "up ") + point());
        } else if (roll < 88) {
            ask("drag " + point() + " " + point() + " " + std::to_string(below(300)));
        } else if (roll < 95) {
            ask(std::string("key ") + keys[below(10)]);
        } else {
            // Refused when no field has the focus, which is most of the time: only the answer counts.
            answer(std::string("type ") + texts[below(7)]);
        }
        // Mostly quick, now and then long enough for a popup or a round's end to play out.
        if (below(5) == 0) ask("wait " + std::to_string(below(20) ? below(400) : 3000));
    }

    // The books the state keeps: money a finite whole number (it may go below 0: a replay takes
    // back the round's money and the cups' stake is taken unchecked), hint stocks never below 0,
    // stars the sum of the rounds, keys the world bonuses won (spent all at once on the final
    // bonus). Gives the screen.
    std::string check_books() {
        const json st = ask("state");
        if (!st.contains("money") || !st["money"].is_number()) {
            fail("no money in the state");
            return "";
        }
        const double money = st["money"].get<double>();
        if (!std::isfinite(money) || money != std::round(money)) fail("money " + st["money"].dump());
        for (const auto& h : st["hints"])
            if (h.get<double>() < 0) fail("hint stocks " + st["hints"].dump());
        double stars = 0;
        for (const auto& r : st["_rounds_levels"]) stars += r["stars"].get<double>();
        if (st["total_stars"].get<double>() != stars)
            fail("total_stars " + st["total_stars"].dump() + " but the rounds hold " + num(stars));
        int won = 0;
        for (int b = 1; b <= 3; ++b) won += st["_bonuses_completed"][size_t(b)].get<bool>();
        const double keys = st["keys"].get<double>();
        // A world bonus gives its key at the end of play and counts as won at its end popup's
        // Continue: one key ahead while that popup stands.
        if (keys != won && keys != won + 1 && keys != 0)
            fail("keys " + st["keys"].dump() + " for " + std::to_string(won) + " bonuses won");
        return st.value("screen", "");
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: velmora_monkey BINARY EVENTS SEED [title|world2|world3|final|end ...]\n";
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    const std::string bin = argv[1];
    const long events = std::atol(argv[2]);
    const std::string seed = argv[3];
    std::vector<std::string> starts;
    for (int i = 4; i < argc; ++i) starts.push_back(argv[i]);
    if (starts.empty()) starts = {"title", "world2", "world3", "final", "end"};
    if (events <= 0) {
        std::cerr << "velmora_monkey: EVENTS wants a whole number above 0\n";
        return 2;
    }
    int failures = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (size_t s = 0; s < starts.size(); ++s) {
        const long share = events / long(starts.size()) + (long(s) < events % long(starts.size()) ? 1 : 0);
        const std::string log = "/tmp/velmora_monkey_" + std::to_string(getpid()) + "_" + starts[s] + ".log";
        e2e::piped_game g(bin, game_args(seed, starts[s]), log);
        monkey m{g, std::mt19937_64(std::stoull(seed) * 1000003ULL + s), starts[s], {}, 0};
        std::vector<std::string> screens;
        const auto seen = [&screens](const std::string& screen) {
            if (std::find(screens.begin(), screens.end(), screen) == screens.end()) screens.push_back(screen);
        };
        try {
            if (starts[s] == "title") {
                seen(m.check_books());  // the loader
                m.ask("wait 1500");
            }
            for (long e = 0; e < share; ++e) {
                // The listing is one cheap command: kept fresh, so most clicks land on what is there now.
                if (e % 8 == 0) m.look_around();
                if (e % 40 == 0) seen(m.check_books());
                m.one_event();
            }
            m.check_books();
            m.ask("quit");
        } catch (const std::exception& e) {
            m.fail(e.what());
        }
        // A sanitizer's report ends the game at once (no recovery), or comes at its exit (leaks).
        const int status = g.finish();
        if (const std::string report = sanitizer_report(log); !report.empty())
            m.fail("the game's standard error holds a sanitizer report:\n" + report);
        else if (status != 0 && status != 1)
            m.fail("the game ended with status " + std::to_string(status));
        std::remove(log.c_str());
        std::cerr << "monkey [" << starts[s] << "]: " << share << " events, screens seen:";
        for (auto& sc : screens) std::cerr << " \"" << sc << "\"";
        std::cerr << "\n";
        failures += m.failures;
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::cerr << "monkey: " << events << " events, seed " << seed << ", " << failures << " faults, " << secs << " s\n";
    return failures ? 1 : 0;
}
