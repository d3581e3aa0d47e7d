#pragma once
// 4x5 colour matrices (rows r g b a; the fifth column an offset in 0..255), as taken by
// Assets::filtered.
#include <array>

namespace engine {

using ColorMatrix = std::array<float, 20>;

ColorMatrix color_matrix_identity();
// a applied after b.
ColorMatrix color_matrix_concat(const ColorMatrix& a, const ColorMatrix& b);
// Hue rotation in degrees; saturation and contrast are factors (1 keeps the picture, 0 gives
// grey / flat mid-grey); brightness is added as a fraction of full white (-1..1, 0 keeps it).
// Applied in that order: hue, saturation, brightness, contrast.
ColorMatrix color_matrix_adjust(float hue_deg, float saturation, float brightness, float contrast);

}  // namespace engine
