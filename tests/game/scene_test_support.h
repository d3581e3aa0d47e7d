#pragma once
// The scenes under test: the game (on the null platform, see ShellTest) on a copy of the baked assets whose scenes.json is a
// small fixture of our own (pictures that exist, on a plain grid), driven through the root as
// the map would, with a recorder of what the scenes tell the bus.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "automation/node_probe.h"
#include "game/events/bus_listener.h"
#include "game/scenes/flashlight_layer.h"
#include "game/scenes/hidden_object_scene.h"
#include "game/scenes/hidden_object_scene_popup.h"
#include "game/scenes/scene_module.h"
#include "game/ui/effect_clip.h"
#include "game/ui/guide_character.h"
#include "shell_test_support.h"

namespace scenetest {

using nlohmann::json;

// Pictures of the baked shell art standing in for items: soft-edged, opaque in the middle.
inline const char* const ITEM_PICTURES[10] = {"mood_happy",     "mood_proud",   "mood_sad",      "lock_badge",
                                              "mark_completed", "hud_icon_key", "hud_icon_star", "block_hourglass",
                                              "level_stop",     "restart_icon"};
inline const char* const INV_PICTURES[10] = {"hud_icon_money", "hud_icon_rank", "hud_icon_star",  "hud_icon_timer",
                                             "hud_icon_key",   "lock_badge",    "mark_completed", "restart_icon",
                                             "star_on",        "mood_happy"};

inline engine::Vec2 grid_place(unsigned k) { return {100.f + 170.f * float(k % 5), 150.f + 170.f * float(k / 5)}; }

// Both rounds of the six scenes, the modes as the rounds table has them.
inline json fixture_scenes() {
    json doc;
    doc["flashlight"] = {{"dark", "popup_panel_mood"}, {"cursor", "hud_icon_timer"}};
    for (const char* name : {"level1", "level2", "level3", "level4", "level5", "level6"}) {
        const game::scene_rounds& t = *game::scene_table(name);
        json scene = {{"title", std::string("Scene ") + name}, {"backdrop", "bg_title"}, {"night", "intro_scene_1"}};
        for (auto [round, module] :
             {std::pair{t.first_round, t.first_module}, std::pair{t.second_round, t.second_module}}) {
            json items = json::array();
            for (unsigned k = 0; k < 10; ++k) {
                const bool same = std::string(module) == "sameitems";
                engine::Vec2 p = grid_place(k);
                items.push_back({{"label", "thing " + std::to_string(k)},
                                 {"picture", ITEM_PICTURES[k]},
                                 {"inv", INV_PICTURES[same ? k % 5 : k]},
                                 {"x", p.x},
                                 {"y", p.y},
                                 {"w", 60},
                                 {"h", 60}});
            }
            scene["rounds"][std::to_string(round)] = {{"module", module}, {"items", items}};
        }
        doc[name] = scene;
    }
    return doc;
}

// Scene and frame of each round.
inline int frame_of_round(unsigned round) {
    for (int i = 0; i < 6; ++i) {
        const auto& t = *game::scene_table("level" + std::to_string(i + 1));
        if (t.first_round == round || t.second_round == round) return game::game_root::LEVEL1 + i;
    }
    return 0;
}

class SceneTest : public shelltest::ShellTest {
protected:
    std::filesystem::path folder;
    game::bus_listener listener;
    std::vector<game::Event> heard;

    // A folder that holds every baked file but its own scenes.json.
    void SetUp() override {
        game::GlobalDispatcher::getInstance().reset_for_tests();
        static int counter = 0;
        folder = std::filesystem::temp_directory_path() /
                 ("velmora_scene_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (auto& e : std::filesystem::directory_iterator(VELMORA_ASSETS_DIR))
            if (e.path().filename() != game::scene_manifest::FILE_NAME)
                std::filesystem::create_symlink(e.path(), folder / e.path().filename());
        write_manifest(fixture_scenes());
        open_game(folder.string());
    }

    void TearDown() override {
        shelltest::ShellTest::TearDown();
        std::filesystem::remove_all(folder);
    }

    void write_manifest(const json& doc) { std::ofstream(folder / game::scene_manifest::FILE_NAME) << doc.dump(1); }

    // Loader and title: settings, state and the sound table are in place.
    void reach_title(const game::SettingOverrides& overrides = {}) {
        start(overrides);
        run_ms(3000);
        ASSERT_EQ(root->screen(), "splash");
    }

    void record(std::initializer_list<const char*> types) {
        for (const char* t : types)
            game::GlobalDispatcher::getInstance().subscribe(t, listener, std::string("scene_test_") + t,
                                                            [this](const game::Event& e) { heard.push_back(e); });
    }
    size_t count(const std::string& type) const {
        size_t n = 0;
        for (auto& e : heard) n += e.type == type;
        return n;
    }

    // What a level button does: the round, then the scene's screen; the module follows 10 ms later.
    game::hidden_object_scene& enter(unsigned round) {
        root->level_to_play = round;
        root->goto_and_stop(frame_of_round(round));
        run_ms(50);
        return *scene();
    }
    // Back to the map, as after a round; the map's first-visit popups are not wanted here.
    void leave() {
        root->user_name_entered = true;
        root->goto_and_stop(game::game_root::LEVEL_SELECT);
        run_ms(50);
    }
    game::hidden_object_scene* scene() const {
        for (auto& c : root->children())
            if (auto* s = dynamic_cast<game::hidden_object_scene*>(c.get())) return s;
        return nullptr;
    }
    // Into the round, through its intro popup when it has one, until its items answer.
    game::hidden_object_scene& play(unsigned round) {
        auto& s = enter(round);
        run_ms(1100);
        if (s.popup1->scale_x > 0.5f)
            click_node(*s.popup1->btn_continue);
        else if (s.popup2->scale_x > 0.5f)
            click_node(*s.popup2->btn_continue);
        run_ms(1100);
        return s;
    }

    void click_at(engine::Vec2 p) {
        rt->stage.pointer_move(p);
        rt->stage.pointer_down(p);
        rt->stage.pointer_up(p);
        rt->frame({});
    }
    // Where a person would click to reach the node now, as the driver finds it.
    engine::Vec2 point_of(const engine::Node& n) {
        auto p = automation::click_point(rt->stage, n);
        EXPECT_TRUE(p.has_value()) << n.path() << " cannot be clicked";
        return p.value_or(engine::Vec2{-1, -1});
    }
    void click_node(const engine::Node& n) { click_at(point_of(n)); }
    void click_item(game::scene_module& clip, unsigned k) { click_node(*clip.item(k)); }
    void fire_hint(const char* type) { send(game::ScreenEvent::FIRE_HINT, {{"hint_type", type}}); }

    bool in_picture(const game::scene_module& clip, unsigned k) const {
        return clip.item(k) && clip.item(k)->parent() == &clip;
    }
};

// The same on the headless SDL platform, for the tests that look at decoded or drawn pixels.
class ScenePixelTest : public SceneTest {
protected:
    platform::Backend backend() const override { return platform::Backend::Sdl; }
};

}  // namespace scenetest
