/*
 * Paints scenery from vector shapes: hills, sky, light, plants, buildings and a path. Pieces go
 * over whatever is already on the target, so callers work from back to front. A ridge's height
 * function is the common ground line: the hill fill, its rim light and the meadow's tufts all
 * sample it. Blurred effects are built on a separate layer and then painted back. Scattered
 * details come from a generator seeded afresh in each call, so adding, removing or reordering a
 * random draw changes everything drawn after it in that call.
 */
#include "landscape.h"

#include <algorithm>
#include <cmath>

#include "style.h"

namespace baker {

// The generator is rebuilt from the seed on each call, so the phases, and with them the height at
// a given x, come out the same for every caller. The three weights add up to 1, which keeps the
// wave within amp of base. Screen y grows downwards, so subtracting raises the crest.
double Ridge::y(double x) const {
    Rng rng(seed);
    double p1 = rng.range(0, 6.28), p2 = rng.range(0, 6.28), p3 = rng.range(0, 6.28);
    // The first wave repeats once per wavelength, the others about every 1.34 and 0.56
    // wavelengths, so the sum has no obvious repeat.
    double v = std::sin(x / wavelength * 2 * kPi + p1) * 0.55 + std::sin(x / wavelength * 4.7 + p2) * 0.3 +
               std::sin(x / wavelength * 11.3 + p3) * 0.15;
    double hump = 0;
    // A negative peak_x means no hump. Otherwise it is a bell curve that has dropped to about 37%
    // of peak_h at a distance of peak_w, which must not be zero.
    if (peak_x >= 0) {
        double d = (x - peak_x) / peak_w;
        hump = peak_h * std::exp(-d * d);
    }
    return base - amp * v - hump;
}

// Leaves a closed outline on the context without painting it, so the caller can either fill it or
// clip to it.
void ridge_path(cairo_t* cr, const Ridge& r, double x0, double x1, double bottom) {
    std::vector<std::pair<double, double>> pts;
    // The 0.01 keeps the sample at x1 despite rounding when the span is a multiple of 6: -20 to
    // 820 gives 141 points.
    for (double x = x0; x <= x1 + 0.01; x += 6) pts.push_back({x, r.y(x)});
    cairo_move_to(cr, x0, bottom);
    smooth_curve(cr, pts, false);
    cairo_line_to(cr, x1, bottom);
    cairo_close_path(cr);
}

// The hill runs 20 units past both sides of the canvas, so its ends and the blurred ends of the
// rim stay out of view.
void hill_layer(const Canvas& cv, const Ridge& r, double bottom, const Rgba& top, const Rgba& low, const Rgba& rim,
                double rim_width) {
    cairo_t* cr = cv.cr();
    const double x0 = -20, x1 = cv.w() + 20;
    // The smallest y is the highest crest, so the gradient starts there and the top colour isn't
    // spent on empty sky.
    double ymin = bottom;
    for (double x = x0; x <= x1; x += 10) ymin = std::min(ymin, r.y(x));
    ridge_path(cr, r, x0, x1, bottom);
    set_linear(cr, 0, ymin, 0, bottom, {{0, top}, {1, low}});
    cairo_fill(cr);
    if (rim.a <= 0) return;
    // Rim light: the crest line, blurred a little and kept inside the hill.
    Canvas l = cv.layer();
    std::vector<std::pair<double, double>> pts;
    // Half a line width lower puts the stroke's upper edge on the crest: a 4-unit rim covers 0 to
    // 4 units below it.
    for (double x = x0; x <= x1 + 0.01; x += 6) pts.push_back({x, r.y(x) + rim_width * 0.5});
    smooth_curve(l.cr(), pts, true);
    cairo_set_line_width(l.cr(), rim_width);
    set_colour(l.cr(), rim);
    cairo_stroke(l.cr());
    l.blur(rim_width * 0.35);
    cairo_save(cr);
    // The earlier fill consumed the path, so it is built again, this time as a clip that stops the
    // blur from spilling into the sky.
    ridge_path(cr, r, x0, x1, bottom);
    cairo_clip(cr);
    cv.paint(l);
    cairo_restore(cr);
}

void cloud(const Canvas& cv, double cx, double cy, double w, double h, const Rgba& lit, const Rgba& shade,
           uint64_t seed) {
    Canvas l = cv.layer();
    cairo_t* cr = l.cr();
    Rng rng(seed);
    const int n = 7;
    for (int i = 0; i < n; ++i) {
        double t = (i + 0.5) / n;
        // Each puff sits in the middle of its own seventh of the width, with a jitter of up to 3%
        // of w. Before the size jitter, the middle puff has radius 0.9 h and the outermost ones
        // about 0.47 h.
        double x = cx - w / 2 + w * t + rng.range(-w * 0.03, w * 0.03);
        // Taller puffs in the middle, flat base.
        double r = h * (0.35 + 0.55 * std::sin(t * kPi)) * rng.range(0.8, 1.1);
        // Without a new sub-path, Cairo would draw a line from the last circle to the start of
        // this one.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, cy - r * 0.55, r, 0, 2 * kPi);
    }
    cairo_rectangle(cr, cx - w / 2 + h * 0.2, cy - h * 0.5, w - h * 0.4, h * 0.5);
    set_linear(cr, 0, cy - h * 1.3, 0, cy, {{0, lit}, {0.55, lit.mix(shade, 0.35)}, {1, shade}});
    // Puffs and base form one path, and the winding rule fills their union; even-odd would cut
    // holes where they overlap.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    l.blur(h * 0.06);
    cv.paint(l);
}

void sun_rays(const Canvas& cv, double cx, double cy, int count, double length, const Rgba& c, double spread,
              uint64_t seed) {
    Canvas l = cv.layer();
    cairo_t* cr = l.cr();
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // Angles run from -pi to 0, the upper half of the screen. With 6 rays a slot is 30 degrees
        // and the first ray points between -174 and -156, so ray centres never swap or coincide.
        double a = -kPi + kPi * (i + rng.range(0.2, 0.8)) / count;
        // spread is in radians and measures from the ray's centre line to its edge, before the
        // random factor.
        double half = spread * rng.range(0.5, 1.2);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a - half) * length, cy + std::sin(a - half) * length);
        cairo_line_to(cr, cx + std::cos(a + half) * length, cy + std::sin(a + half) * length);
        cairo_close_path(cr);
        set_radial(cr, cx, cy, 0, length, {{0, c}, {0.6, c.alpha(c.a * 0.4)}, {1, c.alpha(0)}});
        cairo_fill(cr);
    }
    l.blur(3);
    cairo_t* dst = cv.cr();
    cairo_save(dst);
    // Adding brightens what lies behind instead of covering it. The save and restore keep this
    // operator from leaking into later drawing.
    cairo_set_operator(dst, CAIRO_OPERATOR_ADD);
    cv.paint(l);
    cairo_restore(dst);
}

