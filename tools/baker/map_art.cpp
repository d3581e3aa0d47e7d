/*
 * Draws decorative map pieces with cairo: smooth outlines, a titled ribbon, stars, medals,
 * crystals, little buildings and birds. The functions keep no data between calls; position and
 * size come from the caller, and lengths are largely fractions of that size, so a piece scales as
 * a whole. Pieces are painted back to front, so the order of fills and strokes decides what covers
 * what. In cairo a plain fill, stroke or clip consumes the current path, which is why several
 * outlines live in lambdas that are traced again for the next step.
 */
#include "map_art.h"

#include <algorithm>
#include <cmath>

#include "text.h"

namespace baker {

namespace {
const Rgba kWhite{1, 1, 1, 1};
const Rgba kShadow = rgb(0x3a1c08);
}  // namespace

// Adds a smooth closed outline through the points to the path and leaves filling or stroking to
// the caller. Fewer than three points enclose no area, so the path is then left as it was.
void closed_curve(cairo_t* cr, const Points& p) {
    const size_t n = p.size();
    if (n < 3) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].first, p[0].second);
    for (size_t i = 0; i < n; ++i) {
        // Neighbours wrap round the ring, and adding n before subtracting 1 keeps the unsigned
        // index from going below zero: with n = 4 and i = 0, p0 is point 3. The curve runs from p1
        // to p2; p0 and p3 set its direction at the ends.
        auto p0 = p[(i + n - 1) % n], p1 = p[i], p2 = p[(i + 1) % n], p3 = p[(i + 2) % n];
        // A Catmull-Rom segment written as a Bezier: the tangent at p1 is half of p2 - p0, and a
        // third of that gives the 6. For the square (0,0), (6,0), (6,6), (0,6) the first side gets
        // the control points (1,-1) and (5,-1). Neighbouring segments share the tangent, so no
        // corner shows.
        cairo_curve_to(cr, p1.first + (p2.first - p0.first) / 6, p1.second + (p2.second - p0.second) / 6,
                       p2.first - (p3.first - p1.first) / 6, p2.second - (p3.second - p1.second) / 6, p2.first,
                       p2.second);
    }
    cairo_close_path(cr);
}

Points blob(double cx, double cy, double rx, double ry, double wobble, uint64_t seed, int n) {
    Rng rng(seed);
    const double p1 = rng.range(0, 2 * kPi), p2 = rng.range(0, 2 * kPi), p3 = rng.range(0, 2 * kPi);
    Points pts;
    for (int i = 0; i < n; ++i) {
        double a = 2 * kPi * i / n;
        // Whole-number frequencies make the outline meet itself after a full turn. The weights add
        // up to 1.1, so a wobble of 0.1 moves the radius by at most 11 percent, and a wobble from
        // 0 to about 0.9 keeps k positive.
        double k =
            1 + wobble * (0.55 * std::sin(2 * a + p1) + 0.35 * std::sin(3 * a + p2) + 0.2 * std::sin(5 * a + p3));
        pts.push_back({cx + rx * k * std::cos(a), cy + ry * k * std::sin(a)});
    }
    return pts;
}

