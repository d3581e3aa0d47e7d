#pragma once
// A chain game on the real path table, with chains laid out by hand and colours drawn from a
// script, so each rule can be met on its own.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/chain/chain_shooter.h"

namespace chaintest {

using namespace game::chain;

// Colour draws: 0 red, 1 blue, 2 green, 3 purple, 4 white, 5 yellow.
enum colour { R = 0, B = 1, G = 2, P = 3, W = 4, Y = 5 };

// The path table is computed once for all tests that only read it.
inline const staticVars& shared_table() {
    static const staticVars table = [] {
        chain_shooter c([](int64_t lo, int64_t) { return lo; });
        c.initMap(c.MapArray);
        return c.statics;
    }();
    return table;
}

class ChainTest : public ::testing::Test {
protected:
    std::deque<int> script;  // next colour draws; red when it runs dry
    chain_shooter game{[this](int64_t lo, int64_t hi) {
        int v = script.empty() ? int(lo) : script.front();
        if (!script.empty()) script.pop_front();
        EXPECT_GE(v, lo);
        EXPECT_LE(v, hi);
        return int64_t(v);
    }};

    void SetUp() override { game.statics = shared_table(); }

    // Play under way with no feed timer: only what a test does moves the chain.
    void playing() { game.state = chain_state::playing; }

    std::shared_ptr<ball> make(int c) { return game.make_ball(staticVars::strip_of(c)); }

    // A chain laid from the tail: {colour, position}.
    void lay(const std::vector<std::pair<int, uint32_t>>& balls) {
        game.ballArray.clear();
        for (auto [c, p] : balls) {
            auto b = make(c);
            b->shown = true;
            b->POS(p);
            game.ballArray.push_back(b);
        }
    }
    std::vector<uint32_t> positions() const {
        std::vector<uint32_t> out;
        for (auto& b : game.ballArray) out.push_back(b->pos);
        return out;
    }
    std::vector<uint32_t> colours() const {
        std::vector<uint32_t> out;
        for (auto& b : game.ballArray) out.push_back(b->color);
        return out;
    }
    void give_shooter() {
        game.shooter = std::make_unique<frog>(
            [this](int64_t lo, int64_t hi) {
                int v = script.empty() ? int(lo) : script.front();
                if (!script.empty()) script.pop_front();
                return std::clamp(int64_t(v), lo, hi);
            },
            [this](const char* s) { return game.make_ball(s); });
    }
    void run_frames(int n) {
        for (int i = 0; i < n; ++i) game.frame();
    }
    void run_ms(double ms) {
        const double end = game.now_ms() + ms;
        while (game.now_ms() + 1e-9 < end) game.frame();
    }
    // Every event so far, then forgotten.
    std::vector<chain_event> drain() { return game.take_events(); }

public:
    static std::vector<std::string> sounds_of(const std::vector<chain_event>& evs) {
        std::vector<std::string> out;
        for (auto& e : evs)
            if (e.kind == chain_event_kind::sound) out.push_back(e.name);
        return out;
    }
    static int count(const std::vector<chain_event>& evs, chain_event_kind k) {
        int n = 0;
        for (auto& e : evs) n += e.kind == k;
        return n;
    }
};

}  // namespace chaintest
