#pragma once
// Pieces of our painted landscapes: skies, hills, clouds, trees, stars and light.
#include <cstdint>
#include <vector>

#include "draw.h"
#include "surface.h"

namespace baker {

// A rolling ridge from x0 to x1: a base height, bumps from a few sines and the seed.
struct Ridge {
    double base, amp, wavelength;
    uint32_t seed;
    double peak_x = -1, peak_h = 0, peak_w = 80;  // an optional hump at peak_x
    double y(double x) const;
};
// Closes the ridge down to `bottom` as a fillable path.
void ridge_path(cairo_t* cr, const Ridge& r, double x0, double x1, double bottom);
// A hill layer: filled with a vertical gradient, its crest lit by a soft rim light.
void hill_layer(const Canvas& cv, const Ridge& r, double bottom, const Rgba& top, const Rgba& low, const Rgba& rim,
                double rim_width);

// A soft cumulus: puffs along a base line, lit from above.
void cloud(const Canvas& cv, double cx, double cy, double w, double h, const Rgba& lit, const Rgba& shade,
           uint64_t seed);
// Sun rays fanning out from a point, softened, in colour c.
void sun_rays(const Canvas& cv, double cx, double cy, int count, double length, const Rgba& c, double spread,
              uint64_t seed);
// A sky of stars with a few twinkles.
void starfield(cairo_t* cr, double x, double y, double w, double h, int count, uint64_t seed, double fade_to_y);

void conifer(cairo_t* cr, double x, double base, double h, const Rgba& c, const Rgba& lit);
void round_tree(cairo_t* cr, double x, double base, double r, const Rgba& c, const Rgba& lit);
// A fairy-tale castle silhouette standing on `base`, `h` units tall, with lit windows when
// `windows` has any alpha.
void castle_silhouette(cairo_t* cr, double cx, double base, double h, const Rgba& c,
                       const Rgba& windows = {0, 0, 0, 0});
// A winding path on the ground: from the bottom edge (wide) to a far point (narrow). The centre
// swings side to side less and less with distance; edges are offset sideways, as a flat road
// seen in perspective, so it never folds over itself.
struct PathPlan {
    double near_x, near_y, far_x, far_y;
    double near_w, far_w;
    double swing, turns, phase;
};
void winding_path(const Canvas& cv, const PathPlan& p, const Rgba& near_c, const Rgba& far_c, const Rgba& edge);
// Fireflies: small glowing dots with halos.
void fireflies(const Canvas& cv, double x, double y, double w, double h, int count, const Rgba& c, uint64_t seed);
// A grassy mound with flowers, as foreground framing.
void bush(cairo_t* cr, double cx, double base, double w, double h, const Rgba& dark, const Rgba& lit, uint64_t seed,
          bool flowers);

// Tufts of grass and tiny flowers scattered over the ground below a ridge.
void meadow(cairo_t* cr, const Ridge& r, double x0, double x1, double bottom, int count, const Rgba& dark,
            const Rgba& lit, uint64_t seed);
// A small cottage with a lit window, `size` units tall.
void cottage(cairo_t* cr, double x, double base, double size, const Rgba& wall, const Rgba& roof);

}  // namespace baker
