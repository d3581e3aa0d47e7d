#pragma once
// Pieces shared by the world map and HUD painters: ribbons, stars, medallions, emoji props.
#include <string>
#include <utility>
#include <vector>

#include "emoji.h"
#include "painters.h"
#include "style.h"

namespace baker {

using Points = std::vector<std::pair<double, double>>;

// A closed smooth outline through the points (Catmull-Rom).
void closed_curve(cairo_t* cr, const Points& pts);
// An organic blob around (cx, cy): radii rx, ry wobbled by a seeded sum of sines.
Points blob(double cx, double cy, double rx, double ry, double wobble, uint64_t seed, int n = 16);

struct RibbonColours {
    Rgba light, mid, dark, trim;
};
// A banner with folded swallow tails and a title in the display face, centred on cx, cy.
void ribbon_label(const Canvas& cv, double cx, double cy, double w, double h, const std::string& text,
                  const RibbonColours& c);

// A plump gold star lit from the top-left.
void shiny_star(cairo_t* cr, double cx, double cy, double r, double angle = 0);

// A Fluent picture standing on the ground with a soft contact shadow under it.
void prop(const Canvas& cv, const EmojiBook& e, const std::string& name, double cx, double bottom, double height,
          double angle = 0, bool mirror = false);

// A medallion rim of gold around a face of radius r; the face fill is left to the caller.
struct MedalColours {
    Rgba rim_light, rim, rim_dark, face_light, face_dark;
};
void medallion(const Canvas& cv, double cx, double cy, double r, double face_r, const MedalColours& c, int studs);

// A white glyph embossed on a button: drawn by `glyph`, with a soft dark shadow under it.
void embossed(const Canvas& cv, const PathFn& glyph, const Rgba& ink);

// A faceted crystal spire standing at (x, base), leaning by `lean` radians.
void crystal(cairo_t* cr, double x, double base, double h, double w, double lean, const Rgba& light, const Rgba& mid,
             const Rgba& dark);

// A windmill, a lighthouse and a gliding gull: landmarks of the islands and the world pages.
void windmill(const Canvas& cv, double x, double base, double size);
void lighthouse(const Canvas& cv, double x, double base, double size);
void gull(cairo_t* cr, double x, double y, double size, double tilt = 0);
// A few crystal spires with their glow, the tallest `size` units high.
void crystal_cluster(const Canvas& cv, double x, double base, double size);

// The painters of the map's buttons and badges (paint_map_buttons.cpp) and of the world
// pages' trails (paint_map_paths.cpp).
void add_map_button_painters(PainterTable& t);
void add_map_path_painters(PainterTable& t);

}  // namespace baker