void starfield(cairo_t* cr, double x, double y, double w, double h, int count, uint64_t seed, double fade_to_y) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // Multiplying by a second factor of 0.3 to 1 crowds the stars towards the top of the area.
        double sx = x + rng.range(0, w), sy = y + rng.range(0, h) * rng.range(0.3, 1);
        // Stars keep full strength at y and fade to 15% of it at fade_to_y.
        double fade = 1 - smoothstep(y, fade_to_y, sy) * 0.85;
        // Cubing makes small stars common: a draw of 0.5 gives a radius of about 0.51 in a range
        // of 0.35 to 1.65.
        double r = 0.35 + std::pow(rng.uniform(), 3) * 1.3;
        double a = rng.range(0.35, 1) * fade;
        Rgba c = rng.uniform() < 0.2 ? rgb(0xffe6b8, a) : (rng.uniform() < 0.2 ? rgb(0xc8dcff, a) : rgb(0xffffff, a));
        // The radius passes 1.35 for roughly one star in twelve, and half of those become
        // sparkles. The second draw happens just for these large stars, so moving the limit shifts
        // the random sequence for the stars that follow.
        if (r > 1.35 && rng.uniform() < 0.5) {
            sparkle(cr, sx, sy, r * 4.5, c, 0);
        } else {
            soft_dot(cr, sx, sy, r * 2.6, c.alpha(a * 0.5));
            cairo_arc(cr, sx, sy, r * 0.7, 0, 2 * kPi);
            set_colour(cr, c);
            cairo_fill(cr);
        }
    }
}