void ribbon_label(const Canvas& cv, double cx, double cy, double w, double h, const std::string& text,
                  const RibbonColours& c) {
    const double x0 = cx - w / 2, y0 = cy - h / 2;
    const double band_h = h * 0.78, tail_w = h * 0.8, drop = h * 0.22, arch = h * 0.12;
    const double bx0 = x0 + tail_w * 0.62, bx1 = x0 + w - tail_w * 0.62;
    // Traces one long edge of the band from left to right. The ends sit `arch` below y and the
    // middle close to y itself: with h = 40 the ends are 4.8 lower and the middle 0.24 higher.
    auto edge = [&](cairo_t* cr, double y, bool move) {
        if (move)
            cairo_move_to(cr, bx0, y + arch);
        else
            cairo_line_to(cr, bx0, y + arch);
        cairo_curve_to(cr, bx0 + (bx1 - bx0) * 0.33, y - arch * 0.4, bx0 + (bx1 - bx0) * 0.67, y - arch * 0.4, bx1,
                       y + arch);
    };
    auto band = [&](cairo_t* cr) {
        edge(cr, y0, true);
        cairo_line_to(cr, bx1, y0 + band_h + arch);
        cairo_curve_to(cr, bx0 + (bx1 - bx0) * 0.67, y0 + band_h - arch * 0.4, bx0 + (bx1 - bx0) * 0.33,
                       y0 + band_h - arch * 0.4, bx0, y0 + band_h + arch);
        cairo_close_path(cr);
    };
    cairo_t* top = cv.cr();
    TextBox box = text_box(top, kTitleFont, h * 0.56, text);
    double size = h * 0.56;
    // Text width is taken to grow in proportion to font size. With w = 200 and h = 40 the room is
    // 160.32 - 20 = 140.32, so a title 200 wide at size 22.4 shrinks to about 15.7; one that fits
    // keeps its size.
    if (box.width > bx1 - bx0 - h * 0.5) size *= (bx1 - bx0 - h * 0.5) / box.width;
    box = text_box(top, kTitleFont, size, text);
    const double baseline = y0 + band_h / 2 + arch * 0.35 - (box.top + box.bottom) / 2;
    with_shadow(
        cv,
        [&](cairo_t* cr) {
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            for (int side : {-1, 1}) {
                cairo_save(cr);
                if (side > 0) {
                    cairo_translate(cr, 2 * cx, 0);
                    cairo_scale(cr, -1, 1);
                }
                const double ty0 = y0 + drop, ty1 = y0 + drop + band_h, inner = bx0 + h * 0.3;
                cairo_move_to(cr, x0, ty0);
                cairo_line_to(cr, inner, ty0);
                cairo_line_to(cr, inner, ty1);
                cairo_line_to(cr, x0, ty1);
                cairo_line_to(cr, x0 + tail_w * 0.3, (ty0 + ty1) / 2);
                cairo_close_path(cr);
                set_linear(cr, 0, ty0, 0, ty1, {{0, c.mid.darker(0.1)}, {0.5, c.dark}, {1, c.dark.darker(0.25)}});
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, 1);
                set_colour(cr, c.dark.darker(0.5));
                cairo_stroke(cr);
                // The fold where the band turns behind the tail.
                cairo_move_to(cr, bx0, y0 + band_h + arch);
                cairo_line_to(cr, inner, ty1);
                cairo_line_to(cr, inner, y0 + band_h * 0.55);
                cairo_close_path(cr);
                set_colour(cr, c.dark.darker(0.45));
                cairo_fill(cr);
                cairo_restore(cr);
            }
            band(cr);
            set_linear(cr, 0, y0, 0, y0 + band_h + arch, {{0, c.light}, {0.45, c.mid}, {1, c.dark}});
            cairo_fill(cr);
            cairo_save(cr);
            band(cr);
            cairo_clip(cr);
            edge(cr, y0 + 2.6, true);
            edge(cr, y0 + band_h - 2.6, true);
            cairo_set_line_width(cr, 1.3);
            set_colour(cr, c.trim.alpha(0.9));
            cairo_stroke(cr);
            cairo_rectangle(cr, bx0, y0, bx1 - bx0, band_h * 0.45);
            set_linear(cr, 0, y0, 0, y0 + band_h * 0.45, {{0, kWhite.alpha(0.32)}, {1, kWhite.alpha(0)}});
            cairo_fill(cr);
            cairo_restore(cr);
            band(cr);
            cairo_set_line_width(cr, 1.1);
            set_colour(cr, c.dark.darker(0.5));
            cairo_stroke(cr);
            // The title: cream letters with a dark outline, readable on any ribbon colour.
            cairo_new_path(cr);
            text_path(cr, kTitleFont, size, text, cx, baseline);
            // The stroke straddles the letter edge, so once the fill has covered its inner half, 8
            // percent of the size remains as the outline. Stroking after the fill would thin the
            // letters.
            cairo_set_line_width(cr, size * 0.16);
            set_colour(cr, c.dark.darker(0.55));
            cairo_stroke(cr);
            text_path(cr, kTitleFont, size, text, cx, baseline);
            set_linear(cr, 0, baseline + box.top, 0, baseline + box.bottom,
                       {{0, rgb(0xfffdf2)}, {0.55, rgb(0xfff2c8)}, {1, rgb(0xffd98a)}});
            cairo_fill(cr);
        },
        0, h * 0.1, h * 0.12, kShadow.alpha(0.45));
}

