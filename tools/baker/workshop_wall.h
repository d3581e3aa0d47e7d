#pragma once
// The wall of the workshop scene and what hangs on it, shared by its painter's far layer.
#include <cstdint>

#include "scene_paint.h"

namespace baker::workshop {

inline const Rgba kBrick = rgb(0xa85c40), kMortar = rgb(0x8a6a58), kLime = rgb(0xf4e2c2);
inline const Rgba kOak = rgb(0xa8703e), kPine = rgb(0xb88a56), kBoard = rgb(0xc89a62);
inline const Rgba kPaint = rgb(0x3e6e64), kBrass = rgb(0xd8a848), kSteel = rgb(0x9aa0a8), kEnamel = rgb(0x2e6a50);
inline const Rgba kSun = rgb(0xffe0a8), kLamp = rgb(0xffc870), kSoot = rgb(0x1e1206);

// Bricks in courses up to `bottom`, then limewash brushed over them in patches.
void brick_wall(const Canvas& cv, double bottom, uint32_t seed);
// The "window" of small panes with the town outside, and its "sill".
void steel_window(const SceneBrush& b);
// Paper pinned or hung on the wall, x,y,w,h its sheet.
void blueprint(const Canvas& cv, double x, double y, double w, double h);
void calendar(const Canvas& cv, double x, double y, double w, double h);
// The "pegboard" in its frame with a peg at each of the "hooks".
void pegboard(const SceneBrush& b);

}  // namespace baker::workshop
