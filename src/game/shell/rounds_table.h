#pragma once
// The twelve rounds: which scene each is played on, in which mode, and whether the cups game
// follows it (else the slot wheel). The one place this is written: the state's rounds table,
// the scenes and the art baker's check of the scene manifests all read it.
#include <array>
#include <string_view>

namespace game {

struct round_row {
    const char* level;          // the scene: "level1".."level6"
    const char* module;         // the play mode
    const char* show_surprise;  // "true": the cups game follows; "false": the slot wheel
};

inline constexpr std::array<round_row, 12> ROUNDS = {{
    {"level1", "normal", "true"},
    {"level2", "silhouette", "false"},
    {"level3", "normal", "true"},
    {"level4", "sameitems", "true"},
    {"level5", "splititems", "true"},
    {"level2", "normal", "true"},
    {"level1", "night", "true"},
    {"level3", "sameitems", "true"},
    {"level6", "normal", "true"},
    {"level4", "splititems", "false"},
    {"level5", "silhouette", "true"},
    {"level6", "night", "true"},
}};

// The round (1 to 12) of the n-th (0 or 1) use of a scene; 0 when there is none.
constexpr unsigned round_of_scene(std::string_view level, unsigned nth) {
    for (unsigned i = 0; i < ROUNDS.size(); ++i)
        if (level == ROUNDS[i].level && nth-- == 0) return i + 1;
    return 0;
}

}  // namespace game