void shiny_star(cairo_t* cr, double cx, double cy, double r, double angle) {
    star_path(cr, cx, cy, 5, r, r * 0.5, angle, 0.28);
    set_radial2(cr, cx - r * 0.3, cy - r * 0.35, 0, cx, cy, r * 1.1,
                {{0, rgb(0xfffbe0)}, {0.35, rgb(0xffe070)}, {0.8, rgb(0xf6a81e)}, {1, rgb(0xe08414)}});
    cairo_fill_preserve(cr);
    // The floor keeps the rim visible on small stars: r = 5 would give 0.45 and is drawn at 0.8,
    // while r = 20 gives 1.8.
    cairo_set_line_width(cr, std::max(0.8, r * 0.09));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    set_colour(cr, rgb(0xa4500c));
    cairo_stroke(cr);
    star_path(cr, cx - r * 0.06, cy - r * 0.08, 5, r * 0.62, r * 0.3, angle, 0.3);
    set_linear(cr, cx - r, cy - r, cx + r * 0.3, cy + r * 0.3, {{0, kWhite.alpha(0.65)}, {1, kWhite.alpha(0)}});
    cairo_fill(cr);
}

void prop(const Canvas& cv, const EmojiBook& e, const std::string& name, double cx, double bottom, double height,
          double angle, bool mirror) {
    const double w = e.width_at(name, height);
    contact_shadow(cv, cx + w * 0.04, bottom - height * 0.02, w * 0.5, height * 0.07 + 1.6, 0.45);
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    if (mirror) {
        cairo_translate(cr, 2 * cx, 0);
        cairo_scale(cr, -1, 1);
    }
    // Mirroring reverses the sense of a rotation, so the angle is negated to make the prop lean
    // the same way on the canvas with or without `mirror`.
    e.draw_bottom(cr, name, cx, bottom, height, mirror ? -angle : angle);
    cairo_restore(cr);
}

