// The trees of the enchanted wood: trunks, a bough, shelf fungi, a hollow, a log and a stump.
#include <algorithm>
#include <cmath>
#include <vector>

#include "paint_scene_wood_parts.h"
#include "scene_props.h"
#include "style.h"

namespace baker {

using namespace wood;

namespace {

// Pieces are painted back to front, mostly as a shadow, a filled silhouette, details clipped to
// that silhouette, then whatever may overlap its edge. Cairo's fill and clip consume the path, so
// the larger shapes keep their outline in a lambda and rebuild it for each use. The trunk and the
// stump share the furrow painter, and the log and the stump share the cut-face painter. Random
// detail comes from generators drawn in a fixed order, with offsets added to the seed for separate
// parts, so an extra draw shifts everything drawn later from the same generator.
const Rgba kHeart = rgb(0xd8b078), kRim = rgb(0xfff0c0);

// Bark furrows down a vertical shape, spreading with the flare of its foot.
void furrows(cairo_t* cr, double x, double w, double top, double base, double flare, const Rgba& bark, int lit,
             uint32_t seed) {
    Rng rng(seed);
    const double cx = x + w / 2;
    // One furrow per 5.5 units of width but at least four: w = 60 gives 10, while w = 15 would
    // give 2 and is raised to 4.
    const int n = std::max(4, int(w / 5.5));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < n; ++i) {
        // Each furrow is jittered inside its own strip, so neighbours stay at least 0.4 of a strip
        // apart. With n = 10 the first lands between -0.48 and -0.42.
        double u = (i + rng.range(0.2, 0.8)) / n - 0.5;  // -0.5..0.5 across
        double wl = rng.range(18, 46), ph = rng.range(0, 6.3), amp = rng.range(0.6, 2.2);
        // Furrows may start above the shape and run past its foot; the caller's clip trims them,
        // so call this with the silhouette clipped.
        double y0 = top + rng.range(-20, 40), y1 = base + 6;
        if (rng.uniform() < 0.3) y1 = rng.range(y0 + 60, base);
        Line pts;
        for (double y = y0; y <= y1; y += 8) {
            // The foot widens by the same formula as the trunk's edge, so change both together.
            // For w = 100, flare = 42 and base = 600 the spread starts at y = 490; at 545 t is 0.5
            // and adds 42 * 0.25 = 10.5 to the half-width.
            double t = smoothstep(base - w * 1.1, base, y);
            double half = w / 2 + flare * t * t;
            pts.push_back({cx + u * 2 * half * 0.96 + amp * std::sin(y / wl + ph), y});
        }
        // On a short shape y0 can fall level with or below y1, leaving no points or a single one,
        // which makes no curve.
        if (pts.size() < 2) continue;
        const double width = rng.range(0.9, 2.4);
        smooth_curve(cr, pts, true);
        cairo_set_line_width(cr, width);
        set_colour(cr, bark.darker(0.6).alpha(rng.range(0.4, 0.75)));
        cairo_stroke(cr);
        // The ridge beside each furrow catches the light on the lit side.
        Line ridge = pts;
        // Half the furrow's width plus one unit puts the highlight just clear of the dark stroke:
        // a furrow 2 wide has its ridge 2 units towards the light.
        for (auto& p : ridge) p.first += lit * (width * 0.5 + 1.0);
        smooth_curve(cr, ridge, true);
        cairo_set_line_width(cr, 0.7);
        set_colour(cr, bark.lighter(0.35).alpha(0.22));
        cairo_stroke(cr);
    }
    // Short cracks between the furrows.
    const int cracks = int(w * (base - top) / 700);
    for (int i = 0; i < cracks; ++i) {
        double y = rng.range(top, base), t = smoothstep(base - w * 1.1, base, y);
        double half = w / 2 + flare * t * t;
        double px = cx + rng.range(-0.9, 0.9) * half, len = rng.range(2, 5);
        cairo_move_to(cr, px - len, y);
        cairo_line_to(cr, px + len, y + rng.range(-1.2, 1.2));
        cairo_set_line_width(cr, rng.range(0.6, 1.2));
        set_colour(cr, bark.darker(0.65).alpha(0.45));
        cairo_stroke(cr);
    }
}

// Concentric growth rings and cracks on a cut face.
void rings(cairo_t* cr, double cx, double cy, double rx, double ry, uint32_t seed) {
    Rng rng(seed);
    ellipse(cr, cx, cy, rx, ry);
    // The gradient is round even on a flattened face. It is sized by the longer radius, so on a
    // stump's cut the front and back edges stay near the pale centre colour and only the ends
    // reach the dark one.
    set_radial(cr, cx, cy, 0, std::max(rx, ry), {{0, kHeart.lighter(0.2)}, {0.7, kHeart}, {1, kHeart.darker(0.25)}});
    cairo_fill(cr);
    // The random step makes between 6 and 12 rings, and stopping below 0.95 keeps them off the
    // rim. Scaling both radii by k keeps the tilt of the face.
    for (double k = 0.12; k < 0.95; k += rng.range(0.07, 0.14)) {
        ellipse(cr, cx + rng.range(-0.6, 0.6), cy, rx * k, ry * k);
        cairo_set_line_width(cr, rng.range(0.5, 1.0));
        set_colour(cr, kHeart.darker(0.45).alpha(rng.range(0.35, 0.7)));
        cairo_stroke(cr);
    }
    for (int i = 0; i < 3; ++i) {
        // r0 and r1 are fractions of the radii, so a crack starts off centre and ends inside the
        // rim; the extra 0.08 radians skews it slightly from a true spoke.
        double a = rng.range(0, 2 * kPi), r0 = rng.range(0.1, 0.3), r1 = rng.range(0.6, 0.95);
        cairo_move_to(cr, cx + std::cos(a) * rx * r0, cy + std::sin(a) * ry * r0);
        cairo_line_to(cr, cx + std::cos(a + 0.08) * rx * r1, cy + std::sin(a + 0.08) * ry * r1);
        cairo_set_line_width(cr, 0.9);
        set_colour(cr, kHeart.darker(0.6).alpha(0.6));
        cairo_stroke(cr);
    }
    ellipse(cr, cx, cy, rx, ry);
    cairo_set_line_width(cr, 2.2);
    set_colour(cr, rgb(0x4a3220));
    cairo_stroke(cr);
}

}  // namespace

