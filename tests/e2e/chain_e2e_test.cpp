// The final bonus through the script driver alone, from a new game played to it: the rolled-in
// chain against a path table this test computes on its own, the idol following the pointer, a
// chain left alone rolling into the pit and out again, Try again, a run broken by an aimed shot,
// and Skip leaving for the final score without completing the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "chain_support.h"
#include "playthrough_support.h"

namespace {

using e2e::session;
using nlohmann::json;

struct entry {
    double x, y, angle;
};
using e2e::colour_of;
using e2e::first_touched;
using e2e::pt;

// The path's control points, entrance to pit, and the table sampled from them by arc length.
const std::vector<pt> CONTROL = {{18.45, 540.35},  {183.5, 534.4},  {346.35, 534.45}, {548.35, 539.4}, {710.35, 534.35},
                                 {818.35, 497.35}, {835.35, 401.4}, {733.35, 398.8},  {593.5, 467.3},  {393.5, 480.35},
                                 {214.5, 472.35},  {68.5, 442.95},  {24.5, 370.5},    {99.5, 321.95},  {198.35, 384.35},
                                 {343.35, 410.35}, {554.35, 396.8}, {746.35, 280.5},  {815.35, 167.5}, {767.4, 84.5},
                                 {672.35, 76.5},   {559.35, 89.5},  {548.35, 150.5},  {571.35, 258.5}, {489.5, 336.5},
                                 {346.35, 344.5},  {236.5, 271.5},  {265.5, 150.5},   {260.5, 86.5},   {166.5, 72.5},
                                 {56.5, 87.5},     {39.5, 163.5},   {88.5, 232.5}};

void sample_segment(pt p0, pt p1, pt p2, double d, std::vector<entry>& out) {
    // Lengths come from coefficients cut to whole numbers; the points from the exact controls.
    const double ax = int32_t(p0.x - 2 * p1.x + p2.x), ay = int32_t(p0.y - 2 * p1.y + p2.y);
    const double bx = int32_t(2 * p1.x - 2 * p0.x), by = int32_t(2 * p1.y - 2 * p0.y);
    const double A = 4 * (ax * ax + ay * ay), B = 4 * (ax * bx + ay * by), C = bx * bx + by * by;
    const auto speed = [&](double t) { return std::sqrt(A * t * t + B * t + C); };
    const auto length = [&](double t) {
        if (A == 0) return t * std::sqrt(C);
        const double R = std::sqrt(C + t * (B + A * t)), sa = std::sqrt(A), sc = std::sqrt(C);
        return (2 * sa * (2 * A * t * R + B * (R - sc)) +
                (B * B - 4 * A * C) * (std::log(B + 2 * sa * sc) - std::log(B + 2 * A * t + 2 * sa * R))) /
               (8 * std::pow(A, 1.5));
    };
    const double T = length(1);
    int k = int(std::floor(T / d));
    if (std::fmod(T, d) > d / 2) ++k;
    for (int m = 1; m <= k; ++m) {
        const double l = double(m) / k * T;
        double t = double(m) / k, prev;
        do {
            prev = t;
            t = t - (length(t) - l) / speed(t);
        } while (std::fabs(t - prev) >= 0.000001);
        const double u = 1 - t;
        const pt q0{u * p0.x + t * p1.x, u * p0.y + t * p1.y}, q1{u * p1.x + t * p2.x, u * p1.y + t * p2.y};
        out.push_back({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y,
                       std::atan2(q1.y - q0.y, q1.x - q0.x) * 180 / std::numbers::pi});
    }
}

std::vector<entry> path_table() {
    std::vector<entry> table;
    const size_t n = CONTROL.size();
    const auto mid = [](pt a, pt b) { return pt{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    for (size_t j = 0; j + 2 < n; ++j) {
        const pt p0 = j == 0 ? CONTROL[0] : mid(CONTROL[j], CONTROL[j + 1]);
        const pt p2 = j + 3 < n ? mid(CONTROL[j + 1], CONTROL[j + 2]) : CONTROL[n - 1];
        sample_segment(p0, CONTROL[j + 1], p2, 2, table);
    }
    return table;
}

const std::vector<entry>& table() {
    static const std::vector<entry> t = path_table();
    return t;
}

double angle_gap(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360 - d);
}

// A ball the driver reports, with the table entry it stands on (-1 when it stands on none).
struct seen_ball {
    std::string name, colour;
    double x = 0, y = 0, rotation = 0;
    int pos = -1;
};

// The chain's balls, tail first: every `ball_N` child of the game, matched to its table entry.
std::vector<seen_ball> chain_of(session& s) {
    std::vector<seen_ball> out;
    const json listing = s.cmd("children _bonus4");
    if (!listing.contains("children")) return out;
    for (const auto& c : listing["children"]) {
        const std::string name = c.get<std::string>();
        if (name.rfind("ball_", 0) != 0) continue;
        const json n = s.node("_bonus4." + name);
        EXPECT_EQ(n["class"], "ball") << name;
        seen_ball b{name, colour_of(n), n["x"].get<double>(), n["y"].get<double>(), n["rotation"].get<double>()};
        for (size_t p = 0; p < table().size(); ++p)
            if (std::fabs(table()[p].x - b.x) < 0.01 && std::fabs(table()[p].y - b.y) < 0.01 &&
                angle_gap(table()[p].angle - 90, b.rotation) < 0.01) {
                b.pos = int(p);
                break;
            }
        out.push_back(b);
    }
    std::sort(out.begin(), out.end(), [](const seen_ball& a, const seen_ball& b) { return a.pos < b.pos; });
    return out;
}

// Frames until the roll-in has fed its 35th ball; the feed timer has not ticked yet then.
std::vector<seen_ball> rolled_in_chain(session& s) {
    std::vector<seen_ball> chain;
    for (int i = 0; i < 400 && s.ok(); ++i) {
        s.wait(17);
        size_t balls = 0;  // counted by name: cheap until the last one is in
        const json listing = s.cmd("children _bonus4");
        for (const auto& c : listing.value("children", json::array()))
            balls += c.get<std::string>().rfind("ball_", 0) == 0;
        if (balls < 35) continue;
        chain = chain_of(s);
        if (chain.size() >= 35) break;
    }
    return chain;
}

void expect_rolled_in(const std::vector<seen_ball>& chain) {
    ASSERT_EQ(chain.size(), 35u);
    for (size_t i = 0; i < chain.size(); ++i)
        EXPECT_EQ(chain[i].pos, int(16 + 16 * i)) << chain[i].name << " at " << chain[i].x << "," << chain[i].y;
}

TEST(ChainE2E, FromANewGameThroughTheFinalBonusToTheFinalScore) {
    ASSERT_EQ(table().size(), 1970u);
    const std::string seed = e2e::playthrough_seed();
    SCOPED_TRACE("seed " + seed);
    session s(seed);
    ASSERT_TRUE(s.ok());
    e2e::play_to_final_bonus(s);
    if (HasFatalFailure()) return;

    // The overview's announcement, then the final gate.
    if (s.clickable("popup_final_bonus.btn_continue")) s.click("popup_final_bonus.btn_continue", 1200);
    ASSERT_TRUE(s.click("page_world.btn_bonus_end", 2500));
    ASSERT_TRUE(s.click("_bonus4.popup.btn_continue")) << "no intro on the final bonus";

    const std::vector<seen_ball> first = rolled_in_chain(s);
    {
        SCOPED_TRACE("the roll-in");
        expect_rolled_in(first);
    }

    // The idol has slid to its place and turns to the pointer.
    const json frog = s.node("_bonus4.frog");
    const pt at{frog["x"].get<double>(), frog["y"].get<double>()};
    EXPECT_NEAR(at.x, 398.5, 0.01);
    EXPECT_NEAR(at.y, 210.45, 0.01);
    for (const pt p : {pt{700, 300}, pt{100, 500}, pt{398.5, 120}}) {
        s.cmd("move " + std::to_string(p.x) + " " + std::to_string(p.y));
        const double want = std::atan2(p.y - at.y, p.x - at.x) * 180 / std::numbers::pi - 90;
        EXPECT_LT(angle_gap(s.node("_bonus4.frog")["rotation"].get<double>(), want), 0.05) << p.x << "," << p.y;
    }

    // No shot: the chain creeps to the pit, the game ends and the chain rolls out.
    s.wait(90000);
    int furthest = 0;
    size_t most = 0;
    bool rolled_out = false;
    for (int i = 0; i < 80 && s.ok() && !s.clickable("_bonus4.popup_tryagain.btn_yes"); ++i) {
        const std::vector<seen_ball> chain = chain_of(s);
        if (!chain.empty()) furthest = std::max(furthest, chain.back().pos);
        most = std::max(most, chain.size());
        if (!chain.empty() && chain.size() + 3 < most) rolled_out = true;  // leaving by the pit
        s.wait(250);
    }
    EXPECT_GE(furthest, 1953 - 16) << "the chain never neared the end of play";
    EXPECT_TRUE(rolled_out) << "no roll-out was seen";
    ASSERT_TRUE(s.clickable("_bonus4.popup_tryagain.btn_yes")) << "no try-again popup";
    EXPECT_TRUE(chain_of(s).empty()) << "balls stayed on the path";

    ASSERT_TRUE(s.click("_bonus4.popup_tryagain.btn_yes"));
    const std::vector<seen_ball> second = rolled_in_chain(s);
    {
        SCOPED_TRACE("the roll-in after Try again");
        expect_rolled_in(second);
        std::set<std::string> old;
        for (const auto& b : first) old.insert(b.name);
        for (const auto& b : second) EXPECT_FALSE(old.count(b.name)) << b.name << " came back";
    }

    // Aimed shots: at a pair of the shooter's colour with a clear line to it, else away from the
    // chain to bring up the next ball, until a run breaks.
    s.wait(1200);  // the shooter's balls are dealt
    bool cleared = false;
    for (int shot = 0; shot < 30 && s.ok() && !cleared; ++shot) {
        const std::vector<seen_ball> chain = chain_of(s);
        const std::string colour = colour_of(s.node("_bonus4.frog.currentBall"));
        ASSERT_FALSE(colour.empty()) << "the shooter holds no ball";
        int pair = -1, target = -1;  // the pair's tail index, and the ball aimed at
        for (size_t i = 0; i + 1 < chain.size() && target < 0; ++i) {
            if (chain[i].colour != colour || chain[i + 1].colour != colour) continue;
            if (chain[i + 1].pos - chain[i].pos > 17) continue;
            for (size_t k : {i, i + 1}) {
                const int hit = first_touched(chain, at, {chain[k].x, chain[k].y});
                if (target < 0 && (hit == int(i) || hit == int(i + 1))) pair = int(i), target = int(k);
            }
        }
        pt aim{398.5, 110};  // up the stage, where no ball stands yet
        if (target >= 0) aim = {chain[size_t(target)].x, chain[size_t(target)].y};
        s.cmd("click " + std::to_string(aim.x) + " " + std::to_string(aim.y));
        s.wait(1000);  // the flight, the landing and the break
        if (target < 0) continue;
        const auto gone = [&](size_t k) { return !s.node("_bonus4." + chain[k].name)["exists"].get<bool>(); };
        cleared = gone(size_t(pair)) || gone(size_t(pair) + 1);
        if (cleared) {
            EXPECT_TRUE(gone(size_t(pair)) && gone(size_t(pair) + 1)) << "half a run broke";
            EXPECT_LE(chain_of(s).size() + 2, chain.size()) << "a run of three leaves two balls fewer";
        }
    }
    EXPECT_TRUE(cleared) << "no aimed shot broke a run";

    // Skip: straight to the final score, the final bonus not completed, its game parked.
    ASSERT_TRUE(s.click("_bonus4.btn_skip", 2500));
    const json st = s.state();
    EXPECT_EQ(st["screen"], "levels end");
    EXPECT_EQ(st["_bonuses_completed"][4], false);
    EXPECT_EQ(s.node("_bonus4")["y"], -2000);
    s.wait(3000);
    EXPECT_EQ(s.state()["screen"], "levels end");
}

}  // namespace