// Works inwards from the rim disc through studs and seat to the face, the later discs covering the
// middle of the earlier ones. face_r plus 1.2 has to stay below r, or the seat would cover the
// rim.
void medallion(const Canvas& cv, double cx, double cy, double r, double face_r, const MedalColours& c, int studs) {
    with_shadow(
        cv,
        [&](cairo_t* cr) {
            cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
            set_linear(cr, cx - r, cy - r, cx + r * 0.6, cy + r, {{0, c.rim_light}, {0.45, c.rim}, {1, c.rim_dark}});
            cairo_fill(cr);
            // A lit bevel on the upper rim and a darker one below.
            cairo_arc(cr, cx, cy, r - 1.4, 0, 2 * kPi);
            cairo_set_line_width(cr, 1.6);
            set_linear(cr, 0, cy - r, 0, cy + r,
                       {{0, kWhite.alpha(0.85)}, {0.5, kWhite.alpha(0.1)}, {1, kWhite.alpha(0)}});
            cairo_stroke(cr);
            // Studs run along the middle of the rim, with a radius of 17 percent of its width. For
            // r = 30 and face_r = 22 they sit at 26 with a radius of 1.36 and so stay clear of
            // both edges.
            const double groove = face_r + (r - face_r) * 0.5;
            for (int i = 0; i < studs; ++i) {
                double a = -kPi / 2 + 2 * kPi * i / studs, sx = cx + std::cos(a) * groove,
                       sy = cy + std::sin(a) * groove;
                double sr = (r - face_r) * 0.17;
                cairo_arc(cr, sx, sy + 0.4, sr, 0, 2 * kPi);
                set_colour(cr, c.rim_dark.darker(0.3).alpha(0.6));
                cairo_fill(cr);
                cairo_arc(cr, sx, sy, sr, 0, 2 * kPi);
                set_radial2(cr, sx - sr * 0.4, sy - sr * 0.4, 0, sx, sy, sr,
                            {{0, rgb(0xfffbe0)}, {0.5, c.rim_light}, {1, c.rim}});
                cairo_fill(cr);
            }
            // The face sits a step below the rim: a dark seat line, then the face.
            cairo_arc(cr, cx, cy, face_r + 1.2, 0, 2 * kPi);
            set_linear(cr, 0, cy - face_r, 0, cy + face_r, {{0, c.rim_dark.darker(0.35)}, {1, c.rim_light}});
            cairo_fill(cr);
            cairo_arc(cr, cx, cy, face_r, 0, 2 * kPi);
            set_radial2(cr, cx - face_r * 0.35, cy - face_r * 0.45, 0, cx, cy, face_r * 1.05,
                        {{0, c.face_light}, {0.55, c.face_light.mix(c.face_dark, 0.45)}, {1, c.face_dark}});
            cairo_fill(cr);
            cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * kPi);
            cairo_set_line_width(cr, 1);
            set_colour(cr, c.rim_dark.darker(0.5).alpha(0.7));
            cairo_stroke(cr);
        },
        0, r * 0.09, r * 0.11, kShadow.alpha(0.5));
    inner_shadow(
        cv, [&](cairo_t* cr) { cairo_arc(cr, cx, cy, face_r, 0, 2 * kPi); }, 0, face_r * 0.06, face_r * 0.08,
        c.rim_dark.darker(0.4).alpha(0.55));
    cairo_t* cr = cv.cr();
    // Gloss over the upper face.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, face_r, 0, 2 * kPi);
    cairo_clip(cr);
    // The ellipse reaches higher than the face, to cy - 21 against cy - 20 for face_r = 20, so the
    // clip is needed to keep the gloss off the rim.
    ellipse(cr, cx - face_r * 0.08, cy - face_r * 0.55, face_r * 0.82, face_r * 0.5);
    set_linear(cr, 0, cy - face_r * 1.05, 0, cy - face_r * 0.05, {{0, kWhite.alpha(0.38)}, {1, kWhite.alpha(0)}});
    cairo_fill(cr);
    cairo_restore(cr);
}

// `glyph` has to fill or stroke what it traces, as nothing here paints its path afterwards. It
// starts with white as the source and round caps and joins; `ink` colours the shadow alone.
void embossed(const Canvas& cv, const PathFn& glyph, const Rgba& ink) {
    with_shadow(
        cv,
        [&](cairo_t* cr) {
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            set_colour(cr, kWhite);
            glyph(cr);
        },
        0, 1.3, 1.1, ink.alpha(0.75));
}