// base is the ground line and h the height above it. The trunk reaches 2% of h below the ground
// line, which hides its foot.
void conifer(cairo_t* cr, double x, double base, double h, const Rgba& c, const Rgba& lit) {
    const double w = h * 0.42;
    // Three tiers, each a soft triangle, with a trunk.
    cairo_rectangle(cr, x - w * 0.06, base - h * 0.12, w * 0.12, h * 0.14);
    set_colour(cr, c.darker(0.3));
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        // For h = 100 the tiers start 100, 78 and 56 above the base and end about 23, 16 and 10
        // above it. They are painted from the top down, so each wider tier overlaps the one above.
        double top = base - h + h * 0.22 * i, bottom = base - h * 0.1 - h * 0.18 * (2 - i) * 0.35;
        double ww = w * (0.55 + 0.22 * i);
        cairo_move_to(cr, x, top);
        cairo_curve_to(cr, x + ww * 0.2, top + (bottom - top) * 0.4, x + ww * 0.45, bottom - 2, x + ww * 0.5, bottom);
        cairo_curve_to(cr, x + ww * 0.2, bottom + 2, x - ww * 0.2, bottom + 2, x - ww * 0.5, bottom);
        cairo_curve_to(cr, x - ww * 0.45, bottom - 2, x - ww * 0.2, top + (bottom - top) * 0.4, x, top);
        cairo_close_path(cr);
        set_linear(cr, x - ww * 0.5, top, x + ww * 0.5, bottom, {{0, lit}, {0.5, c}, {1, c.darker(0.15)}});
        cairo_fill(cr);
    }
}

// r is the radius of the main crown ball, and the tree stands 2.55 r tall. The crown's lowest
// point is below the trunk's top, so no gap shows between them.
void round_tree(cairo_t* cr, double x, double base, double r, const Rgba& c, const Rgba& lit) {
    cairo_rectangle(cr, x - r * 0.12, base - r * 0.9, r * 0.24, r * 0.9);
    set_colour(cr, c.darker(0.35));
    cairo_fill(cr);
    double cy = base - r * 1.55;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, cy, r, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x - r * 0.55, cy + r * 0.35, r * 0.65, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + r * 0.55, cy + r * 0.3, r * 0.7, 0, 2 * kPi);
    // All three balls are filled as one shape, with one highlight up and to the left, so no seams
    // appear between them.
    set_radial2(cr, x - r * 0.45, cy - r * 0.5, 0, x, cy, r * 1.5, {{0, lit}, {0.6, c}, {1, c.darker(0.2)}});
    cairo_fill(cr);
}

