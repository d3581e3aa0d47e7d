#pragma once
// The pieces of the enchanted wood: bark, boughs, shelf fungi, a fallen log, a stump, standing
// stones, a pond, toadstools and ferns. The light comes from the clearing behind the picture's
// middle, so trunks are told which of their sides faces it.
#include <cstdint>
#include <utility>
#include <vector>

#include "draw.h"
#include "surface.h"

namespace baker {

// Shared by the pieces: the greens of the moss, smooth outlines, and moss itself.
namespace wood {

using Line = std::vector<std::pair<double, double>>;
extern const Rgba kMoss, kMossLit, kMossDark, kRock;

void closed_curve(cairo_t* cr, const Line& pts);
// Moss over a region: patches of velvet cushions; weight(t), t from 0 at y0 to 1 at y1, thins them
// out (null: even).
void moss(cairo_t* cr, double x0, double y0, double x1, double y1, int count, double rmin, double rmax, uint32_t seed,
          double (*weight)(double t));
// One cushion sitting proud of an edge.
void moss_cushion(cairo_t* cr, double x, double y, double r, Rng& rng);
// A weight for moss: thick at the far end (the foot of a trunk), sparse at the start.
double toward_end(double t);

}  // namespace wood

// A trunk rising out of the top of the picture to `base`, roots flaring into the moss.
// lit = +1 when its right side faces the light, -1 for the left.
void wood_trunk(const Canvas& cv, double x, double w, double base, int lit, const Rgba& bark, double haze,
                uint32_t seed);
// A bough whose top edge runs straight from (x0, y0) to (x1, y1): things rest on that line.
void wood_bough(const Canvas& cv, double x0, double y0, double x1, double y1, double thick, uint32_t seed);
// A shelf fungus on a trunk; y is the front edge of its top, where things rest.
void shelf_fungus(const Canvas& cv, double cx, double y, double w, uint32_t seed);
// A hole in a trunk whose lower lip is at lip_y.
void trunk_hollow(const Canvas& cv, double cx, double lip_y, double w, double h);
// A log lying across the ground, its cut end towards the right; things rest on top + 3.
void fallen_log(const Canvas& cv, double x, double top, double w, double h, uint32_t seed);
// A stump whose cut top is an ellipse centred on (cx, top).
void tree_stump(const Canvas& cv, double cx, double top, double w, double h, uint32_t seed);
// A mossy standing stone with a carved spiral, its flattish top tilted by `lean` units.
void standing_stone(const Canvas& cv, double cx, double base, double w, double h, double lean, uint32_t seed);
// The carved spirals again, as light (the night makes them glow).
void stone_rune(cairo_t* cr, double cx, double base, double w, double h, double lean, const Rgba& c, double width);
// A slab laid across two stones; y is its top, where things rest.
void lintel(const Canvas& cv, double x0, double x1, double y, double thick, uint32_t seed);
// A still pond seen from above at a low angle, with reeds along its far rim; `pads` are the lily
// pads as x, y, radius (things may sit on them).
void forest_pond(const Canvas& cv, double cx, double cy, double rx, double ry,
                 const std::vector<std::vector<double>>& pads, uint32_t seed);
// A toadstool; kind 0 is the red one with white spots, kind 1 the pale blue one that glows at night.
void toadstool(const Canvas& cv, double x, double base, double r, int kind, double lean);
// Bluebells: a few arching stems hung with bells among strap leaves.
void bluebells(cairo_t* cr, double x, double base, double size, uint32_t seed);
// A clump of fern fronds fanning from (x, base).
void fern_clump(cairo_t* cr, double x, double base, double size, double spread, const Rgba& dark, const Rgba& lit,
                uint32_t seed);

}  // namespace baker