void crystal(cairo_t* cr, double x, double base, double h, double w, double lean, const Rgba& light, const Rgba& mid,
             const Rgba& dark) {
    cairo_save(cr);
    // Moving before rotating makes the crystal turn about the middle of its foot. From here up is
    // negative y, and a positive lean tips the point to the right.
    cairo_translate(cr, x, base);
    cairo_rotate(cr, lean);
    const double sh = h * 0.72;
    auto outline = [&] {
        cairo_move_to(cr, -w / 2, 0);
        cairo_line_to(cr, -w / 2, -sh);
        cairo_line_to(cr, w * 0.04, -h);
        cairo_line_to(cr, w / 2, -sh * 0.97);
        cairo_line_to(cr, w / 2, 0);
        cairo_curve_to(cr, w * 0.2, w * 0.12, -w * 0.2, w * 0.12, -w / 2, 0);
        cairo_close_path(cr);
    };
    outline();
    set_linear(cr, 0, -h, 0, 0, {{0, mid.lighter(0.25)}, {1, mid.darker(0.15)}});
    cairo_fill(cr);
    // The lit left face and the shaded right face.
    cairo_move_to(cr, -w / 2, 0);
    cairo_line_to(cr, -w / 2, -sh);
    cairo_line_to(cr, w * 0.04, -h);
    cairo_line_to(cr, -w * 0.12, -sh * 1.02);
    cairo_line_to(cr, -w * 0.12, w * 0.08);
    cairo_close_path(cr);
    set_linear(cr, 0, -h, 0, 0, {{0, light.lighter(0.35)}, {0.6, light}, {1, light.mix(mid, 0.5)}});
    cairo_fill(cr);
    // The two faces leave the strip from -0.12w to 0.2w uncovered, where the body gradient shows
    // as the front face. The lit and shaded ones meet at the tip.
    cairo_move_to(cr, w / 2, 0);
    cairo_line_to(cr, w / 2, -sh * 0.97);
    cairo_line_to(cr, w * 0.04, -h);
    cairo_line_to(cr, w * 0.2, -sh * 1.0);
    cairo_line_to(cr, w * 0.2, w * 0.1);
    cairo_close_path(cr);
    set_linear(cr, 0, -h, 0, 0, {{0, dark.lighter(0.1)}, {1, dark.darker(0.2)}});
    cairo_fill(cr);
    // A glint line down the lit edge.
    cairo_move_to(cr, -w * 0.36, -sh * 0.95);
    cairo_line_to(cr, -w * 0.36, -sh * 0.25);
    cairo_set_line_width(cr, std::max(0.8, w * 0.08));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set_linear(cr, 0, -sh, 0, -sh * 0.25, {{0, kWhite.alpha(0.8)}, {1, kWhite.alpha(0)}});
    cairo_stroke(cr);
    outline();
    cairo_set_line_width(cr, std::max(0.7, w * 0.05));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    set_colour(cr, dark.darker(0.45).alpha(0.8));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void windmill(const Canvas& cv, double x, double base, double s) {
    cairo_t* cr = cv.cr();
    contact_shadow(cv, x + 2, base, s * 0.28, s * 0.06, 0.45);
    const double tw = s * 0.34, tt = s * 0.2, th = s * 0.62;
    cairo_move_to(cr, x - tw / 2, base);
    cairo_line_to(cr, x - tt / 2, base - th);
    cairo_line_to(cr, x + tt / 2, base - th);
    cairo_line_to(cr, x + tw / 2, base);
    cairo_close_path(cr);
    set_linear(cr, x - tw / 2, 0, x + tw / 2, 0, {{0, rgb(0xfffaf0)}, {0.55, rgb(0xf2e2c8)}, {1, rgb(0xc8a888)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8);
    set_colour(cr, rgb(0x6a4022, 0.7));
    cairo_stroke(cr);
    // Cap, door and a lit window.
    cairo_move_to(cr, x - tt / 2 - s * 0.05, base - th);
    cairo_curve_to(cr, x - tt / 2, base - th - s * 0.16, x + tt / 2, base - th - s * 0.16, x + tt / 2 + s * 0.05,
                   base - th);
    cairo_close_path(cr);
    set_linear(cr, x - tt, 0, x + tt, 0, {{0, rgb(0xe87a4a)}, {1, rgb(0x9a3a1e)}});
    cairo_fill_preserve(cr);
    set_colour(cr, rgb(0x5a2410, 0.7));
    cairo_stroke(cr);
    rounded_rect(cr, x - s * 0.05, base - s * 0.16, s * 0.1, s * 0.16, s * 0.05);
    set_colour(cr, rgb(0x7a4a22));
    cairo_fill(cr);
    cairo_arc(cr, x, base - th * 0.58, s * 0.035, 0, 2 * kPi);
    set_colour(cr, rgb(0xffd880));
    cairo_fill(cr);
    // Four lattice sails around the hub.
    const double hx = x, hy = base - th - s * 0.03, len = s * 0.5, bw = s * 0.12;
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, hx, hy);
        cairo_rotate(cr, 0.35 + i * kPi / 2);
        // Drawn along +x and turned by the rotation. The cloth begins clear of the hub and lies
        // mostly on one side of the arm, from -0.1 to 0.9 of its width.
        cairo_rectangle(cr, s * 0.06, -bw * 0.1, len - s * 0.06, bw);
        set_linear(cr, 0, 0, len, 0, {{0, rgb(0xfff4dc, 0.95)}, {1, rgb(0xf0dcb8, 0.95)}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.7);
        set_colour(cr, rgb(0x7a4a22));
        cairo_stroke(cr);
        // Crossbars fall at 0.3, 0.52, 0.74 and 0.96 of the length; the next step, 1.18, ends the
        // loop. They share one path with the arm below and are stroked together with it.
        for (double k = 0.3; k < 1; k += 0.22) {
            cairo_move_to(cr, len * k, -bw * 0.1);
            cairo_line_to(cr, len * k, bw * 0.9);
        }
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, len, 0);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_arc(cr, hx, hy, s * 0.045, 0, 2 * kPi);
    set_colour(cr, rgb(0x6a3a1a));
    cairo_fill(cr);
}

void lighthouse(const Canvas& cv, double x, double base, double s) {
    cairo_t* cr = cv.cr();
    const double bw = s * 0.26, tw = s * 0.17, th = s * 0.66, lamp_y = base - th - s * 0.1;
    // Beams of light to both sides, soft and faint.
    {
        // The beams get a layer of their own so the blur softens them without touching what is
        // already on the canvas. They are painted before the lantern room, which then hides where
        // they start.
        Canvas l = cv.layer();
        cairo_t* lc = l.cr();
        for (int side : {-1, 1}) {
            cairo_move_to(lc, x, lamp_y);
            cairo_line_to(lc, x + side * s * 0.95, lamp_y - s * 0.2);
            cairo_line_to(lc, x + side * s * 0.95, lamp_y + s * 0.1);
            cairo_close_path(lc);
            set_linear(lc, x, 0, x + side * s * 0.95, 0, {{0, rgb(0xfff2b0, 0.7)}, {1, rgb(0xfff2b0, 0)}});
            cairo_fill(lc);
        }
        l.blur(1.5);
        cv.paint(l, 0.8);
    }
    soft_dot(cr, x, lamp_y, s * 0.3, rgb(0xffe890, 0.7));
    auto tower = [&](cairo_t* c) {
        cairo_move_to(c, x - bw / 2, base);
        cairo_line_to(c, x - tw / 2, base - th);
        cairo_line_to(c, x + tw / 2, base - th);
        cairo_line_to(c, x + bw / 2, base);
        cairo_close_path(c);
    };
    tower(cr);
    set_linear(cr, x - bw / 2, 0, x + bw / 2, 0, {{0, rgb(0xffffff)}, {0.5, rgb(0xf2ece4)}, {1, rgb(0xb8aca0)}});
    cairo_fill(cr);
    cairo_save(cr);
    tower(cr);
    cairo_clip(cr);
    for (int i = 0; i < 3; ++i) {
        // Stripes cover 0.12 to 0.26, 0.42 to 0.56 and 0.72 to 0.86 of the tower height. The
        // rectangles are wider than the tower, and the clip trims them to its taper.
        double y = base - th * (0.12 + i * 0.3);
        cairo_rectangle(cr, x - bw, y - th * 0.14, bw * 2, th * 0.14);
    }
    set_linear(cr, x - bw / 2, 0, x + bw / 2, 0, {{0, rgb(0xf0605a)}, {0.55, rgb(0xd8383a)}, {1, rgb(0x8a1e24)}});
    cairo_fill(cr);
    cairo_restore(cr);
    tower(cr);
    cairo_set_line_width(cr, 0.8);
    set_colour(cr, rgb(0x4a2a2a, 0.7));
    cairo_stroke(cr);
    // Gallery, the glowing lantern room and the red dome.
    rounded_rect(cr, x - tw * 0.75, base - th - s * 0.03, tw * 1.5, s * 0.04, 0.8);
    set_colour(cr, rgb(0x3a2a2e));
    cairo_fill(cr);
    // Centred on lamp_y, the room stands on the gallery: for s = 100 lamp_y is 76 above the base,
    // and 76 - 7 = 69 is also the gallery's top edge.
    rounded_rect(cr, x - tw * 0.42, lamp_y - s * 0.07, tw * 0.84, s * 0.14, 1);
    set_radial(cr, x, lamp_y, 0, tw * 0.6, {{0, rgb(0xffffff)}, {0.5, rgb(0xfff0a0)}, {1, rgb(0xffb840)}});
    cairo_fill(cr);
    cairo_move_to(cr, x - tw * 0.5, lamp_y - s * 0.07);
    cairo_curve_to(cr, x - tw * 0.45, lamp_y - s * 0.2, x + tw * 0.45, lamp_y - s * 0.2, x + tw * 0.5,
                   lamp_y - s * 0.07);
    cairo_close_path(cr);
    set_linear(cr, x - tw / 2, 0, x + tw / 2, 0, {{0, rgb(0xf0605a)}, {1, rgb(0x8a1e24)}});
    cairo_fill(cr);
    cairo_arc(cr, x, lamp_y - s * 0.19, s * 0.018, 0, 2 * kPi);
    set_colour(cr, rgb(0x3a2a2e));
    cairo_fill(cr);
    rounded_rect(cr, x - s * 0.035, base - s * 0.12, s * 0.07, s * 0.12, s * 0.03);
    set_colour(cr, rgb(0x5a3a2a));
    cairo_fill(cr);
}

// A gull gliding: two bowed wings, white over a grey underside.
void gull(cairo_t* cr, double x, double y, double s, double tilt) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, tilt);
    // The outline goes along the top of both wings from tip to tip, then back underneath. The
    // wingspan is 2 * s, and the body is the gap of 0.2 * s at x = 0.
    cairo_move_to(cr, -s, -s * 0.15);
    cairo_curve_to(cr, -s * 0.6, -s * 0.55, -s * 0.2, -s * 0.45, 0, 0);
    cairo_curve_to(cr, s * 0.2, -s * 0.45, s * 0.6, -s * 0.55, s, -s * 0.15);
    cairo_curve_to(cr, s * 0.6, -s * 0.3, s * 0.25, -s * 0.2, 0, s * 0.2);
    cairo_curve_to(cr, -s * 0.25, -s * 0.2, -s * 0.6, -s * 0.3, -s, -s * 0.15);
    cairo_close_path(cr);
    set_linear(cr, 0, -s * 0.5, 0, s * 0.2, {{0, rgb(0xffffff)}, {1, rgb(0xb8c4cc)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, std::max(0.6, s * 0.08));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    set_colour(cr, rgb(0x3a4a56, 0.85));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void crystal_cluster(const Canvas& cv, double x, double base, double s) {
    {
        Canvas l = cv.layer();
        soft_dot(l.cr(), x, base - s * 0.45, s * 0.9, rgb(0xd8a0ff, 0.75));
        cairo_t* cr = cv.cr();
        cairo_save(cr);
        // Adding the glow brightens what lies behind instead of covering it. The restore puts the
        // former operator back before the shadow and crystals are drawn, which would otherwise be
        // added as light too.
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        cv.paint(l, 0.4);
        cairo_restore(cr);
    }
    cairo_t* cr = cv.cr();
    contact_shadow(cv, x, base, s * 0.5, s * 0.1, 0.5);
    const Rgba vl = rgb(0xf2e6ff), vm = rgb(0xb08cf4), vd = rgb(0x6a48c4);
    const Rgba cl = rgb(0xe0fdff), cm = rgb(0x7adcec), cd = rgb(0x2e8cb4);
    // Back to front: the outer two lean away from the centre, then the tall one overlaps them, and
    // the short one, set lowest, comes last in front.
    crystal(cr, x - s * 0.28, base + s * 0.02, s * 0.52, s * 0.2, -0.38, cl, cm, cd);
    crystal(cr, x + s * 0.3, base + s * 0.02, s * 0.6, s * 0.22, 0.32, vl, vm, vd);
    crystal(cr, x, base, s, s * 0.3, 0.04, vl, vm, vd);
    crystal(cr, x + s * 0.12, base + s * 0.05, s * 0.4, s * 0.17, 0.12, cl, cm, cd);
    sparkle(cr, x - s * 0.05, base - s * 0.92, s * 0.16, rgb(0xfff6ff), 0.2);
}

}  // namespace baker