// Coordinates are in hundredths of h, but h is not the full height: the middle tower's pennant
// reaches 121, so h = 50 gives a tip 60.5 units above the base.
void castle_silhouette(cairo_t* cr, double cx, double base, double h, const Rgba& c, const Rgba& windows) {
    const double u = h / 100;
    // Only adds to the current path. The whole castle is filled once, so a translucent colour
    // doesn't darken where towers and walls overlap.
    auto tower = [&](double x, double w, double top, double roof) {
        cairo_rectangle(cr, cx + (x - w / 2) * u, base - top * u, w * u, top * u);
        cairo_move_to(cr, cx + (x - w / 2 - 2) * u, base - top * u);
        cairo_line_to(cr, cx + x * u, base - (top + roof) * u);
        cairo_line_to(cr, cx + (x + w / 2 + 2) * u, base - top * u);
        cairo_close_path(cr);
        // A pennant on the tip.
        cairo_move_to(cr, cx + x * u, base - (top + roof) * u);
        cairo_line_to(cr, cx + x * u, base - (top + roof + 9) * u);
        cairo_line_to(cr, cx + (x + 7) * u, base - (top + roof + 6.5) * u);
        cairo_line_to(cr, cx + x * u, base - (top + roof + 4) * u);
    };
    cairo_rectangle(cr, cx - 40 * u, base - 38 * u, 80 * u, 38 * u);
    // The battlements start 1 unit inside the wall's top edge, which leaves no seam.
    for (int i = 0; i < 8; ++i) cairo_rectangle(cr, cx + (-40 + i * 10.6) * u, base - 43 * u, 6 * u, 6 * u);
    tower(-42, 14, 55, 22);
    tower(42, 14, 55, 22);
    tower(-17, 16, 68, 26);
    tower(17, 16, 64, 24);
    tower(0, 20, 82, 30);
    set_colour(cr, c);
    cairo_fill(cr);
    if (windows.a <= 0) return;
    // Each pair is an offset from the centre line and a height above the base, in the same
    // hundredths of h.
    const double spots[][2] = {{-20, 22}, {0, 22}, {20, 22}, {0, 60}, {-17, 50}, {17, 48}, {-42, 40}, {42, 40}};
    for (auto& sp : spots) {
        double x = cx + sp[0] * u, y = base - sp[1] * u;
        soft_dot(cr, x, y, 6 * u, windows.alpha(windows.a * 0.5));
        rounded_rect(cr, x - 1.6 * u, y - 2.6 * u, 3.2 * u, 5.2 * u, 1.5 * u);
        set_colour(cr, windows);
        cairo_fill(cr);
    }
}

void winding_path(const Canvas& cv, const PathPlan& p, const Rgba& near_c, const Rgba& far_c, const Rgba& edge) {
    cairo_t* cr = cv.cr();
    std::vector<std::pair<double, double>> left, right, mid;
    const int n = 120;
    for (int i = 0; i <= n; ++i) {
        double d = double(i) / n;                 // 0 near, 1 far
        // Half of the steps already cover 69% of the way: d = 0.5 gives 1 - 0.5^1.7 = 0.69. The
        // sideways swing shrinks with the same depth, so bends flatten out towards the far end.
        double depth = 1 - std::pow(1 - d, 1.7);  // screen rows crowd together with distance
        double y = p.near_y + (p.far_y - p.near_y) * depth;
        double x =
            p.near_x + (p.far_x - p.near_x) * depth + p.swing * (1 - depth) * std::sin(d * p.turns * 2 * kPi + p.phase);
        // Width falls faster than height: at depth 0.69, a path 100 wide near and 10 wide far is
        // about 27 wide.
        double half = (p.far_w + (p.near_w - p.far_w) * std::pow(1 - depth, 1.4)) / 2;
        left.push_back({x - half, y});
        right.push_back({x + half, y});
        mid.push_back({x, y});
    }
    // Goes up the left edge and back down the right to form one ring. It takes the context as an
    // argument because both the verge layer and the canvas need the outline.
    auto outline = [&](cairo_t* c) {
        cairo_move_to(c, left[0].first, left[0].second);
        for (auto& q : left) cairo_line_to(c, q.first, q.second);
        for (size_t i = right.size(); i-- > 0;) cairo_line_to(c, right[i].first, right[i].second);
        cairo_close_path(c);
    };
    // A soft darker verge, then the path itself.
    Canvas verge = cv.layer();
    outline(verge.cr());
    cairo_set_line_width(verge.cr(), 4);
    set_colour(verge.cr(), edge);
    // The path must survive the stroke, because the fill below uses it again. The stroke adds 2
    // units outside each edge before the blur.
    cairo_stroke_preserve(verge.cr());
    cairo_fill(verge.cr());
    verge.blur(2);
    cv.paint(verge);
    outline(cr);
    set_linear(cr, 0, p.near_y, 0, p.far_y, {{0, near_c}, {1, far_c}});
    cairo_fill(cr);
    // A worn lighter strip down the middle and a little shade along the left verge.
    cairo_save(cr);
    outline(cr);
    cairo_clip(cr);
    Canvas strip = cv.layer();
    cairo_t* sc = strip.cr();
    // Stops before the last sample since each slice reaches to sample i + 1. The extra 0.5 in
    // height overlaps neighbouring slices to hide seams, and the strip takes up 36% of the path's
    // width.
    for (int i = 0; i < n; ++i) {
        double k = 1 - double(i) / n;
        double half = (right[size_t(i)].first - left[size_t(i)].first) * 0.18;
        cairo_rectangle(sc, mid[size_t(i)].first - half, mid[size_t(i + 1)].second, half * 2,
                        mid[size_t(i)].second - mid[size_t(i + 1)].second + 0.5);
        set_colour(sc, rgb(0xffffff, 0.3 * k));
        cairo_fill(sc);
    }
    strip.blur(p.near_w * 0.05);
    cv.paint(strip);
    cairo_restore(cr);
}

