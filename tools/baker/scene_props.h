#pragma once
// Pieces the scene backdrops are built from: wood, shelves, cabinets, books, light beams, dust.
// Light comes from the top-left as in the rest of the game unless a painter says otherwise.
#include <cstdint>
#include <utility>
#include <vector>

#include "draw.h"
#include "surface.h"

namespace baker {

using Pts = std::vector<std::pair<double, double>>;

void poly(cairo_t* cr, const Pts& p);

// Wood grain over the current clip: streaks along the boards and a few knots.
void wood_grain(cairo_t* cr, double x, double y, double w, double h, bool vertical, const Rgba& dark, double alpha,
                uint32_t seed);
// A wall or panel of boards with seams, each board a slightly different shade.
void planks(const Canvas& cv, double x, double y, double w, double h, double board, bool vertical, const Rgba& c,
            uint32_t seed);
// A floor of boards running away to the vanishing point (vx, vy), from y0 (far) down to y1.
void floorboards(const Canvas& cv, double y0, double y1, double vx, double vy, double board_at_bottom,
                 const Rgba& far_c, const Rgba& near_c, uint32_t seed);

// A board seen a little from above: y is the front edge of its top, where objects rest.
// `depth` is how much of its top shows; it casts a soft shadow on the wall below it.
void shelf_board(const Canvas& cv, double x, double y, double w, double depth, double thick, const Rgba& wood);
void shelf_bracket(cairo_t* cr, double x, double y, double size, const Rgba& wood);

// A soft shadow of a rectangle (furniture on a wall or floor).
void soft_rect_shadow(const Canvas& cv, double x, double y, double w, double h, double blur, const Rgba& c);
// A bevelled wooden panel (cabinet sides, drawer fronts).
void wood_panel(const Canvas& cv, double x, double y, double w, double h, const Rgba& wood, double bevel,
                uint32_t seed);
void knob(cairo_t* cr, double x, double y, double r, const Rgba& brass);

// A row of painted book spines standing on y between x0 and x1.
void book_spines(const Canvas& cv, double x0, double x1, double y, double max_h, uint32_t seed);

// Light falling through the air: a soft quad or polygon added on top.
void light_shaft(const Canvas& cv, const Pts& p, const Rgba& near, const Rgba& far, double blur);
// Glinting dust or pollen inside a region.
void motes(const Canvas& cv, const Pts& region, int count, const Rgba& c, uint32_t seed);
// A corner cobweb.
void cobweb(cairo_t* cr, double x, double y, double r, double a0, double a1, const Rgba& c);

// A soft round light painted with "add" (lamps, candles, glowing crystals).
void add_glow(cairo_t* cr, double x, double y, double r, const Rgba& c);

// A cluster of leaves (foliage masses) as soft lit balls.
void foliage(cairo_t* cr, double cx, double cy, double w, double h, const Rgba& dark, const Rgba& lit, uint32_t seed,
             int count);
// Grass blades along a line.
void grass_row(cairo_t* cr, double x0, double x1, double y, double h, const Rgba& dark, const Rgba& lit, uint32_t seed,
               double density = 1);

}  // namespace baker