void wood_trunk(const Canvas& cv, double x, double w, double base, int lit, const Rgba& bark, double haze,
                uint32_t seed) {
    cairo_t* cr = cv.cr();
    // Starting above y = 0 keeps the rounded top corners of the outline out of the picture.
    const double flare = w * 0.42, top = -12, cx = x + w / 2;
    // x of the left (side -1) or right (side +1) edge at height y. The wobble fades out as the
    // flare grows, so at the base the edge is exactly cx ± (w / 2 + flare): 92 either way for w =
    // 100.
    auto edge = [&](double y, int side) {
        double t = smoothstep(base - w * 1.1, base, y);
        double wob = 1.8 * std::sin(y / 41 + seed * 0.7 + side) + 1.0 * std::sin(y / 15 + side * 2.0);
        return cx + side * (w / 2 + flare * t * t) + wob * (1 - t);
    };
    Line pts;
    // Points must follow the perimeter in order: down the left edge, across the roots, then up the
    // right edge. Out of order, the closed curve would cross itself.
    for (double y = top; y < base - 4; y += 10) pts.push_back({edge(y, -1), y});
    // Roots: fingers reaching out towards the viewer along the foot.
    const double l = edge(base, -1), r = edge(base, 1);
    // The foot points alternate between lower and higher, and smoothing turns the low ones into
    // root tips, the deepest 6 units below base.
    pts.push_back({l - w * 0.12, base + 4});
    pts.push_back({l + (r - l) * 0.2, base - 3});
    pts.push_back({l + (r - l) * 0.38, base + 6});
    pts.push_back({l + (r - l) * 0.58, base - 2});
    pts.push_back({l + (r - l) * 0.78, base + 5});
    pts.push_back({r + w * 0.1, base + 3});
    for (double y = base - 8; y > top; y -= 10) pts.push_back({edge(y, 1), y});
    // The loop above stops short of top, so the corner is added by hand to level it with the left
    // one.
    pts.push_back({edge(top, 1), top});
    auto outline = [&](cairo_t* c) { closed_curve(c, pts); };

    contact_shadow(cv, cx + lit * 6, base + 3, (r - l) * 0.7, 9, 0.45);
    const Rgba shade = bark.darker(0.5), litc = bark.lighter(0.22);
    outline(cr);
    // The two gradients mirror each other, with the highlight at 0.82 or 0.18 of the width, a
    // little in from the lit edge.
    if (lit > 0)
        set_linear(cr, cx - w / 2, 0, cx + w / 2, 0, {{0, shade}, {0.45, bark}, {0.82, litc}, {1, bark.darker(0.1)}});
    else
        set_linear(cr, cx - w / 2, 0, cx + w / 2, 0, {{0, bark.darker(0.1)}, {0.18, litc}, {0.55, bark}, {1, shade}});
    cairo_fill(cr);
    // The save pairs with the restore after the haze. Until then the full-surface paints below
    // reach only the trunk; without the clip they would tint the whole picture.
    cairo_save(cr);
    outline(cr);
    cairo_clip(cr);
    furrows(cr, x, w, top, base, flare, bark, lit, seed);
    // Roundness: the edges turn away into shade.
    set_linear(cr, cx - w / 2 - flare, 0, cx + w / 2 + flare, 0,
               {{0, rgb(0x000000, 0.4)}, {0.22, rgb(0x000000, 0)}, {0.78, rgb(0x000000, 0)}, {1, rgb(0x000000, 0.4)}});
    cairo_paint(cr);
    // Moss climbing from the roots, and a streak of it up the shaded side.
    moss(cr, l - 10, base - w * 0.8, r + 10, base + 4, int(w * 3), 2, 5.5, seed + 3, toward_end);
    // The streak sits on the side away from the light: for w = 100 and lit = +1 it is centred 38
    // left of the middle and 24 wide.
    const double sx = lit > 0 ? cx - w * 0.38 : cx + w * 0.38;
    moss(cr, sx - w * 0.12, base - w * 2.6, sx + w * 0.12, base - w * 0.6, int(w * 0.8), 1.5, 4, seed + 4, nullptr);
    // The darker ground line where the roots go in.
    set_linear(cr, 0, base - 10, 0, base + 6, {{0, rgb(0x10180a, 0)}, {1, rgb(0x10180a, 0.55)}});
    cairo_paint(cr);
    // Haze goes on after bark, moss and ground line so that all of them fade together. It is used
    // as an opacity and again as 1 - haze for the rim, so keep it within 0 to 1.
    if (haze > 0) {
        set_colour(cr, rgb(0xa8c4b4, haze));
        cairo_paint(cr);
    }
    cairo_restore(cr);
    // A rim of the clearing's light along the lit edge.
    Canvas rim = cv.layer();
    Line side;
    // The line runs 1.6 inside the edge and stops half a trunk width above the base, before the
    // roots.
    for (double y = top; y < base - w * 0.5; y += 10) side.push_back({edge(y, lit) - lit * 1.6, y});
    smooth_curve(rim.cr(), side, true);
    cairo_set_line_width(rim.cr(), 2.4);
    set_colour(rim.cr(), kRim.alpha(0.45 * (1 - haze)));
    cairo_stroke(rim.cr());
    rim.blur(1.2);
    // The blur has spread the rim past the edge, so the trunk is clipped again to keep the glow
    // off the background. Adding brightens the bark instead of covering it, and the restore drops
    // both clip and operator.
    cairo_save(cr);
    outline(cr);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cv.paint(rim);
    cairo_restore(cr);
}

