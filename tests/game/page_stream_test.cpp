// Pages by screen: the loader waits for the title's alone, the rest streams behind the title, a
// screen whose pages are not in waits behind the black with a moving indicator, and a scene's
// pages go when the map comes back.
#include <fstream>
#include <nlohmann/json.hpp>

#include "map_test_support.h"

namespace shelltest {
namespace {

// The page files of `group` in the built assets.
std::vector<std::string> pages_of(const std::string& group) {
    // VELMORA_ASSETS_DIR must be defined by the build as a string literal. If the file cannot be
    // opened, the parse throws and the calling test fails.
    std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/pictures.json");
    const auto j = nlohmann::json::parse(in);
    std::vector<std::string> out;
    // The two arrays run side by side: entry i of page_groups names the group of the page file at
    // entry i of atlases.
    for (size_t i = 0; i < j["atlases"].size(); ++i)
        if (j["page_groups"][i] == group) out.push_back(j["atlases"][i].get<std::string>());
    return out;
}

bool names_one_of(const std::string& path, const std::vector<std::string>& files) {
    // Matches by ending, since the path asked for may carry a directory that the list lacks: with
    // "a/b/x.png" and "x.png", the 5 characters from position 4 are compared. The length check
    // comes first because the unsigned subtraction would wrap for a shorter path.
    for (const auto& f : files)
        if (path.size() >= f.size() && path.compare(path.size() - f.size(), f.size(), f) == 0) return true;
    return false;
}

TEST_F(ShellTest, TheLoaderWaitsForTheTitlesPagesAloneAndTheRestComesBehind) {
    ASSERT_EQ(rt->assets.first_groups(), (std::vector<std::string>{"loader", "title", "shared"}));
    start();
    int frames = 0;
    // The limit of 100 frames turns a loader that never finishes into a failed assertion instead
    // of a test that hangs.
    while (!rt->assets.loaded() && frames < 100) {
        rt->frame({});
        ++frames;
    }
    ASSERT_TRUE(rt->assets.loaded());
    EXPECT_LE(frames, 5) << "a few pages, a few steps";
    EXPECT_DOUBLE_EQ(rt->assets.progress(), 1);
    // Checked right at the moment the loader is done, before more frames run and the streaming
    // behind the title can bring any of these in.
    for (const char* g : {"shell", "map", "level1", "end", "chain"}) EXPECT_FALSE(rt->assets.group_loaded(g)) << g;

    run_ms(3500);
    ASSERT_EQ(root->screen(), "splash");
    EXPECT_TRUE(rt->assets.group_loaded("title"));
    EXPECT_FALSE(rt->assets.group_loaded("loader")) << "never shown again";
    // Behind the title, what the player meets next: the shell and the map; the first round's scene
    // comes with the map.
    for (const char* g : {"shell", "map"}) EXPECT_TRUE(rt->assets.group_loaded(g)) << g;
    for (const char* g : {"level1", "level2", "cups", "slot", "chain", "end"})
        EXPECT_FALSE(rt->assets.group_loaded(g)) << g;
    EXPECT_TRUE(rt->assets.sounds_loaded());
    EXPECT_NE(root->channel, -1) << "the music plays once its sound is in";
}

TEST_F(MapTest, AScreenWhosePagesAreLateWaitsBehindTheBlackThenGoesOn) {
    reach_map();
    ASSERT_EQ(root->screen(), "level select");
    const auto late = pages_of("level3");
    // With an empty list the filter below would hold nothing back, and the wait would not be
    // tested at all.
    ASSERT_FALSE(late.empty());
    // Reports the pages of level3 as not ready and all other files as ready. The lambda keeps its
    // own copy of the list, and it must be in place before the screen is asked for.
    pf->ready_files = [late](const std::string& path) { return !names_one_of(path, late); };

    root->level_to_play = 3;
    root->fade_to_black([r = root.get()] { r->goto_screen("level3"); });
    run_ms(1200);
    EXPECT_EQ(root->screen(), "level select") << "no scene without its pictures";
    EXPECT_FLOAT_EQ(root->fadder->alpha, 1);
    auto* indicator = node("wait_indicator");
    ASSERT_NE(indicator, nullptr);
    ASSERT_FALSE(indicator->children().empty());
    // Children with a higher index are drawn later, so the indicator has to come after the fader
    // to be seen on the black.
    EXPECT_GT(root->child_index(indicator), root->child_index(root->fadder.get())) << "drawn over the black";
    const float before = indicator->children().front()->alpha;
    run_ms(200);
    EXPECT_NE(indicator->children().front()->alpha, before) << "it moves: the game is not frozen";
    EXPECT_EQ(root->screen(), "level select");

    // Removing the filter lets the held pages in; the screen change asked for earlier must then
    // complete by itself, without a second request.
    pf->ready_files = nullptr;
    run_ms(50);
    EXPECT_EQ(root->screen(), "level3");
    EXPECT_EQ(node("wait_indicator"), nullptr);
    EXPECT_TRUE(rt->assets.group_loaded("level3"));
    EXPECT_NE(rt->assets.picture("level3_bg")->texture, 0u);
}

TEST_F(MapTest, AScenesPagesGoWhenTheMapComesBackAndTheResidentOnesStay) {
    reach_map();
    root->level_to_play = 2;
    root->goto_screen("level2");
    run_ms(100);
    ASSERT_EQ(root->screen(), "level2");
    EXPECT_TRUE(rt->assets.group_loaded("level2"));
    // The slot group is not expected at once with the scene, so it gets half a second more to
    // stream in.
    run_ms(500);
    EXPECT_TRUE(rt->assets.group_loaded("slot")) << "asked for with the scene, for after its round";
    EXPECT_FALSE(rt->assets.group_loaded("cups")) << "round 2 is followed by the wheel alone";
    root->goto_screen("level select");
    run_ms(100);
    ASSERT_EQ(root->screen(), "level select");
    EXPECT_FALSE(rt->assets.group_loaded("level2"));
    EXPECT_FALSE(rt->assets.group_loaded("slot"));
    // The picture's entry outlives its page: the texture goes back to 0 while the mask stays, so
    // code holding on to a picture must not take its texture for granted.
    EXPECT_EQ(rt->assets.picture("level2_bg")->texture, 0u);
    EXPECT_NE(rt->assets.picture("level2_bg")->mask, nullptr);
    for (const char* g : {"shared", "shell", "map"}) EXPECT_TRUE(rt->assets.group_loaded(g)) << g;
}

TEST_F(MapTest, TheTitlesPagesGoOnceTheMapShowsAndComeBackWithTheTitle) {
    reach_map();
    ASSERT_EQ(root->screen(), "level select");
    for (const char* g : {"loader", "title"}) EXPECT_FALSE(rt->assets.group_loaded(g)) << g;
    // A texture of 0 means that the page is released; the picture can still be looked up by name.
    EXPECT_EQ(rt->assets.picture("bg_title")->texture, 0u);
    EXPECT_TRUE(rt->assets.group_loaded("level1")) << "the next round's scene comes with the map";
    // What the title shares with the later screens stays: the controls, the pointer, the name popup.
    for (const char* p : {"icon_fullscreen", "custom_cursor_normal", "popup_panel_name", "button_large_orange"})
        EXPECT_NE(rt->assets.picture(p)->texture, 0u) << p;
    EXPECT_FALSE(rt->assets.pixels("custom_cursor_normal").empty());

    // Taken before the way back, so that the higher count below proves the title's pages were
    // decoded anew and not merely kept.
    const size_t decoded = rt->assets.pages_decoded();
    root->fade_to_black([r = root.get()] { r->goto_screen("splash"); });
    run_ms(1100);
    ASSERT_EQ(root->screen(), "splash");
    EXPECT_TRUE(rt->assets.group_loaded("title"));
    EXPECT_GT(rt->assets.pages_decoded(), decoded);
    for (const char* p : {"bg_title", "title_logo", "button_large_green"})
        EXPECT_NE(rt->assets.picture(p)->texture, 0u) << p;
    // Holds over the whole run, the reload included: one texture made for each page decoded.
    EXPECT_EQ(size_t(pf->images_loaded.load()), rt->assets.pages_decoded()) << "decoded only to make textures";
}

}  // namespace
}  // namespace shelltest
