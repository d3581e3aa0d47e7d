/*
 * Free functions that wrap game_root, so a caller needs only its forward declaration to check
 * settings, start the game and read its state as JSON.
 */
#include "game/root/game.h"

#include "engine/runtime.h"
#include "game/root/game_root.h"

namespace game {

bool check_overrides(const SettingOverrides& overrides, std::string& error) {
    // Stops at the first bad pair, so error concerns that one alone; an empty list passes.
    for (auto& [name, value] : overrides)
        if (!check_setting(name, value, error)) return false;
    return true;
}

std::shared_ptr<game_root> create_game(const SettingOverrides& overrides) {
    auto root = engine::make<game_root>(overrides);
    engine::rt().stage.root().add_child(root);
    // Must follow make: start() hands out weak_from_this() to its key and frame handlers, which is
    // empty until a shared_ptr owns the root.
    root->start();
    return root;
}

engine::Node& root_node(game_root& root) { return root; }

nlohmann::json game_state(const game_root& root) {
    nlohmann::json j = root.state_json();
    j["screen"] = root.screen();
    j["music"] = root.music;
    j["channel"] = root.channel;
    // Each of these stays "" until the title screen fills the sound table.
    for (const char* f :
         {"_sound_button", "_sound_popup_text", "_sound_popup_surprise", "_sound_popup_score", "_sound_level_locked",
          "_sound_level_unlocked", "_sound_star_appears", "_sound_star_appears_2", "_sound_star_appears_3",
          "_sound_star_appears_4", "_sound_star_appears_5", "_sound_money_earned", "_sound_item_found", "_sound_hint",
          "_sound_hint_flashlight", "_sound_wheel"})
        j[f] = root.sound_library(f);
    return j;
}

bool load_failed(const game_root& root) { return root.load_failed(); }

bool wants_quit(const game_root&) { return false; }

}  // namespace game
