// The baker refuses a scene whose round is unfair and names the item: too small or too big,
// covered too much, under a bar, or with a twin in the decor or the round.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A status of -1 means no exit code was had. It matches neither the 0 nor the 1 the tests ask for,
// so a baker that could not be run fails them all.
struct BakeRun {
    int status = -1;
    std::string out;
};

// A round of ten plain items spread over the stage, nothing over them.
json fair_scene() {
    // Order matters: the position here is the number the baker prints, so the refusal cases below
    // rely on Kite being item 3 and Globe item 7.
    const std::array<std::pair<const char*, const char*>, 10> items = {{{"1f9f8", "Teddy Bear"},
                                                                        {"1f5dd", "Old Key"},
                                                                        {"231b", "Hourglass"},
                                                                        {"1fa81", "Kite"},
                                                                        {"1f3a9", "Top Hat"},
                                                                        {"1f3bb", "Violin"},
                                                                        {"1f4f7", "Camera"},
                                                                        {"1f30d", "Globe"},
                                                                        {"1f52d", "Telescope"},
                                                                        {"2702", "Scissors"}}};
    json list = json::array();
    // Two rows of five: item 7 gets x = 110 + 160 * 2 = 430 and y = 380.
    for (size_t k = 0; k < items.size(); ++k)
        list.push_back({{"label", items[k].second},
                        {"emoji", items[k].first},
                        {"x", 110 + 160 * double(k % 5)},
                        {"y", k < 5 ? 150 : 380},
                        {"h", 50}});
    // json::array says outright that decor and rounds are lists, since nlohmann otherwise tells
    // object from array by the shape of the braces.
    return {{"title", "Fixture"},
            {"backdrop", {{"painter", "attic"}}},
            {"decor", json::array({{{"emoji", "1f4e6"}, {"x", 437}, {"y", 300}, {"h", 40}}})},
            {"rounds", json::array({{{"round", 1}, {"module", "normal"}, {"items", list}}})}};
}

// Runs the real baker on the scene in a scratch directory named by process id. Test processes
// running side by side stay apart, but calls within one process share the directory and must
// follow one another.
BakeRun check(const json& scene) {
    const fs::path dir = fs::temp_directory_path() / ("velmora_scene_checks_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    // --check stops before any picture is drawn; the shell manifest only has to name one.
    std::ofstream(dir / "shell_art.json")
        << R"({"palette": {}, "pictures": {"unused": {"kind": "unused", "size": [4, 4], "origin": "c"}}})";
    std::ofstream(dir / "emoji.json") << R"({"emoji": {}})";
    // Each of these streams is a temporary that closes at the end of its statement, so the files
    // are complete before the baker starts.
    std::ofstream(dir / "scenes" / "level1.json") << scene.dump();
    const std::string cmd = std::string(VELMORA_BAKER) + " --check --report --emoji " + VELMORA_EMOJI_DIR +
                            " --manifests " + dir.string() + " --out " + (dir / "out").string() + " 2>&1";
    BakeRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    // The pipe is drained to its end before pclose, or a long report could fill it and leave the
    // baker blocked.
    std::array<char, 4096> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    const int st = ::pclose(p);
    // pclose gives a wait status, not the exit code: on Linux an exit code of 1 arrives as 256.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    fs::remove_all(dir);
    return r;
}

// The share the report gives for an item, or -1.
int reported_visible(const std::string& out, const std::string& label) {
    // The dot does not match a line break, so label and percentage must share a line. The first
    // match wins and the label may match inside a longer one: "Key" would also find the line of
    // "Old Key".
    std::smatch m;
    if (!std::regex_search(out, m, std::regex(label + R"( .* visible +([0-9]+) %)"))) return -1;
    return std::stoi(m[1]);
}

// Returns a reference into the scene, so assigning through it edits the scene in place. Keep k
// within the ten items, as nlohmann pads an array with nulls when indexed past its end.
json& item(json& s, size_t k) { return s["rounds"][0]["items"][k]; }
void add_decor(json& s, json d) { s["decor"].push_back(std::move(d)); }

TEST(BakerSceneChecks, FairRoundPassesWithEveryItemInView) {
    const BakeRun r = check(fair_scene());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("pass their checks"), std::string::npos) << r.out;
    EXPECT_EQ(reported_visible(r.out, "Teddy Bear"), 100) << r.out;
    EXPECT_EQ(reported_visible(r.out, "Scissors"), 100) << r.out;
}

