#pragma once
// Letterboxing of the stage in an output of any size, and the area resampling that brings what
// was drawn at that size back to the stage's own pixels. Plain arithmetic, no SDL.
#include <cstdint>

#include "engine/geom.h"
#include "engine/image.h"

namespace platform::sdl {

struct StageFit {
    int x = 0, y = 0, w = 0, h = 0;  // the stage's rectangle in output pixels
    float scale = 1;                 // output pixels per stage unit
};

// The largest centred rectangle with the stage's proportions that fits in out_w x out_h.
StageFit fit_stage(int out_w, int out_h, int stage_w, int stage_h);

// An output pixel position (may lie in a margin) in stage units.
engine::Vec2 output_to_stage(const StageFit& fit, float px, float py);

// Averages straight RGBA pixels (alpha weighted) from src_w x src_h down or up to dst's size.
// Each destination pixel takes the source area it covers, so an exact 2:1 is a 2x2 box.
void resample_area(const uint8_t* src, int src_w, int src_h, int src_pitch, engine::Image& dst);

}  // namespace platform::sdl
