/*
 * Paints the shared looks of buttons, panels, ornaments and light effects onto a Canvas with
 * cairo. Solid objects go through with_shadow, which runs their painter on a spare layer, blurs
 * that layer's alpha into a shadow on the target and composites the layer over it. Painters work
 * from back to front, so moving a step changes what covers what. A layer shares the geometry of
 * its canvas, so the same stage coordinates fit both.
 */
#include "style.h"

#include <algorithm>
#include <cmath>

namespace baker {

namespace {
const Rgba kShadow = rgb(0x3a1c08);
const Rgba kWhite{1, 1, 1, 1};
}  // namespace

// The drawing is finished on the layer before its shadow is made, so overlapping parts cast one
// shadow instead of darkening one another. The shadow must reach cv before the layer does, or it
// would lie over the drawing.
void with_shadow(const Canvas& cv, const PathFn& draw, double dx, double dy, double blur, const Rgba& shadow) {
    Canvas l = cv.layer();
    draw(l.cr());
    cv.shadow(l, dx, dy, blur, shadow);
    cv.paint(l);
}

// Builds the inverse of the shape, an opaque sheet with a hole, and lets the sheet's blurred
// shadow fall into the hole. A positive dy moves that shadow down, so it shows inside the top
// edge.
void inner_shadow(const Canvas& cv, const PathFn& path, double dx, double dy, double blur, const Rgba& c) {
    Canvas l = cv.layer();
    cairo_t* lc = l.cr();
    cairo_save(lc);
    cairo_identity_matrix(lc);
    // The paint fills the margin too, so a shape touching the body's edge still has solid sheet
    // around it. Black is arbitrary: the shadow's colour comes from c.
    cairo_set_source_rgba(lc, 0, 0, 0, 1);
    cairo_paint(lc);
    cairo_restore(lc);
    cairo_set_operator(lc, CAIRO_OPERATOR_CLEAR);
    path(lc);
    cairo_fill(lc);
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    // cairo_save does not cover the current path, so leftovers from earlier drawing are dropped
    // before they can join the clip.
    cairo_new_path(cr);
    path(cr);
    cairo_clip(cr);
    cv.shadow(l, dx, dy, blur, c);
    cairo_restore(cr);
}

// Strength above 1 is reached by stacking passes, as one pass cannot exceed full alpha. A strength
// of 2.5 gives ceil(2.5) = 3 passes with alpha 1, 1 and 0.5; zero or less gives none.
void glow_of(const Canvas& cv, const PathFn& draw, double blur, const Rgba& c, double strength) {
    Canvas l = cv.layer();
    draw(l.cr());
    for (int i = 0; i < int(std::ceil(strength)); ++i) cv.shadow(l, 0, 0, blur, c.alpha(std::min(1.0, strength - i)));
}

// Draws a unit circle under a scaled matrix, so its gradient stretches into an ellipse that fades
// out at the rim without a blur pass. rx and ry must not be zero: a singular matrix puts the cairo
// context into an error state.
void contact_shadow(const Canvas& cv, double cx, double cy, double rx, double ry, double alpha) {
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    set_radial(cr, 0, 0, 0, 1, {{0, kShadow.alpha(alpha)}, {0.45, kShadow.alpha(alpha * 0.6)}, {1, kShadow.alpha(0)}});
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The rim fills the whole box and a smaller body, raised by the lip, covers it. With h = 40 the
// lip is 4 and the body 32.8 high, which leaves 1.6 of rim at the top and 5.6 at the bottom.
void glossy_pill(const Canvas& cv, double x, double y, double w, double h, const GlossColours& c) {
    const double lip = h * 0.1;
    with_shadow(
        cv,
        [&](cairo_t* cr) {
            // Rim: the whole shape, darker, whose bottom shows as the button's thickness.
            pill(cr, x, y, w, h);
            set_linear(cr, 0, y, 0, y + h, {{0, c.rim.lighter(0.15)}, {0.7, c.rim}, {1, c.rim.darker(0.3)}});
            cairo_fill(cr);
            const double bx = x + 1.6, by = y + 1.6, bw = w - 3.2, bh = h - 3.2 - lip;
            pill(cr, bx, by, bw, bh);
            set_linear(cr, 0, by, 0, by + bh,
                       {{0, c.top.lighter(0.18)}, {0.3, c.top}, {0.75, c.bottom}, {1, c.bottom.darker(0.05)}});
            cairo_fill_preserve(cr);
            cairo_save(cr);
            cairo_clip(cr);
            // Light bouncing up from below, then the bright edge along the top.
            cairo_save(cr);
            cairo_translate(cr, x + w / 2, by + bh);
            cairo_scale(cr, bw * 0.45, bh * 0.45);
            set_radial(cr, 0, 0, 0, 1, {{0, c.top.lighter(0.3).alpha(0.55)}, {1, c.top.alpha(0)}});
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_fill(cr);
            cairo_restore(cr);
            pill(cr, bx, by, bw, bh);
            // The clip hides the outer half of this stroke, so 1.2 of its 2.4 units show, inside
            // the edge.
            cairo_set_line_width(cr, 2.4);
            set_linear(cr, 0, by, 0, by + bh * 0.5, {{0, kWhite.alpha(0.75)}, {1, kWhite.alpha(0)}});
            cairo_stroke(cr);
            cairo_restore(cr);
            // Gloss on the upper half.
            const double gx = x + bh * 0.28, gw = w - bh * 0.56, gy = by + bh * 0.07, gh = bh * 0.44;
            pill(cr, gx, gy, gw, gh);
            set_linear(cr, 0, gy, 0, gy + gh, {{0, kWhite.alpha(0.62)}, {1, kWhite.alpha(0.06)}});
            cairo_fill(cr);
            soft_dot(cr, x + bh * 0.42, by + bh * 0.26, bh * 0.13, kWhite.alpha(0.8));
            // Thin dark outline keeps the shape crisp on any backdrop.
            pill(cr, x + 0.5, y + 0.5, w - 1, h - 1);
            cairo_set_line_width(cr, 1);
            set_colour(cr, c.rim.darker(0.45).alpha(0.55));
            cairo_stroke(cr);
        },
        0, h * 0.07, h * 0.07, kShadow.alpha(0.45));
}

// Layered like glossy_pill, with the body both smaller and higher. For r = 50 the lip is 6, br is
// 45.7 and the centre rises by 3, so the rim shows 1.3 at the top and 7.3 at the bottom.
void glossy_disc(const Canvas& cv, double cx, double cy, double r, const GlossColours& c) {
    const double lip = r * 0.12;
    with_shadow(
        cv,
        [&](cairo_t* cr) {
            cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
            set_linear(cr, 0, cy - r, 0, cy + r, {{0, c.rim.lighter(0.15)}, {0.7, c.rim}, {1, c.rim.darker(0.3)}});
            cairo_fill(cr);
            const double br = r - 1.3 - lip / 2, bcy = cy - lip / 2;
            cairo_arc(cr, cx, bcy, br, 0, 2 * kPi);
            set_linear(cr, 0, bcy - br, 0, bcy + br,
                       {{0, c.top.lighter(0.18)}, {0.3, c.top}, {0.8, c.bottom}, {1, c.bottom.darker(0.05)}});
            cairo_fill(cr);
            cairo_save(cr);
            cairo_arc(cr, cx, bcy, br, 0, 2 * kPi);
            cairo_clip(cr);
            soft_dot(cr, cx, bcy + br, br * 0.9, c.top.lighter(0.3).alpha(0.5));
            cairo_arc(cr, cx, bcy, br, 0, 2 * kPi);
            cairo_set_line_width(cr, 2);
            set_linear(cr, 0, bcy - br, 0, bcy, {{0, kWhite.alpha(0.75)}, {1, kWhite.alpha(0)}});
            cairo_stroke(cr);
            cairo_restore(cr);
            ellipse(cr, cx, bcy - br * 0.45, br * 0.66, br * 0.4);
            set_linear(cr, 0, bcy - br * 0.85, 0, bcy - br * 0.05, {{0, kWhite.alpha(0.6)}, {1, kWhite.alpha(0.04)}});
            cairo_fill(cr);
            cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * kPi);
            cairo_set_line_width(cr, 1);
            set_colour(cr, c.rim.darker(0.45).alpha(0.55));
            cairo_stroke(cr);
        },
        0, r * 0.14, r * 0.14, kShadow.alpha(0.45));
}

// The frame is filled solid and the parchment covers its middle, so no hole has to be cut. The
// radius should be above 5.3 to keep the light lip's corner radius positive, and w and h above 30
// to leave room for the trim box.
void parchment_panel(const Canvas& cv, double x, double y, double w, double h, double radius, const PanelColours& c,
                     uint32_t seed) {
    const double b = 8;
    auto outer = [&](cairo_t* cr) { rounded_rect(cr, x, y, w, h, radius); };
    // Inner corners lose 0.6 of b: a radius of 20 gives 15.2 where a parallel curve would have 12,
    // so the border thickens slightly at the corners.
    auto inner = [&](cairo_t* cr) { rounded_rect(cr, x + b, y + b, w - 2 * b, h - 2 * b, radius - b * 0.6); };
    with_shadow(
        cv,
        [&](cairo_t* cr) {
            outer(cr);
            set_linear(cr, 0, y, 0, y + h,
                       {{0, c.border_top}, {0.5, c.border_top.mix(c.border_bottom, 0.55)}, {1, c.border_bottom}});
            cairo_fill(cr);
            // The border catches light at the top-left.
            cairo_save(cr);
            outer(cr);
            cairo_clip(cr);
            set_radial(cr, x + w * 0.2, y, 0, std::max(w, h) * 0.7, {{0, kWhite.alpha(0.35)}, {1, kWhite.alpha(0)}});
            cairo_paint(cr);
            cairo_restore(cr);
            rounded_rect(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, radius - 0.5);
            cairo_set_line_width(cr, 1.5);
            set_colour(cr, c.outline);
            cairo_stroke(cr);
            // This line covers 1.75 to 3.05 units from the edge, just clear of the outline, which
            // ends at 1.5.
            rounded_rect(cr, x + 2.4, y + 2.4, w - 4.8, h - 4.8, radius - 2);
            cairo_set_line_width(cr, 1.3);
            set_linear(cr, 0, y, 0, y + h * 0.6, {{0, kWhite.alpha(0.7)}, {1, kWhite.alpha(0.05)}});
            cairo_stroke(cr);
        },
        0, 6, 9, kShadow.alpha(0.42));

    // The parchment, grained on its own layer so the border stays clean.
    Canvas paper = cv.layer();
    cairo_t* pc = paper.cr();
    inner(pc);
    set_linear(pc, 0, y + b, 0, y + h - b, {{0, c.fill_top}, {1, c.fill_bottom}});
    cairo_fill(pc);
    cairo_save(pc);
    inner(pc);
    cairo_clip(pc);
    set_radial(pc, x + w * 0.25, y + h * 0.15, 0, std::max(w, h) * 0.75,
               {{0, kWhite.alpha(0.45)}, {0.6, kWhite.alpha(0.1)}, {1, kWhite.alpha(0)}});
    cairo_paint(pc);
    set_radial(pc, x + w / 2, y + h / 2, std::min(w, h) * 0.3, std::max(w, h) * 0.75,
               {{0, c.fill_bottom.alpha(0)}, {1, c.fill_bottom.darker(0.12).alpha(0.5)}});
    cairo_paint(pc);
    cairo_restore(pc);
    apply_grain(paper.surface(), 0.07, 14, seed);
    cv.paint(paper);

    // Has to follow the paper's paint, which would otherwise cover it.
    inner_shadow(cv, inner, 0, 2.2, 2.6, c.outline.alpha(0.45));
    cairo_t* cr = cv.cr();
    // A light lip along the lower inside edge: the parchment sits just below the frame.
    cairo_save(cr);
    rounded_rect(cr, x + b + 0.8, y + b + 0.8, w - 2 * b - 1.6, h - 2 * b - 1.6, radius - b * 0.6 - 0.5);
    cairo_set_line_width(cr, 1.4);
    set_linear(cr, 0, y + h * 0.4, 0, y + h - b, {{0, kWhite.alpha(0)}, {1, kWhite.alpha(0.85)}});
    cairo_stroke(cr);
    // A fine trim line with corner dots, as on printed cards.
    const double t = b + 7;
    rounded_rect(cr, x + t, y + t, w - 2 * t, h - 2 * t, std::max(4.0, radius - t * 0.7));
    cairo_set_line_width(cr, 1.1);
    set_colour(cr, c.trim.alpha(0.45));
    cairo_stroke(cr);
    for (double dx : {x + t + 5, x + w - t - 5})
        for (double dy : {y + t + 5, y + h - t - 5}) {
            cairo_save(cr);
            cairo_translate(cr, dx, dy);
            cairo_rotate(cr, kPi / 4);
            cairo_rectangle(cr, -2, -2, 4, 4);
            // cairo stores path points already transformed, so the diamond stays turned after the
            // matrix is put back.
            cairo_restore(cr);
            set_colour(cr, c.trim.alpha(0.55));
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// Laid out on a grid of 40 units around 0, 0 and scaled by size / 40. Line widths scale along: at
// size 80 the curls' 0.9 stroke becomes 1.8.
void crest(const Canvas& cv, double cx, double cy, double size, const Rgba& gold, const Rgba& gem) {
    const double s = size / 40.0;
    with_shadow(
        cv,
        [&](cairo_t* cr) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, s, s);
            // Leaf curls on both sides.
            for (int side : {-1, 1}) {
                cairo_save(cr);
                // A factor of -1 mirrors the curl to the left; the gradient runs straight down, so
                // both sides are lit alike.
                cairo_scale(cr, side, 1);
                cairo_move_to(cr, 6, 2);
                cairo_curve_to(cr, 12, -6, 20, -6, 21, 1);
                cairo_curve_to(cr, 21.5, 5, 17, 7, 14.5, 4.5);
                cairo_curve_to(cr, 17, 5, 18.5, 2.5, 17, 0.5);
                cairo_curve_to(cr, 14, -2, 10, 1, 8, 6);
                cairo_close_path(cr);
                set_linear(cr, 0, -6, 0, 7, {{0, gold.lighter(0.45)}, {0.5, gold}, {1, gold.darker(0.3)}});
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, 0.9);
                set_colour(cr, gold.darker(0.55));
                cairo_stroke(cr);
                cairo_restore(cr);
            }
            // The setting and its gem.
            ellipse(cr, 0, 0, 10.5, 12.5);
            set_linear(cr, 0, -12.5, 0, 12.5, {{0, gold.lighter(0.5)}, {0.45, gold}, {1, gold.darker(0.35)}});
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 1);
            set_colour(cr, gold.darker(0.55));
            cairo_stroke(cr);
            // Filling uses up the path, so the outline needs it built again. Stroking after the
            // facets keeps them off the edge line.
            auto diamond = [&] {
                cairo_move_to(cr, 0, -9);
                cairo_line_to(cr, 7, 0);
                cairo_line_to(cr, 0, 9);
                cairo_line_to(cr, -7, 0);
                cairo_close_path(cr);
            };
            diamond();
            set_linear(cr, -7, -9, 7, 9, {{0, gem.lighter(0.45)}, {0.5, gem}, {1, gem.darker(0.4)}});
            cairo_fill(cr);
            // Facets: a lit upper-left face and a dark lower-right one.
            cairo_move_to(cr, 0, -9);
            cairo_line_to(cr, -7, 0);
            cairo_line_to(cr, 0, 0);
            cairo_close_path(cr);
            set_colour(cr, kWhite.alpha(0.35));
            cairo_fill(cr);
            cairo_move_to(cr, 7, 0);
            cairo_line_to(cr, 0, 9);
            cairo_line_to(cr, 0, 0);
            cairo_close_path(cr);
            set_colour(cr, gem.darker(0.5).alpha(0.4));
            cairo_fill(cr);
            diamond();
            cairo_set_line_width(cr, 0.8);
            set_colour(cr, gem.darker(0.6));
            cairo_stroke(cr);
            sparkle(cr, -2.5, -4, 4, kWhite.alpha(0.95));
            cairo_restore(cr);
        },
        0, 1.8 * s, 1.6 * s, kShadow.alpha(0.5));
}

