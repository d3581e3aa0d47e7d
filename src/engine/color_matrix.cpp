/*
 * Builds 4x5 colour matrices and runs them over RGBA bytes. The adjust function makes one matrix
 * each for hue, saturation, brightness and contrast and folds them into a single product through
 * the concat function, so a picture needs one pass for the whole mix.
 */
#include "engine/color_matrix.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

ColorMatrix color_matrix_identity() { return {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}; }

// Both matrices act as if they had a fifth row 0 0 0 0 1, so a's own offset is added in the last
// column only. If b adds 10 and a doubles, the offset comes to 2 * 10 + 0 = 20.
ColorMatrix color_matrix_concat(const ColorMatrix& a, const ColorMatrix& b) {
    ColorMatrix out{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 5; ++c) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += a[size_t(r * 5 + k)] * b[size_t(k * 5 + c)];
            if (c == 4) v += a[size_t(r * 5 + 4)];
            out[size_t(r * 5 + c)] = v;
        }
    }
    return out;
}

ColorMatrix color_matrix_adjust(float hue_deg, float saturation, float brightness, float contrast) {
    // Hue rotation about the grey axis, with the usual luminance weights so greys stay grey.
    const float lr = 0.213f, lg = 0.715f, lb = 0.072f;
    float a = hue_deg * 3.14159265358979323846f / 180.0f;
    float cs = std::cos(a), sn = std::sin(a);
    ColorMatrix hue = {lr + cs * (1 - lr) + sn * -lr,
                       lg + cs * -lg + sn * -lg,
                       lb + cs * -lb + sn * (1 - lb),
                       0,
                       0,
                       lr + cs * -lr + sn * 0.143f,
                       lg + cs * (1 - lg) + sn * 0.140f,
                       lb + cs * -lb + sn * -0.283f,
                       0,
                       0,
                       lr + cs * -lr + sn * -(1 - lr),
                       lg + cs * -lg + sn * lg,
                       lb + cs * (1 - lb) + sn * lb,
                       0,
                       0,
                       0,
                       0,
                       0,
                       1,
                       0};
    // Each row sums to 1, so greys keep their value; at saturation 0 the three colour rows are
    // equal and the result is grey.
    const float sr = (1 - saturation) * 0.3086f, sg = (1 - saturation) * 0.6094f, sb = (1 - saturation) * 0.0820f;
    ColorMatrix sat = {
        sr + saturation, sg, sb, 0, 0, sr, sg + saturation, sb, 0, 0, sr, sg, sb + saturation, 0, 0, 0, 0, 0, 1, 0};
    const float o = brightness * 255.0f;
    ColorMatrix bri = {1, 0, 0, 0, o, 0, 1, 0, 0, o, 0, 0, 1, 0, o, 0, 0, 0, 1, 0};
    // Keeps 128 fixed: at contrast 0.5 the offset is 64, and 0.5 * 128 + 64 is 128 again.
    const float co = 128.0f * (1 - contrast);
    ColorMatrix con = {contrast, 0, 0, 0, co, 0, contrast, 0, 0, co, 0, 0, contrast, 0, co, 0, 0, 0, 1, 0};
    return color_matrix_concat(con, color_matrix_concat(bri, color_matrix_concat(sat, hue)));
}

void apply_color_matrix(uint8_t* rgba, size_t pixels, const float m[20]) {
    // Clamping comes before the half is added, so 255 becomes 255.5 and is cut to 255.
    const auto clamp_byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    // Pictures are mostly runs of one colour (clear margins above all): a pixel like the one
    // before takes its result again.
    uint8_t last_in[4] = {0, 0, 0, 0}, last_out[4] = {0, 0, 0, 0};
    // Without this flag a first pixel of four zero bytes would match the zeroed last_in and miss
    // the matrix's offsets.
    bool have_last = false;
    for (size_t i = 0; i < pixels; ++i) {
        uint8_t* p = rgba + i * 4;
        if (have_last && std::memcmp(p, last_in, 4) == 0) {
            std::memcpy(p, last_out, 4);
            continue;
        }
        std::memcpy(last_in, p, 4);
        float r = p[0], g = p[1], b = p[2], a = p[3];
        for (int row = 0; row < 4; ++row) {
            const float* k = m + row * 5;
            p[row] = clamp_byte(k[0] * r + k[1] * g + k[2] * b + k[3] * a + k[4]);
        }
        std::memcpy(last_out, p, 4);
        have_last = true;
    }
}

}  // namespace engine
