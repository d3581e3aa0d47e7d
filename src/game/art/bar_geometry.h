#pragma once
// The stage and the HUD bars across it, in stage units. The game lays its bars out by these and
// the baker keeps the scenes' items clear of them, so both sides read the same figures.
// Plain values only: the baker includes this without the engine.

namespace game::art {

inline constexpr float STAGE_W = 874;
inline constexpr float STAGE_H = 576;

// The top HUD covers y 0 .. TOP_BAR_BOTTOM.
inline constexpr float TOP_BAR_BOTTOM = 62;
// The bottom bar covers y BOTTOM_BAR_TOP .. STAGE_H.
inline constexpr float BOTTOM_BAR_TOP = 486;
inline constexpr float BOTTOM_BAR_HEIGHT = STAGE_H - BOTTOM_BAR_TOP;

// Hidden items keep this far from both bars and from the stage's sides.
inline constexpr float ITEM_MARGIN = 8;

}  // namespace game::art
