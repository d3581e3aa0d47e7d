#pragma once
// The house style in one place: panels, glossy buttons, shadows and ornaments that every
// screen shares, so all pictures read as one game. Light comes from the top-left.
#include <functional>
#include <vector>

#include "draw.h"
#include "surface.h"

namespace baker {

using PathFn = std::function<void(cairo_t*)>;

// Runs `draw` on a fresh layer, lays a soft shadow of it underneath and composites both.
void with_shadow(const Canvas& cv, const PathFn& draw, double dx, double dy, double blur, const Rgba& shadow);
// A shadow cast inside `path`, as if its edge stood above the surface.
void inner_shadow(const Canvas& cv, const PathFn& path, double dx, double dy, double blur, const Rgba& c);
// A soft glow of colour c around whatever `draw` paints (the drawing itself is not kept).
void glow_of(const Canvas& cv, const PathFn& draw, double blur, const Rgba& c, double strength = 1);

// A blurred ellipse under an object standing on a surface.
void contact_shadow(const Canvas& cv, double cx, double cy, double rx, double ry, double alpha);

// A polished wooden rim: the shape `outer` draws, filled with a three-stop gradient from (0, 0)
// towards `grad_end` over a soft shadow, with grain in the wood's colour and a bevel along the
// top that catches the light. Frames of game tables and boards.
struct WoodRim {
    Stop base[3];
    double grad_end_x, grad_end_y;
    double shadow_dy, shadow_blur;
    Rgba shadow;
    Rgba wood;
    double grain, grain_cell;
    uint32_t grain_seed;
    double bevel_alpha;
};
void wood_rim(const Canvas& cv, const PathFn& outer, double w, double h, double r, const WoodRim& look);

struct GlossColours {
    Rgba top, bottom, rim;
};
// A glossy rounded pill button body filling x,y,w,h (with its rim lip at the bottom).
void glossy_pill(const Canvas& cv, double x, double y, double w, double h, const GlossColours& c);
// The same as a round button.
void glossy_disc(const Canvas& cv, double cx, double cy, double r, const GlossColours& c);

struct PanelColours {
    Rgba border_top, border_bottom, outline, fill_top, fill_bottom, trim;
};
// A parchment panel with a honey border, inner light edge and drop shadow.
void parchment_panel(const Canvas& cv, double x, double y, double w, double h, double radius, const PanelColours& c,
                     uint32_t seed);
// The small crest that crowns our panels: a teal gem set in gold with two leaf curls.
void crest(const Canvas& cv, double cx, double cy, double size, const Rgba& gold, const Rgba& gem);

// Our studio mark: a glowing lantern with a fern frond curling up beside it, size = height.
void fern_lantern_mark(const Canvas& cv, double cx, double cy, double size);

// A row of soft round lights (bokeh) over an area, on its own blurred layer.
void bokeh(const Canvas& cv, double x, double y, double w, double h, int count, const std::vector<Rgba>& colours,
           double rmin, double rmax, uint64_t seed, double blur);
// Darkens the edges of the body.
void vignette(const Canvas& cv, double strength, const Rgba& c);

}  // namespace baker
