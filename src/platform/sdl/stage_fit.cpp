// Letterbox arithmetic and area resampling for the SDL backend (see stage_fit.h).
#include "platform/sdl/stage_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::sdl {

// The smaller of the two axis ratios wins, so the stage fits both ways and the spare space is
// split between opposite margins. An 800x600 stage in 1000x600 gets scale 1, size 800x600 and x =
// 100. A size of zero or less returns the default fit, with an empty rectangle and scale 1.
StageFit fit_stage(int out_w, int out_h, int stage_w, int stage_h) {
    StageFit f;
    if (out_w <= 0 || out_h <= 0 || stage_w <= 0 || stage_h <= 0) return f;
    float s = std::min(float(out_w) / float(stage_w), float(out_h) / float(stage_h));
    // Rounding can reach 0 for a very flat or narrow stage, so at least one pixel is kept.
    f.w = std::clamp(int(std::lround(float(stage_w) * s)), 1, out_w);
    f.h = std::clamp(int(std::lround(float(stage_h) * s)), 1, out_h);
    f.x = (out_w - f.w) / 2;
    f.y = (out_h - f.h) / 2;
    f.scale = s;
    return f;
}

engine::Vec2 output_to_stage(const StageFit& fit, float px, float py) {
    if (fit.scale <= 0) return {px, py};
    return {(px - float(fit.x)) / fit.scale, (py - float(fit.y)) / fit.scale};
}

namespace {

// Source pixels one destination pixel covers along an axis, with the share of each.
struct Span {
    // weights[k] belongs to source pixel first + k.
    int first = 0;
    std::vector<double> weights;
};

// Three source pixels onto two give step 1.5: the first span starts at 0 with weights 2/3 and 1/3,
// the second at 1 with 1/3 and 2/3.
std::vector<Span> spans(int src_n, int dst_n) {
    std::vector<Span> out(size_t(std::max(dst_n, 0)));
    double step = double(src_n) / double(dst_n);
    for (int i = 0; i < dst_n; ++i) {
        double a = i * step, b = (i + 1) * step;
        int first = int(std::floor(a));
        // A pixel that starts exactly at b is left out, and the min keeps rounding in b from
        // reading past the source.
        int last = std::min(src_n - 1, int(std::ceil(b)) - 1);
        Span& s = out[size_t(i)];
        s.first = first;
        for (int k = first; k <= last; ++k) {
            double w = std::min(b, double(k + 1)) - std::max(a, double(k));
            s.weights.push_back(w / step);
        }
    }
    return out;
}

}  // namespace

void resample_area(const uint8_t* src, int src_w, int src_h, int src_pitch, engine::Image& dst) {
    if (dst.empty() || src_w <= 0 || src_h <= 0 || !src) return;
    std::vector<Span> xs = spans(src_w, dst.width), ys = spans(src_h, dst.height);
    for (int y = 0; y < dst.height; ++y) {
        const Span& sy = ys[size_t(y)];
        for (int x = 0; x < dst.width; ++x) {
            const Span& sx = xs[size_t(x)];
            double r = 0, g = 0, b = 0, a = 0;
            for (size_t j = 0; j < sy.weights.size(); ++j) {
                const uint8_t* row = src + size_t(sy.first + int(j)) * size_t(src_pitch);
                for (size_t i = 0; i < sx.weights.size(); ++i) {
                    const uint8_t* p = row + size_t(sx.first + int(i)) * 4;
                    double w = sy.weights[j] * sx.weights[i];
                    // Colour counts by its alpha, so transparent pixels don't tint edges: opaque
                    // red averaged equally with transparent black stays 255 red, at alpha 128.
                    double wa = w * p[3];
                    r += wa * p[0];
                    g += wa * p[1];
                    b += wa * p[2];
                    a += wa;
                }
            }
            uint8_t* o = dst.pixel(x, y);
            // Nothing visible was covered, and the divisions below would be by zero.
            if (a <= 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            o[0] = uint8_t(std::clamp(std::floor(r / a + 0.5), 0.0, 255.0));
            o[1] = uint8_t(std::clamp(std::floor(g / a + 0.5), 0.0, 255.0));
            o[2] = uint8_t(std::clamp(std::floor(b / a + 0.5), 0.0, 255.0));
            o[3] = uint8_t(std::clamp(std::floor(a + 0.5), 0.0, 255.0));
        }
    }
}

}  // namespace platform::sdl
