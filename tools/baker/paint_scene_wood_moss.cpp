// The wood's moss.
#include "paint_scene_wood_parts.h"

#include <cmath>

namespace baker::wood {

const Rgba kMoss = rgb(0x5e8a2e), kMossLit = rgb(0xb4d45a), kMossDark = rgb(0x2e4a1a);
const Rgba kRock = rgb(0x8c9286);

void closed_curve(cairo_t* cr, const Line& pts) {
    smooth_curve(cr, pts, true);
    cairo_close_path(cr);
}

// Moss over a region: patches (from noise) of flat cushions in varied greens on a darker bed,
// each flecked with lighter tips so it reads as velvet; denser where `weight` is high.
void moss(cairo_t* cr, double x0, double y0, double x1, double y1, int count, double rmin, double rmax, uint32_t seed,
          double (*weight)(double t)) {
    for (int pass = 0; pass < 2; ++pass) {
        Rng rng(seed);  // the same cushions in both passes
        for (int i = 0; i < count * 5; ++i) {
            const double t = rng.uniform(), x = rng.range(x0, x1), y = y0 + (y1 - y0) * t;
            const double r = rng.range(rmin, rmax) * 0.8, pick = rng.uniform(), shade = rng.range(0.35, 1);
            const double patch = smoothstep(0.38, 0.62, fractal_noise(x / 20, y / 15, seed, 3));
            const bool keep = pick < (weight ? weight(t) : 1) * patch;
            if (pass == 0) {
                if (!keep) continue;
                cairo_arc(cr, x, y + r * 0.3, r * 1.7, 0, 2 * kPi);
                set_colour(cr, kMossDark.alpha(0.3));
                cairo_fill(cr);
                continue;
            }
            double fl[4][3];
            for (auto& f : fl) f[0] = rng.range(0, 2 * kPi), f[1] = rng.range(0, r * 0.8), f[2] = rng.range(0.3, 1);
            if (!keep) continue;
            cairo_arc(cr, x, y, r, 0, 2 * kPi);
            set_colour(cr, kMossDark.mix(kMoss, shade).alpha(0.92));
            cairo_fill(cr);
            for (auto& f : fl) {
                cairo_arc(cr, x + std::cos(f[0]) * f[1], y + std::sin(f[0]) * f[1] - r * 0.15, 0.35 + f[2] * 0.5, 0,
                          2 * kPi);
                set_colour(cr, kMoss.mix(kMossLit, f[2]).alpha(0.8));
                cairo_fill(cr);
            }
        }
    }
}

// A cushion of moss sitting proud of an edge: darker below, its top lit and flecked.
void moss_cushion(cairo_t* cr, double x, double y, double r, Rng& rng) {
    ellipse(cr, x, y, r, r * 0.8);
    set_linear(cr, 0, y - r * 0.8, 0, y + r * 0.8,
               {{0, kMoss.mix(kMossLit, rng.range(0.3, 0.6))}, {1, kMossDark.mix(kMoss, 0.5)}});
    cairo_fill(cr);
    for (int f = 0; f < 3; ++f) {
        cairo_arc(cr, x + rng.range(-r, r) * 0.7, y - rng.range(0.1, 0.7) * r, rng.range(0.35, 0.8), 0, 2 * kPi);
        set_colour(cr, kMossLit.alpha(0.75));
        cairo_fill(cr);
    }
}

double toward_end(double t) { return 0.15 + 0.85 * t * t; }

}  // namespace baker::wood
