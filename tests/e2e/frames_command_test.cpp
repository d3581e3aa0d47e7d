// The driver's `frames`: the headless frames run so far and the longest of them in wall time,
// counted on from a testing start's own play.
#include <gtest/gtest.h>

#include "automation/script_driver.h"
#include "playthrough_support.h"

namespace {

using e2e::session;

TEST(FramesCommand, CountsEveryHeadlessFrameAndNamesTheLongest) {
    session s;
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.cmd("frames")["frames"], 0);
    s.wait(1000);
    s.cmd("click 10 10");  // an input command is a frame of its own
    const auto f = s.cmd("frames");
    EXPECT_EQ(f["frames"], 61);
    EXPECT_EQ(f["drawn"], false);
    EXPECT_GT(f["longest_ms"].get<double>(), 0);
    EXPECT_LE(f["longest_at_ms"].get<double>(), 1000 + 17);
    EXPECT_TRUE(f["longest_screen"] == "loader" || f["longest_screen"] == "splash") << f.dump();
    ASSERT_EQ(f["slowest"].size(), 5u) << f.dump();
    EXPECT_EQ(f["slowest"][0]["ms"], f["longest_ms"]);
    EXPECT_EQ(f["slowest"][0]["screen"], f["longest_screen"]);
}

// The five longest stay, longest first, whatever order they come in; ties keep the earlier one first.
TEST(FramesCommand, KeepsTheFiveLongestInOrder) {
    automation::FrameRecord r;
    const double ms[] = {3, 9, 1, 9, 7, 2, 8, 4, 6};
    for (size_t i = 0; i < std::size(ms); ++i) r.add(ms[i], double(i), "s" + std::to_string(i));
    std::vector<std::pair<double, double>> kept;
    for (const auto& f : r.longest) kept.push_back({f.ms, f.at_ms});
    const std::vector<std::pair<double, double>> want = {{9, 1}, {9, 3}, {8, 6}, {7, 4}, {6, 8}};
    EXPECT_EQ(kept, want);
    EXPECT_EQ(r.longest[2].screen, "s6");
}

TEST(FramesCommand, CarriesOnFromATestingStart) {
    session s("1", {"--start-at", "world2"});
    ASSERT_TRUE(s.ok());
    const auto before = s.cmd("frames");
    EXPECT_GT(before["frames"].get<double>(), 60 * 60) << "world 1 takes minutes of play";
    s.wait(500);
    EXPECT_EQ(s.cmd("frames")["frames"].get<double>(), before["frames"].get<double>() + 30);
}

}  // namespace
