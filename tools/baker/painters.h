#pragma once
// Every painter draws one picture (or one frame of a sequence) from its Recipe.
#include <functional>
#include <map>
#include <string>

#include "emoji.h"
#include "manifest.h"
#include "surface.h"

namespace baker {

struct Job {
    const Recipe& recipe;
    const EmojiBook& emoji;
    int frame = 0;  // 0-based frame of a sequence
    const Palette& pal() const { return *recipe.palette; }
    // Animation time of this frame in 0..1; `loop` spreads frames over [0,1) so the last meets the first.
    double t(bool loop = false) const {
        if (recipe.frames <= 1) return 0;
        return loop ? double(frame) / recipe.frames : double(frame) / (recipe.frames - 1);
    }
};

using Painter = std::function<Art(const Job&)>;
using PainterTable = std::map<std::string, Painter>;

// Each file of painters adds its kinds to the table.
void add_shell_painters(PainterTable& t);
void add_widget_painters(PainterTable& t);
void add_character_painters(PainterTable& t);
void add_backdrop_painters(PainterTable& t);
void add_intro_painters(PainterTable& t);
void add_fx_painters(PainterTable& t);
void add_map_painters(PainterTable& t);
void add_hud_painters(PainterTable& t);
void add_reward_painters(PainterTable& t);
void add_bonus_jigsaw_painters(PainterTable& t);
void add_chain_painters(PainterTable& t);
void add_bonus_maze_painters(PainterTable& t);
void add_bonus_memory_painters(PainterTable& t);
void add_end_painters(PainterTable& t);

inline PainterTable all_painters() {
    PainterTable t;
    add_shell_painters(t);
    add_widget_painters(t);
    add_character_painters(t);
    add_backdrop_painters(t);
    add_intro_painters(t);
    add_fx_painters(t);
    add_map_painters(t);
    add_hud_painters(t);
    add_reward_painters(t);
    add_bonus_jigsaw_painters(t);
    add_chain_painters(t);
    add_bonus_maze_painters(t);
    add_bonus_memory_painters(t);
    add_end_painters(t);
    return t;
}

}  // namespace baker
