#include "groups.h"

#include <stdexcept>

namespace baker {

namespace {

// A name ending in '*' matches every picture that starts with the rest; the first rule that
// matches wins. A picture two screens share belongs to the more general group (shell).
struct Rule {
    const char* pattern;
    const char* group;
};

const Rule RULES[] = {
    // The loader shows these while everything else loads.
    {"bg_loader", "loader"},
    {"loader_*", "loader"},
    // What the title shows and the screens after it keep: the shell's controls, the pointer, the
    // name popup (the map's first visit) and the orange large button (the slot wheel's too).
    {"icon_mute_*", "shared"},
    {"icon_fullscreen", "shared"},
    {"btn_link_logo", "shared"},
    {"btn_twitter", "shared"},
    {"btn_facebook", "shared"},
    {"custom_cursor_normal", "shared"},
    {"popup_panel_name", "shared"},
    {"input_field", "shared"},
    {"button_large_orange", "shared"},
    // The title's own: released once it is left.
    {"bg_title", "title"},
    {"title_*", "title"},
    {"button_large_*", "title"},
    // The intro clip, shown only when the game is set to have one.
    {"intro_scene_*", "intro"},
    // Used on many screens: buttons, popups, the guide, the HUD, the effects, the torch.
    {"button_medium_green", "shell"},
    {"button_medium_blue", "shell"},
    {"popup_panel_intro", "shell"},
    {"popup_panel_mood", "shell"},
    {"popup_panel_score", "shell"},
    {"popup_panel_final", "shell"},  // the map's final-bonus popup and the world bonus frames
    {"notification_strip", "shell"},
    {"guide_cha*", "shell"},
    {"mood_*", "shell"},
    {"block_*", "shell"},
    {"hud_*", "shell"},
    {"walkthrough_bubble*", "shell"},
    {"fx_unlock*", "map"},  // the map's unlocking pass alone
    {"fx_*", "shell"},
    {"star_on", "shell"},
    {"star_off", "shell"},
    {"share_*", "shell"},
    {"flashlight_dark", "shell"},  // the night rounds of two scenes
    {"cursor_flashlight", "shell"},
    // The world map; each world's backdrop and path are wanted only while that world is shown.
    {"bg_level_select", "map_chart"},  // the overview's, under no world
    {"bg_level_select_world1", "map_world1"},
    {"bg_level_select_world2", "map_world2"},
    {"bg_level_select_world3", "map_world3"},
    {"map_path_world1", "map_world1"},
    {"map_path_world2", "map_world2"},
    {"map_path_world3", "map_world3"},
    {"world_island_*", "map"},
    {"final_gate", "map"},
    {"level_stop", "map"},
    {"lock_badge", "map"},
    {"mark_completed", "map"},
    {"restart_icon", "map"},
    {"bonus_stop_*", "map"},
    {"btn_back_map", "map"},
    // Each scene with its items and inventory pictures.
    {"level1_*", "level1"},
    {"level2_*", "level2"},
    {"level3_*", "level3"},
    {"level4_*", "level4"},
    {"level5_*", "level5"},
    {"level6_*", "level6"},
    // The reward games after a round, apart: a round is followed by one of them.
    {"cups_*", "cups"},
    {"cup", "cups"},
    {"cup_*", "cups"},
    {"bet_*", "cups"},
    {"slot_*", "slot"},
    {"popup_panel_slot", "slot"},
    // The bonus games and the chain.
    {"puzzle_image", "jigsaw"},
    {"jigsaw_*", "jigsaw"},
    {"bg_bonus_memory", "memory"},
    {"memory_*", "memory"},
    {"maze_*", "maze"},
    {"chain_*", "chain"},
    // The final score and the more-games screen.
    {"end_*", "end"},
    {"rank_badge_*", "end"},
    {"next_game_panel", "end"},
    {"button_medium_orange", "end"},
    {"more_games_*", "end"},
};

bool matches(const std::string& pattern, const std::string& name) {
    if (!pattern.empty() && pattern.back() == '*')
        return name.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return name == pattern;
}

}  // namespace

std::string picture_group(const std::string& picture) {
    for (const Rule& r : RULES)
        if (matches(r.pattern, picture)) return r.group;
    throw std::runtime_error("picture \"" + picture + "\" belongs to no page group (tools/baker/groups.cpp)");
}

const std::vector<std::string>& page_group_order() {
    static const std::vector<std::string> order = {
        "loader",     "title",  "shared", "shell",  "map",    "map_chart", "map_world1", "map_world2",
        "map_world3", "level1", "level2", "level3", "level4", "level5",    "level6",     "cups",
        "slot",       "jigsaw", "memory", "maze",   "chain",  "end",       "intro"};
    return order;
}

const std::vector<std::string>& first_page_groups() {
    static const std::vector<std::string> first = {"loader", "title", "shared"};
    return first;
}

}  // namespace baker
