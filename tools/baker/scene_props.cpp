/*
 * Paints the wood, shelves, books, light, dust and plants of a backdrop as layered cairo shapes,
 * each drawn over the ones before it. Larger pieces are built from smaller ones: boards, shelves
 * and panels lay a flat or graded fill, call wood_grain over it, then add lit and dark edges.
 * Nothing is remembered between calls. Pieces with random detail make a local Rng from a seed, so
 * the order of draws is part of the picture: one extra draw shifts everything after it. Code that
 * sets a clip or an operator restores the context afterwards, but several pieces leave their last
 * colour and line width set.
 */
#include "scene_props.h"

#include <algorithm>
#include <cmath>

#include "style.h"

namespace baker {

// Only adds a closed outline to the current path; the caller then fills it, clips to it or strokes
// it. An empty list adds nothing.
void poly(cairo_t* cr, const Pts& p) {
    if (p.empty()) return;
    cairo_move_to(cr, p[0].first, p[0].second);
    for (size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].first, p[i].second);
    cairo_close_path(cr);
}

// Streaks are sine curves that may start before the area and run past its end, so the clip to x,
// y, w, h is what keeps them on the board. `alpha` is a base strength: streaks use 0.3 to 1 of it,
// knot rings 0.8 and knot centres 1.4.
void wood_grain(cairo_t* cr, double x, double y, double w, double h, bool vertical, const Rgba& dark, double alpha,
                uint32_t seed) {
    Rng rng(seed);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    const double across = vertical ? w : h, along = vertical ? h : w;
    // One streak per 2.2 units across the grain, but at least three, so a thin shelf edge still
    // looks like wood: 22 units give 10 streaks, 5 units give 3.
    const int streaks = std::max(3, int(across / 2.2));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < streaks; ++i) {
        double off = rng.range(0, across), amp = rng.range(0.3, 1.6), wl = rng.range(40, 120), ph = rng.range(0, 6.3);
        // The start lies between 20 units before the edge and 40% along, and the length is 40% to
        // 120% of the board, so streaks begin and end at different places.
        double t0 = rng.range(-20, along * 0.4), t1 = t0 + rng.range(along * 0.4, along * 1.2);
        bool first = true;
        for (double t = t0; t <= t1; t += 6) {
            double o = off + amp * std::sin(t / wl * 2 * kPi + ph);
            double px = vertical ? x + o : x + t, py = vertical ? y + t : y + o;
            if (first)
                cairo_move_to(cr, px, py), first = false;
            else
                cairo_line_to(cr, px, py);
        }
        cairo_set_line_width(cr, rng.range(0.3, 0.9));
        set_colour(cr, dark.alpha(alpha * rng.range(0.3, 1)));
        cairo_stroke(cr);
    }
    // Knots: small dark eyes with the grain bending round them.
    int knots = int(along * across / 9000) + (rng.uniform() < 0.5 ? 1 : 0);
    // The count grows with area, plus one on half of the draws: a 300 by 20 board gets 0 or 1
    // knots, a 300 by 90 panel 3 or 4.
    for (int i = 0; i < knots; ++i) {
        double kx = x + rng.range(0.2, 0.8) * w, ky = y + rng.range(0.1, 0.9) * h, r = rng.range(1.5, 3.2);
        // Knots are stretched 1.8 times along the grain, so the two radii swap with the direction.
        double rx = vertical ? r : r * 1.8, ry = vertical ? r * 1.8 : r;
        for (int ring = 3; ring >= 1; --ring) {
            ellipse(cr, kx, ky, rx * ring * 0.7, ry * ring * 0.7);
            cairo_set_line_width(cr, 0.5);
            set_colour(cr, dark.alpha(alpha * 0.8));
            cairo_stroke(cr);
        }
        ellipse(cr, kx, ky, rx * 0.5, ry * 0.5);
        set_colour(cr, dark.alpha(alpha * 1.4));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Boards are laid from the left or top edge, and the last one is cut to fit: 100 units with
// `board` 30 make four boards, the last 10 wide. `board` must be above zero, as the count divides
// by it.
void planks(const Canvas& cv, double x, double y, double w, double h, double board, bool vertical, const Rgba& c,
            uint32_t seed) {
    cairo_t* cr = cv.cr();
    Rng rng(seed);
    const double across = vertical ? w : h;
    const int n = int(std::ceil(across / board));
    for (int i = 0; i < n; ++i) {
        double a0 = i * board, a1 = std::min(across, a0 + board);
        double bx = vertical ? x + a0 : x, by = vertical ? y : y + a0;
        double bw = vertical ? a1 - a0 : w, bh = vertical ? h : a1 - a0;
        Rgba shade = c.mix(rng.uniform() < 0.5 ? c.lighter(0.14) : c.darker(0.14), rng.range(0, 1));
        cairo_rectangle(cr, bx, by, bw, bh);
        if (vertical)
            set_linear(cr, bx, 0, bx + bw, 0, {{0, shade.lighter(0.05)}, {0.5, shade}, {1, shade.darker(0.08)}});
        else
            set_linear(cr, 0, by, 0, by + bh, {{0, shade.lighter(0.05)}, {0.5, shade}, {1, shade.darker(0.08)}});
        cairo_fill(cr);
        // Each board gets its own grain seed, so neighbours don't repeat the same streaks. Seams
        // and nails come after the grain so that it doesn't run over them.
        wood_grain(cr, bx, by, bw, bh, vertical, c.darker(0.45), 0.35, seed * 31 + uint32_t(i));
        // Seam: a dark groove with a lit lip on the side that faces the light.
        cairo_set_line_width(cr, 0.9);
        // The groove is 0.9 wide and centred 0.45 in, so it fills the board's first 0.9 units. The
        // lip at 1.3 is 0.6 wide and covers 1.0 to 1.6, just clear of it.
        set_colour(cr, c.darker(0.55).alpha(0.8));
        if (vertical)
            cairo_move_to(cr, bx + 0.45, by), cairo_line_to(cr, bx + 0.45, by + bh);
        else
            cairo_move_to(cr, bx, by + 0.45), cairo_line_to(cr, bx + bw, by + 0.45);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 0.6);
        set_colour(cr, c.lighter(0.35).alpha(0.35));
        if (vertical)
            cairo_move_to(cr, bx + 1.3, by), cairo_line_to(cr, bx + 1.3, by + bh);
        else
            cairo_move_to(cr, bx, by + 1.3), cairo_line_to(cr, bx + bw, by + 1.3);
        cairo_stroke(cr);
        // Nail heads near the ends of each board.
        for (double t : {0.06, 0.94}) {
            double nx = vertical ? bx + bw / 2 : bx + bw * t, ny = vertical ? by + bh * t : by + bh / 2;
            cairo_arc(cr, nx, ny, 0.9, 0, 2 * kPi);
            set_colour(cr, c.darker(0.6).alpha(0.7));
            cairo_fill(cr);
        }
    }
}

