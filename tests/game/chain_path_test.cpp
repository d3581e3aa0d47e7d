// The path table: quadratic segments sampled every 2 units of arc length.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "chain_test_support.h"
#include "game/chain/bezier.h"

namespace {

using namespace game::chain;

// The control points as designed, entrance to hole.
const path_point POINTS[33] = {
    {18.45, 540.35}, {183.5, 534.4},  {346.35, 534.45}, {548.35, 539.4},  {710.35, 534.35}, {818.35, 497.35},
    {835.35, 401.4}, {733.35, 398.8}, {593.5, 467.3},   {393.5, 480.35},  {214.5, 472.35},  {68.5, 442.95},
    {24.5, 370.5},   {99.5, 321.95},  {198.35, 384.35}, {343.35, 410.35}, {554.35, 396.8},  {746.35, 280.5},
    {815.35, 167.5}, {767.4, 84.5},   {672.35, 76.5},   {559.35, 89.5},   {548.35, 150.5},  {571.35, 258.5},
    {489.5, 336.5},  {346.35, 344.5}, {236.5, 271.5},   {265.5, 150.5},   {260.5, 86.5},    {166.5, 72.5},
    {56.5, 87.5},    {39.5, 163.5},   {88.5, 232.5},
};
const uint32_t SEGMENT_SAMPLES[31] = {124, 91, 91, 68, 48, 38, 63, 87, 95, 82, 55, 36, 46, 65, 89, 107,
                                      88,  52, 44, 52, 39, 42, 51, 61, 67, 56, 47, 34, 51, 42, 59};

path_point mid(path_point a, path_point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

TEST(ChainPath, EachSegmentHasItsTabledSampleCount) {
    const auto& map = chain_shooter::default_map();
    ASSERT_EQ(map.size(), 33u);
    for (size_t i = 0; i < 33; ++i) {
        EXPECT_EQ(map[i].x, POINTS[i].x) << i;
        EXPECT_EQ(map[i].y, POINTS[i].y) << i;
    }
    Bezier b;
    uint32_t total = 0;
    for (size_t j = 0; j < 31; ++j) {
        const path_point p0 = j == 0 ? POINTS[0] : mid(POINTS[j], POINTS[j + 1]);
        const path_point p2 = j == 30 ? POINTS[32] : mid(POINTS[j + 1], POINTS[j + 2]);
        EXPECT_EQ(b.init(p0, POINTS[j + 1], p2, 2), SEGMENT_SAMPLES[j]) << "segment " << j;
        total += b.samples();
        if (j == 0) {
            EXPECT_NEAR(b.length(), 247.0793, 1e-4);
        }
        if (j == 4) {
            EXPECT_NEAR(b.length(), 96.0921, 1e-4);
        }
        // The last sample is the segment's end; the first is its start, which is never listed.
        auto end = b.getAnchorPoint(b.samples());
        ASSERT_TRUE(end);
        EXPECT_NEAR(end->x, p2.x, 1e-6);
        EXPECT_NEAR(end->y, p2.y, 1e-6);
        EXPECT_FALSE(b.getAnchorPoint(-0.5));
        EXPECT_FALSE(b.getAnchorPoint(b.samples() + 0.5));
    }
    EXPECT_EQ(total, 1970u);
}

TEST(ChainPath, TheTableRunsFromNearTheEntranceToTheLastPointInEvenSteps) {
    chain_shooter c([](int64_t lo, int64_t) { return lo; });
    c.initMap(c.MapArray);
    const auto& t = c.statics.MapData;
    ASSERT_EQ(t.size(), 1970u);
    EXPECT_NEAR(t.at(0).x, 20.44, 0.01);
    EXPECT_NEAR(t.at(0).y, 540.28, 0.01);
    EXPECT_NEAR(std::hypot(t.at(0).x - 18.45, t.at(0).y - 540.35), 2.0, 0.05);
    EXPECT_DOUBLE_EQ(t.at(1969).x, 88.5);
    EXPECT_DOUBLE_EQ(t.at(1969).y, 232.5);
    for (size_t i = 1; i < t.size(); ++i) {
        const double d = std::hypot(t.at(i).x - t.at(i - 1).x, t.at(i).y - t.at(i - 1).y);
        ASSERT_GE(d, 1.965) << i;
        ASSERT_LE(d, 2.045) << i;
        // The angle is the tangent's: it points from the entry before to the entry after.
        if (i + 1 < t.size()) {
            const double chord =
                std::atan2(t.at(i + 1).y - t.at(i - 1).y, t.at(i + 1).x - t.at(i - 1).x) * 180 / std::numbers::pi;
            double diff = std::fabs(t.at(i).angle - chord);
            diff = std::min(diff, 360 - diff);
            ASSERT_LT(diff, 3.0) << i;
        }
        ASSERT_GE(t.at(i).angle, -180.0);
        ASSERT_LE(t.at(i).angle, 180.0);
    }
    // The hole and the end of play follow from the table's size.
    EXPECT_EQ(c.hole(), 1961u);
    EXPECT_EQ(c.end_of_play(), 1953u);
    auto evs = c.take_events();
    ASSERT_EQ(evs.size(), 1u);
    EXPECT_EQ(evs[0].kind, chain_event_kind::path_built);
    EXPECT_EQ(evs[0].pos, 1961u);
    EXPECT_DOUBLE_EQ(evs[0].x, t.at(1961).x);
    EXPECT_DOUBLE_EQ(evs[0].y, t.at(1961).y);
    // The baker paints the groove from the std-only builder: it must give the game's very table and pit.
    const auto baked = sample_path(staticVars::default_map(), staticVars::STEP_LENGTH);
    ASSERT_EQ(baked.size(), t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        ASSERT_EQ(baked[i].x, t[i].x) << i;
        ASSERT_EQ(baked[i].y, t[i].y) << i;
    }
    EXPECT_EQ(staticVars::hole_of(baked.size()), c.hole());
    EXPECT_TRUE(sample_path({{0, 0}, {10, 0}}, 2).empty());
    EXPECT_EQ(staticVars::hole_of(9), 0u);
}

TEST(ChainPath, ARemainderOfHalfAStepRoundsDown) {
    struct row {
        double length;
        uint32_t samples;
    };
    const row ROWS[] = {{247.0793, 124}, {96.0921, 48}, {3.0, 1}, {5.0, 2}, {1.0, 0},
                        {3.0001, 2},     {2.9999, 1},   {4.0, 2}, {0.0, 0}};
    for (const auto& r : ROWS) EXPECT_EQ(Bezier::sample_count(r.length, 2), r.samples) << r.length;
    // A straight run of 3 units (its middle control point cut to A = 0) is measured by its chord.
    Bezier b;
    EXPECT_EQ(b.init({0, 0}, {1.5, 0}, {3, 0}, 2), 1u);
    EXPECT_DOUBLE_EQ(b.length(), 3.0);
}

TEST(ChainPath, AStraightRunIsSampledEvenlyAlongItsChord) {
    Bezier b;
    ASSERT_EQ(b.init({100, 50}, {100, 60}, {100, 70}, 2), 10u);
    for (uint32_t m = 0; m <= 10; ++m) {
        auto e = b.getAnchorPoint(m);
        ASSERT_TRUE(e);
        EXPECT_NEAR(e->x, 100, 1e-9);
        EXPECT_NEAR(e->y, 50 + 2.0 * m, 1e-6) << m;
        EXPECT_NEAR(e->angle, 90, 1e-9);
    }
    // Straight runs inside a path: 0..15 and 15..30, 15 units each, 7 samples each.
    chain_shooter c([](int64_t lo, int64_t) { return lo; });
    c.initMap({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    ASSERT_EQ(c.statics.size(), 14u);
    for (const auto& e : c.statics.MapData) EXPECT_TRUE(std::isfinite(e.x) && e.y == 0 && e.angle == 0);
    EXPECT_NEAR(c.statics.MapData.at(0).x, 15.0 / 7, 1e-6);
    EXPECT_NEAR(c.statics.MapData.at(13).x, 30, 1e-6);
}

}  // namespace
