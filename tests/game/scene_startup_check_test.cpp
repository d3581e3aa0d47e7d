// The six scenes are checked against the manifest and the pictures once loading is done, so that a
// gap in the art is named on the loader instead of showing up as a hole in a round.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "game/scenes/hidden_object_scene.h"
#include "shell_test_support.h"

namespace shelltest {
namespace {

TEST_F(ShellTest, TheBakedScenesHaveEveryRoundAndPicture) {
    EXPECT_EQ(game::check_scenes(rt->assets), std::vector<std::string>{});
}

TEST_F(ShellTest, AGapInTheSceneManifestIsNamedOnTheLoader) {
    namespace fs = std::filesystem;
    const fs::path from = VELMORA_ASSETS_DIR;
    const fs::path dir = fs::temp_directory_path() / ("velmora_scene_assets_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (auto& e : fs::directory_iterator(from))
        if (e.path().filename() != "scenes.json") fs::create_symlink(e.path(), dir / e.path().filename());

    nlohmann::json doc = nlohmann::json::parse(std::ifstream(from / "scenes.json"));
    auto& item = doc["level3"]["rounds"]["8"]["items"][4];
    const std::string label = item["label"].get<std::string>();
    item["picture"] = "no_such_picture";
    doc["level6"]["rounds"].erase("12");
    std::ofstream(dir / "scenes.json") << doc.dump();

    std::string error;
    ASSERT_TRUE(rt->assets.open(dir.string(), pf.get(), error)) << error;
    start();
    run_ms(1000);  // loaded, the loader still up behind its fade
    ASSERT_EQ(root->screen(), "loader");
    auto* errors = dynamic_cast<engine::TextField*>(node("loader_errors"));
    ASSERT_NE(errors, nullptr);
    const std::string text = errors->text();
    EXPECT_NE(text.find("level3 round 8 item 4 (" + label + ")"), std::string::npos) << text;
    EXPECT_NE(text.find("no_such_picture"), std::string::npos) << text;
    EXPECT_NE(text.find("level6 round 12"), std::string::npos) << text;
    run_ms(1600);
    EXPECT_EQ(root->screen(), "loader") << "a round with a gap must not be played";
    EXPECT_TRUE(root->load_failed());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace shelltest
