// A page is decoded only to become a texture: the map's passes (locked faces, the world's hue) and
// the screen changes (scenes, their silhouettes, the way back) work from what loading kept, and
// never decode a page to derive a picture from it.
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "map_test_support.h"
#include "platform/null/null_platform.h"
#include "scene_test_support.h"

namespace shelltest {
namespace {

TEST_F(MapTest, NoPageIsDecodedAgainAfterTheLoader) {
    reach_map();
    ASSERT_TRUE(rt->assets.loaded());
    ASSERT_TRUE(rt->assets.group_loaded("map"));
    EXPECT_GT(rt->assets.pages_decoded(), 0u);
    EXPECT_EQ(size_t(pf->images_loaded.load()), rt->assets.pages_decoded())
        << "each decode made a texture, the title's cursor included";

    auto play_round = [this](unsigned round) {
        root->level_to_play = round;
        // As a level button does: the scene waits for its pages, which a round left behind took along.
        root->goto_screen("level" + std::to_string(scenetest::frame_of_round(round) - game::game_root::LEVEL1 + 1));
        run_ms(1100);
        for (auto& c : root->children())
            if (auto* s = dynamic_cast<game::hidden_object_scene*>(c.get())) {
                for (auto* popup : {s->popup1.get(), s->popup2.get()})
                    if (popup && popup->scale_x > 0.5f) click_node(*popup->btn_continue);
            }
        run_ms(1100);
        root->user_name_entered = true;
        root->goto_and_stop(game::game_root::LEVEL_SELECT);
        run_ms(1100);
    };
    struct Step {
        std::string what;
        std::function<void()> act;
    };
    std::vector<Step> steps = {
        {"an unlocking pass with locked faces", [this] { revisit(); }},
        {"world 1 chosen, its hue on the map",
         [this] {
             root->world_button(1)->select_world();
             settle();
         }},
        {"world 1 won: world 2 opens",
         [this] {
             complete_rounds(1, 4);
             complete_bonus(1);
             revisit();
             settle();
             root->world_button(2)->select_world();
             settle();
         }},
    };
    for (unsigned r = 1; r <= 12; ++r)
        steps.push_back({"round " + std::to_string(r) + " and back", [=] { play_round(r); }});
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(size_t(pf->images_loaded.load()), rt->assets.pages_decoded()) << s.what;
    }
    EXPECT_FALSE(rt->assets.group_loaded("level2")) << "a scene left for the map releases its pages";
}

// A screen made again makes its pictures again: what the last visit made must go with it, or
// every visit of a round adds its texts, tints and painted art to the run for good.
TEST_F(MapTest, ScreensLeftForTheMapLeaveNoPicturesOrTexturesBehind) {
    reach_map();
    auto& renderer = dynamic_cast<platform::null::NullRenderer&>(pf->renderer());
    auto play_round = [this](unsigned round) {
        root->level_to_play = round;
        // As the map's way in does: the scene comes once its pages are in.
        ASSERT_TRUE(rt->assets.group_ready(game::level_scene_label(round)));
        root->goto_and_stop(scenetest::frame_of_round(round));
        run_ms(1100);
        root->user_name_entered = true;
        root->goto_and_stop(game::game_root::LEVEL_SELECT);
        run_ms(1100);
    };
    // Rounds of each mode and scene; the first pass fills the caches that are meant to stay
    // (one tinted copy per picture), the second must find every count where the first left it.
    const std::vector<unsigned> rounds = {1, 2, 3, 4, 5, 7, 9};
    for (unsigned r : rounds) play_round(r);
    const auto made = rt->assets.made_pictures();
    const size_t textures = renderer.live_textures();
    EXPECT_FALSE(made.empty()) << "the map's texts are run-time pictures";
    for (int pass = 0; pass < 2; ++pass)
        for (unsigned r : rounds) {
            play_round(r);
            const auto now = rt->assets.made_pictures();
            std::multiset<std::string> left(now.begin(), now.end());
            for (const std::string& n : made)
                if (auto it = left.find(n); it != left.end()) left.erase(it);
            std::string more;
            for (const std::string& n : left) more += " " + n;
            EXPECT_EQ(now.size(), made.size()) << "round " << r << ", pass " << pass << ", more than before:" << more;
            EXPECT_EQ(renderer.live_textures(), textures) << "round " << r << ", pass " << pass;
        }
}

}  // namespace
}  // namespace shelltest
