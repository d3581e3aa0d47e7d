#pragma once
// 4x5 colour matrices (rows r g b a; the fifth column an offset in 0..255), as taken by
// Assets::filtered.
#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

using ColorMatrix = std::array<float, 20>;

ColorMatrix color_matrix_identity();
// a applied after b.
ColorMatrix color_matrix_concat(const ColorMatrix& a, const ColorMatrix& b);
// Hue rotation in degrees; saturation and contrast are factors (1 keeps the picture, 0 gives
// grey / flat mid-grey); brightness is added as a fraction of full white (-1..1, 0 keeps it).
// Applied in that order: hue, saturation, brightness, contrast.
ColorMatrix color_matrix_adjust(float hue_deg, float saturation, float brightness, float contrast);
// Applies `m` to `pixels` straight RGBA pixels in place, each channel rounded and clamped to a
// byte. The baker turns pictures with it too, so a baked copy matches one made here to the bit.
void apply_color_matrix(uint8_t* rgba, size_t pixels, const float m[20]);

}  // namespace engine
