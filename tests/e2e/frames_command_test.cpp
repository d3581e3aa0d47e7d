// The driver's `frames`: the headless frames run so far and the longest of them in wall time,
// counted on from a testing start's own play.
#include <gtest/gtest.h>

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