// Perspective comes from similar triangles: k is the bottom's distance below vy divided by the far
// edge's. With y0 200, y1 400 and vy 100, k is 3, so a board 60 wide at the bottom is 20 wide at
// the far edge. vy must lie above y0 for boards to narrow with distance, and must not equal it, as
// k divides by the difference.
void floorboards(const Canvas& cv, double y0, double y1, double vx, double vy, double board_at_bottom,
                 const Rgba& far_c, const Rgba& near_c, uint32_t seed) {
    cairo_t* cr = cv.cr();
    Rng rng(seed);
    cairo_save(cr);
    cairo_rectangle(cr, -2, y0, cv.w() + 4, y1 - y0);
    cairo_clip(cr);
    // cairo_clip uses up the path, so the rectangle has to be added again for the fill.
    cairo_rectangle(cr, -2, y0, cv.w() + 4, y1 - y0);
    set_linear(cr, 0, y0, 0, y1, {{0, far_c}, {1, near_c}});
    cairo_fill(cr);
    // Boards: lines from the vanishing point through evenly spaced points on the bottom edge.
    const double k = (y1 - vy) / (y0 - vy);  // how much wider the bottom is than the far edge
    // Boards spread over 2.4 canvas widths centred on vx, because the far edge shows only 1/k of
    // that: with k = 2 it is still 1.2 widths. The loop runs to n inclusive, so the part of a
    // board lost in rounding n down is covered too.
    const double span = cv.w() * 2.4;
    const int n = int(span / board_at_bottom);
    for (int i = 0; i <= n; ++i) {
        double bx1 = vx - span / 2 + i * board_at_bottom, bx0 = vx + (bx1 - vx) / k;
        double nx1 = bx1 + board_at_bottom, nx0 = vx + (nx1 - vx) / k;
        Rgba shade = rgb(0x000000, rng.range(0, 0.12));
        // About a third of the boards get a faint warm wash in place of the dark one.
        if (rng.uniform() < 0.35) shade = rgb(0xffe0b0, rng.range(0, 0.08));
        poly(cr, {{bx0, y0}, {nx0, y0}, {nx1, y1}, {bx1, y1}});
        set_colour(cr, shade);
        cairo_fill(cr);
        // Grain along each board.
        for (int g = 0; g < 5; ++g) {
            // t is the same share of the board's width at both ends, so the grain line also points
            // at the vanishing point. s0 and s1 are shares of the depth; s1 can reach 1.1, and the
            // clip cuts the excess.
            double t = rng.range(0.1, 0.9);
            double gx0 = bx0 + (nx0 - bx0) * t, gx1 = bx1 + (nx1 - bx1) * t;
            double s0 = rng.range(0, 0.6), s1 = s0 + rng.range(0.2, 0.5);
            cairo_move_to(cr, gx0 + (gx1 - gx0) * s0, y0 + (y1 - y0) * s0);
            cairo_line_to(cr, gx0 + (gx1 - gx0) * s1, y0 + (y1 - y0) * s1);
            cairo_set_line_width(cr, rng.range(0.3, 0.8));
            set_colour(cr, near_c.darker(0.5).alpha(0.25));
            cairo_stroke(cr);
        }
        cairo_move_to(cr, bx0, y0);
        cairo_line_to(cr, bx1, y1);
        cairo_set_line_width(cr, 1.1);
        set_colour(cr, near_c.darker(0.6).alpha(0.75));
        cairo_stroke(cr);
        // The lit line sits 0.8 from the seam at the far edge and 1.8 at the bottom, so the gap
        // widens with the board.
        cairo_move_to(cr, bx0 + 0.8, y0);
        cairo_line_to(cr, bx1 + 1.8, y1);
        cairo_set_line_width(cr, 0.6);
        set_colour(cr, near_c.lighter(0.4).alpha(0.22));
        cairo_stroke(cr);
        // Board ends: short cross seams at random depths.
        double d = rng.range(0.1, 0.95);
        // Squaring d draws the cross seams towards the far edge, where depth looks squeezed: d =
        // 0.5 lands a quarter of the way down. In the example above that is y 250, where t is 150
        // / 300 = 0.5 and the seam is 30 long, exactly the board's width there.
        double ey = y0 + (y1 - y0) * d * d;
        double t = (ey - vy) / (y1 - vy);
        double ex0 = vx + (bx1 - vx) * t, ex1 = vx + (nx1 - vx) * t;
        cairo_move_to(cr, ex0, ey);
        cairo_line_to(cr, ex1, ey);
        cairo_set_line_width(cr, 0.8);
        set_colour(cr, near_c.darker(0.6).alpha(0.6));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// The eight rectangles run from `blur` outside the box to `blur` inside it, so their overlap
// builds up towards the middle: a blur of 7 grows them by 7, 5, 3, 1, -1, -3, -5 and -7.
void soft_rect_shadow(const Canvas& cv, double x, double y, double w, double h, double blur, const Rgba& c) {
    // A stack of inset rounded rectangles approximates a blurred box without a full-canvas blur.
    cairo_t* cr = cv.cr();
    const int steps = 8;
    for (int i = 0; i < steps; ++i) {
        double t = double(i) / (steps - 1), grow = blur * (1 - 2 * t);
        rounded_rect(cr, x - grow, y - grow, w + 2 * grow, h + 2 * grow, std::max(0.5, blur * 0.8));
        // Each layer carries 1.4 / 8 of the wanted alpha, since stacked layers cover less than
        // their sum. With c.a 0.35 each is about 0.061, and all eight together come to about 0.40.
        set_colour(cr, c.alpha(c.a / steps * 1.4));
        cairo_fill(cr);
    }
}

void shelf_board(const Canvas& cv, double x, double y, double w, double depth, double thick, const Rgba& wood) {
    cairo_t* cr = cv.cr();
    // The shadow goes down first, so the front edge painted later hides the part that reaches up
    // behind it.
    soft_rect_shadow(cv, x + 3, y + thick - 2, w - 4, 10, 6, rgb(0x1a0c04, 0.35));
    // Top face, seen from just above.
    poly(cr, {{x + 3, y - depth}, {x + w - 3, y - depth}, {x + w, y}, {x, y}});
    set_linear(cr, 0, y - depth, 0, y, {{0, wood.darker(0.25)}, {1, wood.lighter(0.12)}});
    cairo_fill(cr);
    // The grain seed comes from the position, so a shelf keeps its grain until it is moved. The
    // front edge uses another multiplier: at 100, 200 the seeds are 900 and 500. The sum must not
    // be negative, as it is turned into an unsigned number.
    wood_grain(cr, x, y - depth, w, depth, false, wood.darker(0.5), 0.25, uint32_t(x * 7 + y));
    // Front edge with a lit top lip.
    cairo_rectangle(cr, x, y, w, thick);
    set_linear(cr, 0, y, 0, y + thick, {{0, wood.lighter(0.08)}, {0.4, wood}, {1, wood.darker(0.3)}});
    cairo_fill(cr);
    wood_grain(cr, x, y, w, thick, false, wood.darker(0.5), 0.3, uint32_t(x * 3 + y));
    cairo_rectangle(cr, x, y, w, 0.9);
    set_colour(cr, wood.lighter(0.45).alpha(0.7));
    cairo_fill(cr);
    cairo_rectangle(cr, x, y + thick - 0.8, w, 0.8);
    set_colour(cr, wood.darker(0.6).alpha(0.8));
    cairo_fill(cr);
}

// Hangs down from y: the right side is straight and `size` long, while the left is only 3 long
// before the curve sweeps down to the tip at the lower right.
void shelf_bracket(cairo_t* cr, double x, double y, double size, const Rgba& wood) {
    cairo_move_to(cr, x - 2.5, y);
    cairo_line_to(cr, x + 2.5, y);
    cairo_line_to(cr, x + 2.5, y + size);
    cairo_curve_to(cr, x + 1, y + size * 0.6, x - 1, y + size * 0.3, x - 2.5, y + 3);
    cairo_close_path(cr);
    set_linear(cr, x - 2.5, 0, x + 2.5, 0, {{0, wood.lighter(0.15)}, {1, wood.darker(0.3)}});
    cairo_fill(cr);
}

void wood_panel(const Canvas& cv, double x, double y, double w, double h, const Rgba& wood, double bevel,
                uint32_t seed) {
    cairo_t* cr = cv.cr();
    cairo_rectangle(cr, x, y, w, h);
    set_linear(cr, x, y, x + w * 0.3, y + h, {{0, wood.lighter(0.06)}, {1, wood.darker(0.08)}});
    cairo_fill(cr);
    // Grain follows the longer side; a square panel gets it level.
    wood_grain(cr, x, y, w, h, h > w, wood.darker(0.5), 0.3, seed);
    // Without a bevel the panel stays flat and also gets no dark outline.
    if (bevel <= 0) return;
    // Lit top and left edges, shaded bottom and right: a raised panel.
    poly(cr, {{x, y}, {x + w, y}, {x + w - bevel, y + bevel}, {x + bevel, y + bevel}});
    set_colour(cr, wood.lighter(0.3).alpha(0.55));
    cairo_fill(cr);
    poly(cr, {{x, y}, {x + bevel, y + bevel}, {x + bevel, y + h - bevel}, {x, y + h}});
    set_colour(cr, wood.lighter(0.2).alpha(0.4));
    cairo_fill(cr);
    poly(cr, {{x, y + h}, {x + bevel, y + h - bevel}, {x + w - bevel, y + h - bevel}, {x + w, y + h}});
    set_colour(cr, wood.darker(0.45).alpha(0.6));
    cairo_fill(cr);
    poly(cr, {{x + w, y}, {x + w, y + h}, {x + w - bevel, y + h - bevel}, {x + w - bevel, y + bevel}});
    set_colour(cr, wood.darker(0.35).alpha(0.5));
    cairo_fill(cr);
    // Set in by half the line's width, so the 0.8 outline stays wholly inside the panel.
    cairo_rectangle(cr, x + 0.4, y + 0.4, w - 0.8, h - 0.8);
    cairo_set_line_width(cr, 0.8);
    set_colour(cr, wood.darker(0.6).alpha(0.7));
    cairo_stroke(cr);
}

void knob(cairo_t* cr, double x, double y, double r, const Rgba& brass) {
    cairo_arc(cr, x + r * 0.25, y + r * 0.35, r * 1.1, 0, 2 * kPi);
    set_colour(cr, rgb(0x1a0c04, 0.35));
    cairo_fill(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    // The highlight's centre is about 0.53 r up and left of the middle, inside the outer circle,
    // so the shading spreads over the whole knob.
    set_radial2(cr, x - r * 0.35, y - r * 0.4, 0, x, y, r,
                {{0, brass.lighter(0.6)}, {0.5, brass}, {1, brass.darker(0.4)}});
    cairo_fill(cr);
}

void book_spines(const Canvas& cv, double x0, double x1, double y, double max_h, uint32_t seed) {
    cairo_t* cr = cv.cr();
    Rng rng(seed);
    static const int colours[] = {0x8e2f2a, 0x2f5a7a, 0x3e6b3a, 0x7a4a8a, 0xb07a2a,
                                  0x6a3420, 0x2a4a5a, 0x9a5a30, 0x4a3a6a, 0x7a2a3a};
    double x = x0;
    // Stopping 5 units before x1 avoids sliver books, and the width is capped so none passes x1:
    // with x1 at 100 and x at 94 the last book is at most 6 wide.
    while (x < x1 - 5) {
        double bw = std::min(rng.range(7, 14), x1 - x), bh = max_h * rng.range(0.7, 1.0);
        // The 10 must match the length of the colour table.
        Rgba c = rgb(colours[rng.next() % 10]);
        // Spine with a rounded, lit left side.
        cairo_rectangle(cr, x, y - bh, bw, bh);
        set_linear(cr, x, 0, x + bw, 0, {{0, c.lighter(0.25)}, {0.25, c.lighter(0.1)}, {0.7, c}, {1, c.darker(0.4)}});
        cairo_fill(cr);
        Rgba gold = rgb(0xe0b860, 0.85);
        for (double band : {0.12, 0.2, 0.84}) {
            if (rng.uniform() < 0.25) continue;
            cairo_rectangle(cr, x + 0.8, y - bh * (1 - band), bw - 1.6, 1.2);
            set_colour(cr, gold);
            cairo_fill(cr);
        }
        // Narrow books skip the second test and so draw no random number for it; changing the 9
        // changes the books that follow as well.
        if (bw > 9 && rng.uniform() < 0.6) {
            cairo_rectangle(cr, x + bw * 0.25, y - bh * 0.62, bw * 0.5, bh * 0.22);
            set_colour(cr, c.darker(0.35).alpha(0.8));
            cairo_fill(cr);
        }
        cairo_rectangle(cr, x, y - bh, bw, bh);
        cairo_set_line_width(cr, 0.5);
        set_colour(cr, c.darker(0.6).alpha(0.7));
        cairo_stroke(cr);
        x += bw + rng.range(0, 0.8);
    }
}

// The shaft is drawn on a layer of its own, so the blur softens only the light and not the
// backdrop. `near` is the colour at the highest point of the polygon and `far` at the lowest,
// whatever order the points come in.
void light_shaft(const Canvas& cv, const Pts& p, const Rgba& near, const Rgba& far, double blur) {
    Canvas l = cv.layer();
    cairo_t* lc = l.cr();
    poly(lc, p);
    double ymin = 1e9, ymax = -1e9;
    for (auto& [x, y] : p) ymin = std::min(ymin, y), ymax = std::max(ymax, y);
    set_linear(lc, 0, ymin, 0, ymax, {{0, near}, {1, far}});
    cairo_fill(lc);
    l.blur(blur);
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cv.paint(l);
    cairo_restore(cr);
}

// Points are picked in the region's bounding box and the clip hides those outside, so `count` is
// an upper limit: a triangle filling half its box shows about half of them.
void motes(const Canvas& cv, const Pts& region, int count, const Rgba& c, uint32_t seed) {
    cairo_t* cr = cv.cr();
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (auto& [x, y] : region) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    cairo_save(cr);
    poly(cr, region);
    cairo_clip(cr);
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // The cube keeps most specks small: a draw of 0.5 gives r about 0.58, and only draws near
        // 1 approach 1.8.
        double x = rng.range(x0, x1), y = rng.range(y0, y1), r = 0.4 + std::pow(rng.uniform(), 3) * 1.4;
        double a = rng.range(0.3, 1);
        soft_dot(cr, x, y, r * 3, c.alpha(c.a * a * 0.4));
        cairo_arc(cr, x, y, r * 0.6, 0, 2 * kPi);
        set_colour(cr, c.alpha(c.a * a));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void cobweb(cairo_t* cr, double x, double y, double r, double a0, double a1, const Rgba& c) {
    cairo_save(cr);
    cairo_set_line_width(cr, 0.5);
    set_colour(cr, c);
    const int spokes = 6;
    // Six sectors need seven spokes, one on each edge of the angle from a0 to a1, in radians.
    for (int i = 0; i <= spokes; ++i) {
        double a = a0 + (a1 - a0) * i / spokes;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + std::cos(a) * r, y + std::sin(a) * r);
    }
    // All spokes share one stroke, so a partly clear colour doesn't pile up at the corner where
    // they meet.
    cairo_stroke(cr);
    for (int ring = 1; ring <= 5; ++ring) {
        // Dividing by 5.5 leaves the spoke ends bare beyond the last ring: with r 55 the rings sit
        // at 10, 20, 30, 40 and 50.
        double rr = r * ring / 5.5;
        for (int i = 0; i < spokes; ++i) {
            double aa = a0 + (a1 - a0) * i / spokes, ab = a0 + (a1 - a0) * (i + 1) / spokes;
            // The control point lies at 0.86 of the ring's radius, so each thread sags towards the
            // corner between its spokes.
            double mx = x + std::cos((aa + ab) / 2) * rr * 0.86, my = y + std::sin((aa + ab) / 2) * rr * 0.86;
            cairo_move_to(cr, x + std::cos(aa) * rr, y + std::sin(aa) * rr);
            cairo_curve_to(cr, mx, my, mx, my, x + std::cos(ab) * rr, y + std::sin(ab) * rr);
        }
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void add_glow(cairo_t* cr, double x, double y, double r, const Rgba& c) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    // The colour falls quickly and reaches zero at r, so the circle filled below shows no rim. As
    // the light is added, overlapping glows brighten each other.
    set_radial(cr, x, y, 0, r, {{0, c}, {0.25, c.alpha(c.a * 0.5)}, {0.6, c.alpha(c.a * 0.15)}, {1, c.alpha(0)}});
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_restore(cr);
}

void foliage(cairo_t* cr, double cx, double cy, double w, double h, const Rgba& dark, const Rgba& lit, uint32_t seed,
             int count) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // t runs from 0 for the first ball to 1 for the last; the max avoids a division by zero
        // when there is only one.
        double t = double(i) / std::max(1, count - 1);
        // Later balls are brighter, lie on top and keep closer to the middle height: with h 100
        // the spread shrinks from 50 either way to 35. Centres stay in the box, but a ball can
        // stick out by up to 0.24 of its shorter side.
        double x = cx + rng.range(-0.5, 0.5) * w, y = cy + rng.range(-0.5, 0.5) * h * (1 - t * 0.3);
        double r = std::min(w, h) * rng.range(0.12, 0.24);
        Rgba top = dark.mix(lit, 0.3 + 0.7 * t), base = dark.mix(lit, 0.1 + 0.4 * t);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        set_radial2(cr, x - r * 0.4, y - r * 0.5, 0, x, y, r * 1.05, {{0, top}, {0.7, base}, {1, base.darker(0.15)}});
        cairo_fill(cr);
    }
}

void grass_row(cairo_t* cr, double x0, double x1, double y, double h, const Rgba& dark, const Rgba& lit, uint32_t seed,
               double density) {
    Rng rng(seed);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // One blade per 2.2 units at density 1: a row 220 wide gets 100, and 50 at density 0.5. If x1
    // isn't beyond x0 nothing is drawn.
    const int n = int((x1 - x0) / 2.2 * density);
    for (int i = 0; i < n; ++i) {
        double x = rng.range(x0, x1), bh = h * rng.range(0.5, 1.1), lean = rng.range(-0.5, 0.5) * bh;
        double yy = y + rng.range(-2, 2);
        // A blade is a filled shape 1.6 wide at the foot, with two curves meeting in a point at
        // the tip, which leans by up to half the blade's height.
        cairo_move_to(cr, x - 0.8, yy);
        cairo_curve_to(cr, x, yy - bh * 0.5, x + lean * 0.5, yy - bh * 0.8, x + lean, yy - bh);
        cairo_curve_to(cr, x + lean * 0.5 + 0.6, yy - bh * 0.8, x + 1, yy - bh * 0.5, x + 0.8, yy);
        cairo_close_path(cr);
        set_colour(cr, dark.mix(lit, rng.uniform()));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace baker
