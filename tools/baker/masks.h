#pragma once
// Hit masks: the alpha of each picture, run-length coded, so the game can answer the pointer
// without decoding the atlas pages (the null platform decodes none).
#include <cairo.h>

#include <string>

#include "surface.h"

namespace baker {

// The alpha of `region` of `s`, row by row, as tokens: a little-endian base-128 number n, then
// for odd n one byte repeated (n >> 1) + 1 times, for even n the next (n >> 1) + 1 bytes as
// they are. engine/assets.cpp reads it back.
std::string encode_alpha(cairo_surface_t* s, const PixelRect& region);

}  // namespace baker