namespace {

// One fern frond: a curved stem from (bx,by) with leaflets shrinking to a curled tip.
void fern(cairo_t* cr, double bx, double by, double size, int side, const Rgba& light, const Rgba& dark) {
    // With side = 1 the arc bows to the left. For size 100 and a base at 0, 0 it passes (-32, -52)
    // half way and ends at (-18, -98). The angle comes from the curve's derivative, so leaflets
    // and curl follow the stem.
    auto stem = [&](double t, double& px, double& py, double& ang) {
        // A quadratic arc leaning out and back in at the top.
        double x0 = bx, y0 = by, x1 = bx - side * size * 0.55, y1 = by - size * 0.55, x2 = bx - side * size * 0.18,
               y2 = by - size * 0.98;
        double u = 1 - t;
        px = u * u * x0 + 2 * u * t * x1 + t * t * x2;
        py = u * u * y0 + 2 * u * t * y1 + t * t * y2;
        double dx = 2 * u * (x1 - x0) + 2 * t * (x2 - x1), dy = 2 * u * (y1 - y0) + 2 * t * (y2 - y1);
        ang = std::atan2(dy, dx);
    };
    const int n = 9;
    for (int i = 0; i < n; ++i) {
        // t runs from 0.12 to about 0.83, leaving root and tip bare, while the leaflets shrink
        // from about 0.31 to 0.13 of size.
        double t = 0.12 + 0.8 * i / double(n);
        double px, py, ang;
        stem(t, px, py, ang);
        double len = size * 0.34 * (1 - t * 0.75);
        for (int s : {-1, 1}) {
            // 1.05 radians is about 60 degrees off the stem's direction, so the leaflets lean
            // towards the tip.
            double a = ang + s * 1.05;
            cairo_save(cr);
            cairo_translate(cr, px, py);
            cairo_rotate(cr, a);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, len * 0.3, -len * 0.22, len * 0.8, -len * 0.16, len, 0);
            cairo_curve_to(cr, len * 0.8, len * 0.16, len * 0.3, len * 0.22, 0, 0);
            cairo_close_path(cr);
            set_linear(cr, 0, -len * 0.2, len, len * 0.2, {{0, light}, {1, dark}});
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
    // Stem, ending in a little fiddlehead curl.
    cairo_new_path(cr);
    for (int i = 0; i <= 40; ++i) {
        double px, py, ang;
        stem(i / 40.0, px, py, ang);
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    double px, py, ang;
    stem(1, px, py, ang);
    for (int i = 1; i <= 30; ++i) {
        // The radius shrinks to 0.3 of its start at k = 1 while the angle sweeps 1.6 pi, or 288
        // degrees, so the line winds inward.
        double k = i / 30.0;
        double r = size * 0.07 * (1 - k * 0.7);
        double a = ang - side * (kPi / 2) + side * k * kPi * 1.6;
        double cx = px + std::cos(ang + side * kPi / 2) * size * 0.07 * -1;
        double cy = py + std::sin(ang + side * kPi / 2) * size * 0.07 * -1;
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_set_line_width(cr, size * 0.035);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    set_colour(cr, dark);
    cairo_stroke(cr);
}

}  // namespace

// Laid out on 100 units around cx, cy. At size 100 the ring's top is at cy - 50.6 and the frond's
// root at cy + 46, so the mark is close to size tall.
void fern_lantern_mark(const Canvas& cv, double cx, double cy, double size) {
    const double s = size / 100.0;
    const Rgba brass = rgb(0xb8762a), brass_light = rgb(0xf3c163), brass_dark = rgb(0x6b3d14);
    const Rgba leaf_light = rgb(0x9fdc6a), leaf_dark = rgb(0x2f7d43);
    // Warm light spilling from the lantern.
    cairo_t* cr = cv.cr();
    // Painted straight onto the canvas: inside the layer its wide soft alpha would be counted in
    // the drop shadow.
    soft_dot(cr, cx + 8 * s, cy + 4 * s, 62 * s, rgb(0xffc860, 0.55));
    with_shadow(
        cv,
        [&](cairo_t* c) {
            // The frond comes first so that the lantern stands in front of it. It is drawn before
            // the matrix is scaled, hence the sizes multiplied by s.
            fern(c, cx - 6 * s, cy + 46 * s, 88 * s, 1, leaf_light, leaf_dark);
            cairo_save(c);
            cairo_translate(c, cx + 10 * s, cy);
            cairo_scale(c, s, s);
            // Ring and cap.
            cairo_arc(c, 0, -42, 7, 0, 2 * kPi);
            cairo_set_line_width(c, 3.2);
            set_colour(c, brass_dark);
            cairo_stroke(c);
            cairo_move_to(c, -16, -24);
            cairo_curve_to(c, -14, -34, -6, -37, 0, -37);
            cairo_curve_to(c, 6, -37, 14, -34, 16, -24);
            cairo_close_path(c);
            set_linear(c, -16, -37, 16, -24, {{0, brass_light}, {0.5, brass}, {1, brass_dark}});
            cairo_fill(c);
            rounded_rect(c, -19, -26, 38, 6, 3);
            set_linear(c, 0, -26, 0, -20, {{0, brass_light}, {1, brass}});
            cairo_fill(c);
            // Glass with the flame's light.
            rounded_rect(c, -15, -20, 30, 42, 7);
            set_radial2(c, -2, 4, 0, 0, 2, 24,
                        {{0, rgb(0xfffbe0)}, {0.3, rgb(0xffe28a)}, {0.75, rgb(0xffa93a)}, {1, rgb(0xd9661c)}});
            cairo_fill(c);
            // Flame.
            cairo_move_to(c, 0, -8);
            cairo_curve_to(c, 5, 0, 6, 6, 0, 10);
            cairo_curve_to(c, -6, 6, -5, 0, 0, -8);
            set_linear(c, 0, -8, 0, 10, {{0, rgb(0xffffff)}, {0.5, rgb(0xfff1a8)}, {1, rgb(0xffb540)}});
            cairo_fill(c);
            // Frame bars and the glass's shine.
            for (double bx : {-15.0, 0.0, 15.0}) {
                cairo_move_to(c, bx, -20);
                cairo_line_to(c, bx, 22);
            }
            cairo_set_line_width(c, 2.2);
            set_colour(c, brass_dark.alpha(0.85));
            cairo_stroke(c);
            rounded_rect(c, -11, -16, 5, 26, 2.5);
            set_colour(c, kWhite.alpha(0.35));
            cairo_fill(c);
            rounded_rect(c, -19, 20, 38, 7, 3);
            set_linear(c, 0, 20, 0, 27, {{0, brass_light}, {1, brass_dark}});
            cairo_fill(c);
            cairo_restore(c);
        },
        1.5 * s, 3 * s, 3 * s, kShadow.alpha(0.4));
}

// Blurs the lights together on one layer and adds them to the canvas, so they brighten what is
// there. colours needs at least one entry when count is above zero, since its size is the divisor
// that picks an entry.
void bokeh(const Canvas& cv, double x, double y, double w, double h, int count, const std::vector<Rgba>& colours,
           double rmin, double rmax, uint64_t seed, double blur) {
    Canvas l = cv.layer();
    cairo_t* cr = l.cr();
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // Position, size, colour and strength take their random draws in this order; adding or
        // moving a draw changes the later lights for the same seed.
        double cx = x + rng.range(0, w), cy = y + rng.range(0, h);
        // The power favours small lights: a draw of 0.5 becomes 0.287, so a range of 10 to 50
        // gives 21.5 instead of 30.
        double r = rmin + (rmax - rmin) * std::pow(rng.uniform(), 1.8);
        Rgba c = colours[size_t(rng.next() % colours.size())];
        c = c.alpha(c.a * rng.range(0.45, 1.0));
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        set_radial(cr, cx, cy, 0, r,
                   {{0, c.alpha(c.a * 0.75)}, {0.85, c.alpha(c.a * 0.85)}, {0.95, c}, {1, c.alpha(0)}});
        cairo_fill(cr);
    }
    l.blur(blur);
    cairo_t* dst = cv.cr();
    cairo_save(dst);
    // paint() saves and restores the state but sets no operator, so the ADD chosen here applies
    // inside it.
    cairo_set_operator(dst, CAIRO_OPERATOR_ADD);
    cv.paint(l);
    cairo_restore(dst);
}

// The scaled matrix puts the body's edges at distance 1 and its corners at 1.41. At the middle of
// an edge the gradient offset is (1 - 0.55) / 0.9 = 0.5, which gives 0.45 of strength; the corners
// get about 0.96 of it.
void vignette(const Canvas& cv, double strength, const Rgba& c) {
    cairo_t* cr = cv.cr();
    const double w = cv.w(), h = cv.h();
    cairo_save(cr);
    // The clip keeps the tint off the transparent margin, which cairo_paint would otherwise fill.
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, w / 2, h / 2);
    set_radial(cr, 0, 0, 0.55, 1.45, {{0, c.alpha(0)}, {0.5, c.alpha(strength * 0.45)}, {1, c.alpha(strength)}});
    cairo_paint(cr);
    cairo_restore(cr);
}

// Lays the shadowed base, then grain at 35 percent inside the same outline, then the bevel. The
// bevel is traced from w, h and r, not from outer, so these have to describe the same rounded box
// with its corner at 0, 0.
void wood_rim(const Canvas& cv, const PathFn& outer, double w, double h, double r, const WoodRim& look) {
    with_shadow(
        cv,
        [&](cairo_t* c) {
            outer(c);
            set_linear(c, 0, 0, look.grad_end_x, look.grad_end_y, {look.base[0], look.base[1], look.base[2]});
            cairo_fill(c);
        },
        0, look.shadow_dy, look.shadow_blur, look.shadow);
    cairo_t* cr = cv.cr();
    Canvas wood = cv.layer();
    outer(wood.cr());
    set_colour(wood.cr(), look.wood);
    cairo_fill(wood.cr());
    apply_grain(wood.surface(), look.grain, look.grain_cell, look.grain_seed);
    cairo_save(cr);
    outer(cr);
    cairo_clip(cr);
    cv.paint(wood, 0.35);
    cairo_restore(cr);
    rounded_rect(cr, 1.5, 1.5, w - 3, h - 3, r - 1);
    cairo_set_line_width(cr, 2.2);
    set_linear(cr, 0, 0, 0, h * 0.5, {{0, rgb(0xffd8a0, look.bevel_alpha)}, {1, rgb(0xffd8a0, 0.05)}});
    cairo_stroke(cr);
}

}  // namespace baker
