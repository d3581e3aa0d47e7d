#pragma once
// One coloured ball: its colour, its place on the path and the frame of its 50-frame strip.
// Plain state; the display draws frame `frame` of strip `srcData` at (x, y), turned by
// `rotation`, while `shown` is true.
#include <cstdint>
#include <string>

#include "game/chain/static_vars.h"

namespace game::chain {

class ball {
public:
    static constexpr uint32_t FRAMES = 50;
    static constexpr double RADIUS = 16;

    ball(std::string strip, const staticVars* vars, uint32_t id);

    const uint32_t id;          // names the ball in the game's events
    const std::string srcData;  // strip asset: "red", "blue", ...
    const uint32_t color;       // 0 for an unknown strip
    uint32_t pos = 0;           // path position; 0 until first placed
    uint32_t frame = 0;         // 0 .. 49
    double x = 0, y = 0;        // stage units (shooter units while held by the shooter)
    double rotation = 0;        // degrees
    bool shown = false;         // on the game's display
    bool exploding = false;     // picture hidden, explosion playing

    uint32_t COLOR() const { return color; }
    uint32_t POS() const { return pos; }
    // Moves to entry p: the strip turns one frame forward or back by the direction of the
    // move (not its size), and the ball turns with the path.
    void POS(uint32_t p);
    // Hides the picture for the explosion; leaving the chain is the caller's business.
    void explode();

private:
    const staticVars* vars_;
};

}  // namespace game::chain