void wood_bough(const Canvas& cv, double x0, double y0, double x1, double y1, double thick, uint32_t seed) {
    cairo_t* cr = cv.cr();
    const Rgba bark = rgb(0x6a5240);
    // x1 must be greater than x0: len is a divisor below, and the loops step rightwards.
    const double len = x1 - x0;
    auto top_y = [&](double x) { return y0 + (y1 - y0) * (x - x0) / len; };
    // Thickness tapers to 45% at x1, so a bough 20 thick ends at 9.
    auto th = [&](double x) { return thick * (1 - 0.55 * (x - x0) / len); };
    Line body;
    for (double x = x0; x <= x1; x += 12) body.push_back({x, top_y(x)});
    body.push_back({x1 + thick * 0.3, top_y(x1) + th(x1) * 0.5});
    // The underside is walked back from the tip to close the loop, sagging up to 2 units at
    // mid-length. The 0.1 slack keeps the last point when rounding puts x just under x0.
    for (double x = x1; x >= x0 - 0.1; x -= 12)
        body.push_back({x, top_y(x) + th(x) + 2 * std::sin((x - x0) / len * kPi)});
    auto outline = [&](cairo_t* c) { closed_curve(c, body); };
    // Its shadow falls on nothing close, so only a faint soft one below.
    with_shadow(
        cv,
        [&](cairo_t* c) {
            // Draw on the context passed in, not on cr, since with_shadow chooses the target.
            outline(c);
            set_linear(c, 0, y0, 0, y0 + thick, {{0, bark.lighter(0.3)}, {0.35, bark}, {1, bark.darker(0.5)}});
            cairo_fill(c);
        },
        0, 6, 5, rgb(0x0a1408, 0.35));
    cairo_save(cr);
    outline(cr);
    cairo_clip(cr);
    Rng rng(seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 9; ++i) {
        // A streak keeps one fraction f of the local thickness, so streaks draw together as the
        // bough tapers. It may run past x1, where the clip cuts it.
        double f = rng.range(0.15, 0.95), a = rng.range(x0, x0 + len * 0.5), b = a + rng.range(len * 0.3, len * 0.7);
        cairo_move_to(cr, a, top_y(a) + th(a) * f);
        for (double x = a; x <= b; x += 10) cairo_line_to(cr, x, top_y(x) + th(x) * f + 0.8 * std::sin(x / 9 + i));
        cairo_set_line_width(cr, rng.range(0.6, 1.5));
        set_colour(cr, bark.darker(0.6).alpha(0.5));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // A cushion of moss along the top, thinning towards the tip.
    Rng m(seed + 1);
    for (double x = x0; x < x1 - 10; x += 3.5) {
        double k = 1 - (x - x0) / len;
        // The chance of a cushion falls from 0.95 at the thick end to 0.35 at the tip. These are
        // drawn after the clip is lifted so they can stand above the edge.
        if (m.uniform() > 0.35 + 0.6 * k) continue;
        double r = m.range(1.6, 3.6) * (0.6 + 0.6 * k), y = top_y(x) + m.range(0.5, 2.5);
        moss_cushion(cr, x, y, r, m);
    }
    // Twigs and a few leaves at the tip.
    const double tx = x1 + thick * 0.2, ty = top_y(x1) + th(x1) * 0.4;
    cairo_move_to(cr, tx - 8, ty);
    cairo_curve_to(cr, tx + 10, ty - 4, tx + 22, ty - 14, tx + 34, ty - 26);
    cairo_move_to(cr, tx - 2, ty + 2);
    cairo_curve_to(cr, tx + 14, ty + 6, tx + 26, ty + 4, tx + 40, ty + 10);
    cairo_set_line_width(cr, 2);
    set_colour(cr, bark.darker(0.2));
    cairo_stroke(cr);
    // Each leaf cluster is centred 2 units beyond the end of its twig, hiding the bare tip.
    foliage(cr, tx + 36, ty - 26, 26, 18, rgb(0x2e5a24), rgb(0x8ac050), seed + 5, 7);
    foliage(cr, tx + 42, ty + 10, 22, 14, rgb(0x2e5a24), rgb(0x8ac050), seed + 6, 6);
}

namespace {

// Declared early because shelf_fungus calls it before its definition; both unnamed namespaces in a
// source file are the same one.
void one_shelf(const Canvas& cv, double cx, double y, double w, uint32_t seed);

}  // namespace

void shelf_fungus(const Canvas& cv, double cx, double y, double w, uint32_t seed) {
    // They grow in tiers: a smaller shelf below the one that carries things.
    one_shelf(cv, cx - w * 0.12, y + w * 0.32, w * 0.6, seed + 1);
    // Drawn second so that it overlaps the lower shelf.
    one_shelf(cv, cx, y, w, seed);
}

namespace {

void one_shelf(const Canvas& cv, double cx, double y, double w, uint32_t seed) {
    cairo_t* cr = cv.cr();
    // y is the front edge, so the centre lies half a depth behind it: w = 60 gives a depth of 18,
    // a thickness of 6 and cy = y - 9.
    const double d = w * 0.3, thick = std::max(4.0, w * 0.1), cy = y - d / 2;
    const Rgba top = rgb(0xe2c088), lip = rgb(0x8a5a30);
    contact_shadow(cv, cx + 2, y + thick + 3, w * 0.5, thick * 1.2, 0.5);
    // The lip: the front half of the shelf, given its thickness.
    cairo_new_path(cr);
    // The scale applies only while the arc is added; restoring keeps the path but returns to plain
    // units. The first arc follows the front edge left, the second returns along it one thickness
    // lower, and closing the path joins them into a band.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, w / 2, d / 2);
    cairo_arc(cr, 0, 0, 1, 0, kPi);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy + thick);
    cairo_scale(cr, w / 2 * 0.96, d / 2);
    cairo_arc_negative(cr, 0, 0, 1, kPi, 0);
    cairo_restore(cr);
    cairo_close_path(cr);
    set_linear(cr, 0, cy, 0, y + thick, {{0, lip.lighter(0.2)}, {1, lip.darker(0.45)}});
    cairo_fill(cr);
    // The top: growth bands from the trunk outwards.
    Rng rng(seed);
    for (int i = 0; i < 5; ++i) {
        // Bands shrink through 1, 0.82, 0.64, 0.46 and 0.28, and each is shifted back just enough
        // that all touch at the rear edge. Largest first, or the small ones would be covered.
        double k = 1 - i * 0.18;
        ellipse(cr, cx, cy - d * 0.5 * (1 - k), w / 2 * k, d / 2 * k);
        Rgba c = top.mix(i % 2 ? rgb(0xb07a40) : rgb(0xf0dca8), rng.range(0.25, 0.5));
        set_radial2(cr, cx - w * 0.15, cy - d * 0.4, 0, cx, cy, w / 2 * k, {{0, c.lighter(0.15)}, {1, c.darker(0.08)}});
        cairo_fill(cr);
    }
    // A pale, lit rim at the front.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, w / 2, d / 2);
    cairo_arc(cr, 0, 0, 0.98, 0.1, kPi - 0.1);
    cairo_restore(cr);
    // The width is set after the scale is undone; otherwise the stroke would be stretched
    // sideways.
    cairo_set_line_width(cr, 1.2);
    set_colour(cr, rgb(0xfff2d0, 0.8));
    cairo_stroke(cr);
}

}  // namespace