// c tints just the glow; the small core is a fixed near-white. Both use the same random strength,
// so a dim firefly is dim throughout.
void fireflies(const Canvas& cv, double x, double y, double w, double h, int count, const Rgba& c, uint64_t seed) {
    cairo_t* cr = cv.cr();
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        double fx = x + rng.range(0, w), fy = y + rng.range(0, h), r = rng.range(0.8, 2.0);
        double a = rng.range(0.5, 1);
        soft_dot(cr, fx, fy, r * 7, c.alpha(c.a * a * 0.45));
        cairo_arc(cr, fx, fy, r, 0, 2 * kPi);
        set_colour(cr, rgb(0xfffbe6, a));
        cairo_fill(cr);
    }
}

void bush(cairo_t* cr, double cx, double base, double w, double h, const Rgba& dark, const Rgba& lit, uint64_t seed,
          bool flowers) {
    Rng rng(seed);
    // Three rows of leaf clusters, back (dark) to front (lit), each ball shaded from the top-left.
    for (int row = 0; row < 3; ++row) {
        const double row_h = h * (1 - row * 0.22), row_w = w * (1 - row * 0.12);
        // Narrower rows get fewer balls, but at least four: w = 100 and h = 40 give 7, 6 and 5
        // from back to front.
        const int n = std::max(4, int(row_w / (h * 0.32)));
        const Rgba base_c = dark.mix(lit, row * 0.28), top_c = dark.mix(lit, 0.45 + row * 0.25);
        for (int i = 0; i < n; ++i) {
            double t = (i + rng.range(0.3, 0.7)) / n;
            double x = cx - row_w / 2 + row_w * t;
            double dome = std::sin(t * kPi);
            double r = h * (0.2 + 0.16 * dome) * rng.range(0.85, 1.15);
            // The dome term lifts the middle balls and lowers those at the ends, which rounds the
            // outline.
            double y = base - row_h * (0.25 + 0.6 * dome) + r * 0.4;
            cairo_arc(cr, x, y, r, 0, 2 * kPi);
            set_radial2(cr, x - r * 0.4, y - r * 0.5, 0, x, y, r * 1.05,
                        {{0, top_c}, {0.7, base_c}, {1, base_c.darker(0.12)}});
            cairo_fill(cr);
        }
        if (row == 0) {
            // The back row closes the gap down to the ground; the front rows only add balls.
            cairo_rectangle(cr, cx - row_w / 2 + h * 0.2, base - row_h * 0.3, row_w - h * 0.4, row_h * 0.3 + 2);
            set_colour(cr, base_c);
            cairo_fill(cr);
        }
    }
    // Flowers draw their random numbers after the leaves, so switching them on leaves the foliage
    // unchanged.
    if (!flowers) return;
    const Rgba petals[] = {rgb(0xfff4d8), rgb(0xffb3a0), rgb(0xffd36a), rgb(0xe8b0ff)};
    for (int i = 0; i < int(w / 9); ++i) {
        double x = cx - w / 2 + rng.range(w * 0.1, w * 0.9);
        double t = (x - (cx - w / 2)) / w;
        // Follows the same dome as the leaves at 80% of its height, which keeps blossoms off the
        // outline.
        double top = base - h * (0.25 + 0.6 * std::sin(t * kPi)) * 0.8;
        double y = rng.range(top + 4, base - 3);
        double r = rng.range(1.4, 2.6);
        Rgba p = petals[rng.next() % 4];
        for (int k = 0; k < 5; ++k) {
            // Five petals, 72 degrees apart, are wide enough to overlap, and the centre is painted
            // last to cover where they meet.
            double a = k * 2 * kPi / 5;
            cairo_arc(cr, x + std::cos(a) * r, y + std::sin(a) * r, r * 0.75, 0, 2 * kPi);
            set_colour(cr, p);
            cairo_fill(cr);
        }
        cairo_arc(cr, x, y, r * 0.55, 0, 2 * kPi);
        set_colour(cr, rgb(0xf0a020));
        cairo_fill(cr);
    }
}

