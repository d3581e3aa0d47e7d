/*
 * Keeps one ball's place and strip frame, both moved on by POS().
 */
#include "game/chain/ball.h"

#include <utility>

namespace game::chain {

// color reads srcData, not the moved-from strip, so srcData must stay declared before it.
ball::ball(std::string strip, const staticVars* vars, uint32_t id_)
    : id(id_), srcData(std::move(strip)), color(staticVars::color_of(srcData)), vars_(vars) {}

void ball::POS(uint32_t p) {
    // From frame 0 a step back gives (0 + 49) % 50 = 49, never dropping below zero.
    if (p > pos)
        frame = (frame + 1) % FRAMES;
    else if (p < pos)
        frame = (frame + FRAMES - 1) % FRAMES;
    pos = p;
    if (!vars_ || vars_->MapData.empty()) return;
    const path_entry& e = vars_->entry(p);
    x = e.x;
    y = e.y;
    rotation = e.angle - 90;
}

void ball::explode() { exploding = true; }

}  // namespace game::chain
