// The soak's verdict on a screen: memory that grew past its margin, and answers that changed
// where they should hold, are faults; the paths that follow the clock are not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "soak/soak_judge.h"

namespace {

using nlohmann::json;

TEST(SoakJudge, MemoryGrowthBeyondTheMarginIsAFault) {
    const soak::margin m{1024, 0.01};  // 1 MB and 1 %: 2 MB more allowed on 100 MB
    struct row {
        soak::memory start, end;
        size_t faults;
    };
    const std::vector<row> rows = {
        {{100000, 120000}, {100000, 120000}, 0},  // flat
        {{100000, 120000}, {90000, 120000}, 0},   // shrank
        {{100000, 120000}, {102024, 122224}, 0},  // at the margin exactly
        {{100000, 120000}, {102025, 120000}, 1},  // resident grew past it
        {{100000, 120000}, {100000, 122225}, 1},  // a peak grew past it
        {{100000, 120000}, {150000, 170000}, 2},  // both
        {{-1, -1}, {100000, 120000}, 1},          // never read: not flat by default
    };
    for (const auto& r : rows) {
        const auto faults = soak::memory_faults(r.start, r.end, m);
        EXPECT_EQ(faults.size(), r.faults) << r.start.rss_kb << " -> " << r.end.rss_kb << ", " << r.start.hwm_kb
                                           << " -> " << r.end.hwm_kb << ": " << (faults.empty() ? "" : faults[0]);
    }
}

TEST(SoakJudge, ChangedAnswersAreNamedByPathAndClocksAreLeftOut) {
    const json a = {{"state", {{"screen", "level select"}, {"money", 600}, {"t", 1000}, {"hints", {3, 1, 1}}}},
                    {"node btn", {{"x", 10}, {"shown", true}}}};
    EXPECT_TRUE(soak::answer_faults(a, a, {}).empty());

    json b = a;
    b["state"]["t"] = 7201000;
    EXPECT_TRUE(soak::answer_faults(a, b, {"state.t"}).empty());
    EXPECT_EQ(soak::answer_faults(a, b, {}), std::vector<std::string>{"state.t: 1000 -> 7201000"});

    b["state"]["hints"][1] = 0;
    b["node btn"].erase("shown");
    b["node btn"]["alpha"] = 0.5;
    const auto faults = soak::answer_faults(a, b, {"state.t"});
    EXPECT_EQ(faults, (std::vector<std::string>{"node btn.alpha appeared", "node btn.shown went away",
                                                "state.hints[1]: 1 -> 0"}));
    // A path left out leaves out everything below it.
    EXPECT_TRUE(soak::answer_faults(a, b, {"state", "node btn"}).empty());
    // An array that changed length is one difference, not a walk past its end.
    json c = a;
    c["state"]["hints"].push_back(4);
    EXPECT_EQ(soak::answer_faults(a, c, {}).size(), 1u);
}

TEST(SoakJudge, ReadsThisProcesssMemory) {
    const soak::memory m = soak::read_memory(long(getpid()));
    EXPECT_GT(m.rss_kb, 0);
    EXPECT_GE(m.hwm_kb, m.rss_kb);
    EXPECT_EQ(soak::read_memory(-5).rss_kb, -1);
}

}  // namespace