void meadow(cairo_t* cr, const Ridge& r, double x0, double x1, double bottom, int count, const Rgba& dark,
            const Rgba& lit, uint64_t seed) {
    Rng rng(seed);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        // Starting 6 units below the crest keeps the far tufts' bases on the hill.
        double x = rng.range(x0, x1), top = r.y(x) + 6;
        // More tufts, and bigger ones, nearer the viewer.
        double k = std::sqrt(rng.uniform());
        double y = top + (bottom - top) * k;
        double size = 2.5 + 6 * k;
        Rgba c = dark.mix(lit, rng.range(0, 1));
        // Three blades fan out from nearby roots, the middle one tallest, and share one stroke.
        for (int b = -1; b <= 1; ++b) {
            cairo_move_to(cr, x + b * size * 0.25, y);
            cairo_curve_to(cr, x + b * size * 0.3, y - size * 0.5, x + b * size * 0.6, y - size * 0.8,
                           x + b * size * 0.9, y - size * (b == 0 ? 1.1 : 0.85));
        }
        cairo_set_line_width(cr, 0.5 + size * 0.12);
        set_colour(cr, c.alpha(0.8));
        cairo_stroke(cr);
        if (rng.uniform() < 0.18) {
            const Rgba petals[] = {rgb(0xfff6e0), rgb(0xffc0b0), rgb(0xffe070), rgb(0xe8c0ff)};
            cairo_arc(cr, x + size * 0.4, y - size * 0.9, 0.6 + size * 0.14, 0, 2 * kPi);
            set_colour(cr, petals[rng.next() % 4]);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// size is the height from ground to roof ridge: at 100 the walls are 110 wide and 55 tall, and the
// eaves stick out 10 on each side.
void cottage(cairo_t* cr, double x, double base, double size, const Rgba& wall, const Rgba& roof) {
    const double w = size * 1.1, wh = size * 0.55;
    cairo_rectangle(cr, x - w / 2, base - wh, w, wh);
    set_linear(cr, x - w / 2, 0, x + w / 2, 0, {{0, wall.lighter(0.2)}, {1, wall.darker(0.15)}});
    cairo_fill(cr);
    cairo_move_to(cr, x - w / 2 - size * 0.1, base - wh);
    cairo_line_to(cr, x, base - size);
    cairo_line_to(cr, x + w / 2 + size * 0.1, base - wh);
    cairo_close_path(cr);
    set_linear(cr, x - w / 2, 0, x + w / 2, 0, {{0, roof.lighter(0.15)}, {1, roof.darker(0.2)}});
    cairo_fill(cr);
    // Painted after the roof and reaching down over its slope, so the chimney has no gap beneath
    // it.
    cairo_rectangle(cr, x + w * 0.18, base - size * 1.02, size * 0.14, size * 0.3);
    set_colour(cr, roof.darker(0.3));
    cairo_fill(cr);
    // The glow goes down before the window pane, so the pane stays crisp on top of it.
    soft_dot(cr, x - w * 0.18, base - wh * 0.55, size * 0.35, rgb(0xffd070, 0.6));
    cairo_rectangle(cr, x - w * 0.26, base - wh * 0.75, size * 0.18, size * 0.2);
    set_colour(cr, rgb(0xffe090));
    cairo_fill(cr);
    cairo_rectangle(cr, x + w * 0.05, base - wh * 0.7, size * 0.2, wh * 0.7);
    set_colour(cr, wall.darker(0.45));
    cairo_fill(cr);
}

}  // namespace baker