void trunk_hollow(const Canvas& cv, double cx, double lip_y, double w, double h) {
    cairo_t* cr = cv.cr();
    const double cy = lip_y - h / 2;
    // A swollen rim of bark round the hole.
    with_shadow(
        cv,
        [&](cairo_t* c) {
            ellipse(c, cx, cy, w / 2 + 6, h / 2 + 5);
            set_linear(c, cx - w, cy - h, cx + w, cy + h,
                       {{0, rgb(0x8a705a)}, {0.5, rgb(0x5e4838)}, {1, rgb(0x3a2a1e)}});
            cairo_fill(c);
        },
        1, 2, 3, rgb(0x0a0604, 0.45));
    ellipse(cr, cx, cy, w / 2, h / 2);
    set_radial(cr, cx + w * 0.1, cy + h * 0.15, 0, h * 0.6,
               {{0, rgb(0x0c0704)}, {0.7, rgb(0x1e140c)}, {1, rgb(0x3a2818)}});
    cairo_fill(cr);
    // Its inner wall in shade at the top, the lower lip lit.
    cairo_save(cr);
    ellipse(cr, cx, cy, w / 2, h / 2);
    cairo_clip(cr);
    ellipse(cr, cx, cy - h * 0.1, w / 2, h / 2);
    cairo_set_line_width(cr, 5);
    set_colour(cr, rgb(0x000000, 0.4));
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_save(cr);
    // This ellipse spans lip_y - 9 to lip_y + 1, the same range as its gradient.
    cairo_translate(cr, cx, lip_y - 4);
    cairo_scale(cr, w * 0.46, 5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    set_linear(cr, 0, lip_y - 9, 0, lip_y + 1, {{0, rgb(0x6a5040)}, {1, rgb(0x9a7a5a)}});
    cairo_fill(cr);
    // With no seed parameter, the position supplies one. fabs is needed because converting a
    // negative double to an unsigned type is undefined.
    Rng rng{uint64_t(std::fabs(cx))};
    for (int i = 0; i < 14; ++i) {
        double x = cx + rng.range(-w * 0.5, w * 0.5), y = lip_y + rng.range(-1, 3), r = rng.range(1.5, 3);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        set_colour(cr, kMoss.mix(kMossLit, rng.uniform()));
        cairo_fill(cr);
    }
}

void fallen_log(const Canvas& cv, double x, double top, double w, double h, uint32_t seed) {
    cairo_t* cr = cv.cr();
    const Rgba bark = rgb(0x6e5644);
    const double ex = x + w, cy = top + h / 2, erx = h * 0.3;
    contact_shadow(cv, x + w / 2 + 6, top + h - 1, w * 0.58, 11, 0.55);
    // The broken far end is jagged; the near end shows its cut face.
    Line body = {{x + 10, top + 6},       {x + w * 0.3, top + 1},     {ex, top},
                 {ex, top + h},           {x + w * 0.4, top + h + 1}, {x + 4, top + h - 4},
                 {x + 12, top + h * 0.7}, {x, top + h * 0.55},        {x + 9, top + h * 0.4},
                 {x + 2, top + h * 0.22}};
    auto outline = [&](cairo_t* c) { poly(c, body); };
    outline(cr);
    set_linear(cr, 0, top, 0, top + h,
               {{0, bark.lighter(0.25)}, {0.3, bark.lighter(0.05)}, {0.75, bark.darker(0.35)}, {1, bark.darker(0.6)}});
    cairo_fill(cr);
    cairo_save(cr);
    outline(cr);
    cairo_clip(cr);
    Rng rng(seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < int(h / 3.2); ++i) {
        // f is uniform, and the cosine below pushes it outwards: 0.25 becomes about 0.15 of the
        // height. Ends that overshoot the log are clipped.
        double f = rng.range(0.05, 0.98), a = x + rng.range(-20, w * 0.6), b = a + rng.range(w * 0.25, w * 0.8);
        // Furrows bunch towards the top and bottom where the round log turns away.
        double yy = top + h * (0.5 - 0.5 * std::cos(f * kPi));
        cairo_move_to(cr, a, yy);
        for (double px = a; px <= b; px += 8) cairo_line_to(cr, px, yy + 1.2 * std::sin(px / 17 + i));
        cairo_set_line_width(cr, rng.range(0.8, 2.0));
        set_colour(cr, bark.darker(0.65).alpha(0.55));
        cairo_stroke(cr);
    }
    // The region stops erx short of the end to leave the cut face bare. The weight falls from 1 at
    // the top to 0.2 at the bottom; the lambda must stay captureless to convert to a function
    // pointer.
    moss(cr, x, top - 2, ex - erx, top + h * 0.35, int(w * 1.6), 2.2, 5.5, seed + 2,
         [](double t) { return 1 - t * 0.8; });
    cairo_restore(cr);
    // Moss cushions sitting proud of the top edge, and a few strands hanging off the front.
    Rng m(seed + 3);
    for (double px = x + 14; px < ex - erx - 6; px += m.range(3, 6)) {
        double r = m.range(2.2, 4.6), py = top + m.range(0, 3);
        moss_cushion(cr, px, py, r, m);
    }
    for (int i = 0; i < 7; ++i) {
        // Strands keep 30 units from the far end and 60 from the cut one, so w has to exceed 90
        // for this range to hold.
        double px = x + m.range(30, w - 60), len = m.range(6, 16);
        cairo_move_to(cr, px, top + h * 0.3);
        cairo_curve_to(cr, px + 1, top + h * 0.3 + len * 0.5, px - 1, top + h * 0.3 + len * 0.8, px + 0.5,
                       top + h * 0.3 + len);
        cairo_set_line_width(cr, 1.6);
        set_colour(cr, kMoss.alpha(0.8));
        cairo_stroke(cr);
    }
    // Painted last, because the face is centred on the log's right edge and has to cover it,
    // reaching erx beyond x + w.
    rings(cr, ex, cy, erx, h / 2, seed + 4);
}

void tree_stump(const Canvas& cv, double cx, double top, double w, double h, uint32_t seed) {
    cairo_t* cr = cv.cr();
    const Rgba bark = rgb(0x6a5442);
    const double rx = w / 2, ry = w * 0.15, base = top + h, flare = w * 0.16;
    contact_shadow(cv, cx + 6, base, w * 0.75, 10, 0.5);
    // An open line from the left end of the cut, down round the roots and up to the right end; the
    // outline relies on it finishing at (cx + rx, top).
    Line body = {{cx - rx, top},
                 {cx - rx - 2, top + h * 0.5},
                 {cx - rx - flare, base - 4},
                 {cx - rx - flare - 8, base + 3},
                 {cx - rx * 0.5, base - 1},
                 {cx - rx * 0.1, base + 4},
                 {cx + rx * 0.4, base},
                 {cx + rx + flare + 6, base + 3},
                 {cx + rx + flare, base - 5},
                 {cx + rx + 1, top + h * 0.5},
                 {cx + rx, top}};
    auto outline = [&](cairo_t* c) {
        smooth_curve(c, body, true);
        cairo_save(c);
        cairo_translate(c, cx, top);
        cairo_scale(c, rx, ry);
        // Going from 0 to pi in the negative direction passes over the back of the ellipse, so the
        // whole cut top lies inside the outline.
        cairo_arc_negative(c, 0, 0, 1, 0, kPi);
        cairo_restore(c);
        cairo_close_path(c);
    };
    outline(cr);
    set_linear(cr, cx - rx, 0, cx + rx, 0,
               {{0, bark.lighter(0.25)}, {0.35, bark.lighter(0.05)}, {1, bark.darker(0.5)}});
    cairo_fill(cr);
    cairo_save(cr);
    outline(cr);
    cairo_clip(cr);
    // lit is -1 to agree with the body gradient, which is lightest on the left.
    furrows(cr, cx - rx, w, top - 4, base, flare, bark, -1, seed);
    moss(cr, cx - rx - flare - 8, top + h * 0.35, cx, base + 2, int(w * 1.5), 2, 4.5, seed + 1, toward_end);
    set_linear(cr, 0, base - 10, 0, base + 4, {{0, rgb(0x10180a, 0)}, {1, rgb(0x10180a, 0.5)}});
    cairo_paint(cr);
    cairo_restore(cr);
    // The face is inset by 2 and 1 units to leave room for the bark rim stroked over its edge.
    rings(cr, cx, top, rx - 2, ry - 1, seed + 2);
    // The bark's jagged rim round the cut.
    cairo_save(cr);
    cairo_translate(cr, cx, top);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_line_width(cr, 3);
    set_colour(cr, bark.darker(0.3));
    cairo_stroke(cr);
}

}  // namespace baker
