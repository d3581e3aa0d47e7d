// The script driver seen from outside: answers, errors, determinism.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "e2e_support.h"

namespace {

std::string file_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(Driver, BadLinesAreAnsweredAndTheScriptGoesOn) {
    auto r = e2e::run_script(
        "# a comment\n"
        "\n"
        "bogus 1 2\n"
        "wait x\n"
        "wait -5\n"
        "click 10\n"
        "drag 1 2 3\n"
        "node a b\n"
        "children no_such_node\n"
        "wait 100\n"
        "state\n");
    ASSERT_EQ(r.answers.size(), 9u) << "comments and blank lines get no answer";
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(r.answers[i]["ok"], false) << r.raw[i];
        EXPECT_FALSE(r.answers[i]["error"].get<std::string>().empty());
    }
    EXPECT_EQ(r.answers[7]["ok"], true);
    EXPECT_EQ(r.answers[7]["t"], 100);
    EXPECT_EQ(r.answers[8]["screen"], "loader");
    EXPECT_EQ(r.status, 1) << "a failed command makes the run fail at the end";
}

TEST(Driver, WaitCountsGameTimeAndQuitEndsTheScript) {
    auto r = e2e::run_script("wait 250\nwait 10\nwait 0\nquit\nwait 1000\n");
    ASSERT_EQ(r.answers.size(), 4u);
    EXPECT_EQ(r.answers[0]["t"], 250);
    EXPECT_EQ(r.answers[1]["t"], 260);
    EXPECT_EQ(r.answers[2]["t"], 260);
    EXPECT_EQ(r.status, 0);
}

TEST(Driver, NodeAnswerHasEveryField) {
    auto r = e2e::run_script("wait 3000\nnode btn_new_game\nnode no.such.node\n");
    ASSERT_EQ(r.answers.size(), 3u);
    auto& n = r.answers[1];
    for (const char* k : {"path", "exists", "class", "x", "y", "cx", "cy", "w", "h", "alpha", "scale_x", "scale_y",
                          "rotation", "visible", "shown", "frame", "label", "text", "takes_pointer", "px", "py"})
        EXPECT_TRUE(n.contains(k)) << k;
    EXPECT_EQ(n["exists"], true);
    EXPECT_EQ(n["shown"], true);
    EXPECT_EQ(n["takes_pointer"], true);
    EXPECT_EQ(r.answers[2]["exists"], false);
}

TEST(Driver, SameScriptAndSeedGiveSameAnswersAndPictures) {
    std::string a = e2e::temp_path("det_a.png"), b = e2e::temp_path("det_b.png");
    const std::string script =
        "wait 3000\nnode btn_new_game\nclick 437 400\nwait 2500\nstate\nnode popup_name\nshot ";
    auto r1 = e2e::run_script(script + a + "\n", "--seed 42");
    auto r2 = e2e::run_script(script + b + "\n", "--seed 42");
    ASSERT_FALSE(r1.raw.empty());
    // The answers name their own shot file; compare the rest.
    ASSERT_EQ(r1.raw.size(), r2.raw.size());
    for (size_t i = 0; i + 1 < r1.raw.size(); ++i) EXPECT_EQ(r1.raw[i], r2.raw[i]);
    std::string pa = file_bytes(a), pb = file_bytes(b);
    EXPECT_GT(pa.size(), 1000u);
    EXPECT_EQ(pa, pb);
    std::remove(a.c_str());
    std::remove(b.c_str());
}

}  // namespace