TEST(BakerSceneChecks, RefusesAnUnfairItemAndNamesIt) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        const char* named;    // the item the message must name
        const char* because;  // and the rule it breaks
    };
    // Each row breaks one rule and leaves the rest of the round fair, so the message can only come
    // from that change. Heights of 20 and 130 fall on either side of the 28 to 110 range.
    const Case cases[] = {
        {"too small", [](json& s) { item(s, 3)["h"] = 20; }, "item 3 (Kite)", "28 to 110"},
        {"too big", [](json& s) { item(s, 7)["h"] = 130; }, "item 7 (Globe)", "28 to 110"},
        {"into the bottom bar", [](json& s) { item(s, 6)["y"] = 470; }, "item 6 (Camera)", "clear of the bars"},
        {"under the top bar", [](json& s) { item(s, 2)["y"] = 80; }, "item 2 (Hourglass)", "clear of the bars"},
        {"hidden behind front decor",
         [](json& s) {
             // Directly below the bear, at the same x and 35 further down. The same box without
             // the front flag passes in the last test.
             add_decor(s, {{"emoji", "1f4e6"}, {"x", 110}, {"y", 185}, {"h", 62}, {"front", true}});
         },
         "item 0 (Teddy Bear)", "% of itself"},
        {"same picture in the decor",
         [](json& s) {
             // Placed between the rows and not in front, so only the shared picture can be the
             // reason.
             add_decor(s, {{"emoji", "1f52d"}, {"x", 600}, {"y", 300}, {"h", 30}});
         },
         "item 8 (Telescope)", "looks like the decor picture 1f52d"},
        {"a fish on a rod in the decor",
         [](json& s) {
             item(s, 9) = {{"label", "Fish"}, {"emoji", "1f41f"}, {"x", 750}, {"y", 380}, {"h", 40}};
             add_decor(s, {{"emoji", "1f3a3"}, {"x", 300}, {"y", 300}, {"h", 40}});
         },
         "item 9 (Fish)", "looks like the decor picture 1f3a3"},
        {"a near twin in the decor",
         [](json& s) {
             // The code differs from the camera's 1f4f7, so comparing codes for equality would not
             // catch this pair.
             add_decor(s, {{"emoji", "1f4f8"}, {"x", 600}, {"y", 300}, {"h", 30}});
         },
         "item 6 (Camera)", "looks like the decor picture 1f4f8"},
        {"two keys in one round",
         [](json& s) {
             // The later item of the pair is the one refused, and the message points back to the
             // earlier one.
             item(s, 9)["emoji"] = "1f511";
             item(s, 9)["label"] = "Key";
         },
         "item 9 (Key)", "looks like item 1 (Old Key)"},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, or the spoiled items would add up.
        json s = fair_scene();
        c.spoil(s);
        const BakeRun r = check(s);
        // Exactly 1, so a crash or a failed start does not pass for a refusal.
        EXPECT_EQ(r.status, 1) << c.what << ": " << r.out;
        EXPECT_NE(r.out.find(c.named), std::string::npos) << c.what << ": " << r.out;
        EXPECT_NE(r.out.find(c.because), std::string::npos) << c.what << ": " << r.out;
    }
}

// Decor covers an item only when it is marked as in front; a little cover is fair and reported.
TEST(BakerSceneChecks, OnlyFrontDecorCoversAndALittleIsFair) {
    json behind = fair_scene();
    add_decor(behind, {{"emoji", "1f4e6"}, {"x", 110}, {"y", 185}, {"h", 62}});
    const BakeRun b = check(behind);
    ASSERT_EQ(b.status, 0) << b.out;
    EXPECT_EQ(reported_visible(b.out, "Teddy Bear"), 100) << b.out;

    json corner = fair_scene();
    // Smaller than the refused box and shifted 6 to the right, so it hides only part of the bear.
    add_decor(corner, {{"emoji", "1f4e6"}, {"x", 116}, {"y", 182}, {"h", 24}, {"front", true}});
    const BakeRun c = check(corner);
    ASSERT_EQ(c.status, 0) << c.out;
    const int seen = reported_visible(c.out, "Teddy Bear");
    // The lower bound also catches the -1 of a missing report line; the upper one proves the cover
    // was counted.
    EXPECT_GE(seen, 60) << c.out;
    EXPECT_LT(seen, 100) << c.out;
    // Old Key stands 160 to the right, so the cover must not be charged to it.
    EXPECT_EQ(reported_visible(c.out, "Old Key"), 100) << c.out;
}

}  // namespace
