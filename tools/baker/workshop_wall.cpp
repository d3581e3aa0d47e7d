/*
 * Paints the back of the workshop with cairo from far to near: what is drawn later covers what
 * came before, so the order of the steps is the depth of the picture. The window, its sill, the
 * pegboard and its pegs take their places from named number lists of the scene, while the
 * blueprint and the calendar get theirs as arguments. Bricks, limewash, board fibre and pegs are
 * first drawn on layers of their own, so that grain, blur or a shadow works on that part alone
 * before it joins the canvas.
 */
#include "workshop_wall.h"

#include <cmath>

#include "landscape.h"
#include "scene_props.h"
#include "style.h"

namespace baker::workshop {

// Some brick still shows through the wash, most of all low down where it wears off.
void brick_wall(const Canvas& cv, double bottom, uint32_t seed) {
    Canvas l = cv.layer();
    cairo_t* cr = l.cr();
    const double W = cv.w(), bh = 13, bw = 38;
    cairo_rectangle(cr, 0, 0, W, bottom);
    set_colour(cr, kMortar);
    cairo_fill(cr);
    Rng rng(seed);
    int row = 0;
    // Courses are laid upwards from `bottom`, so a whole one ends there and any cut course falls
    // at the top edge. With bottom = 100 the first starts at 87 and the last at -4, since the
    // next, -17, is beyond -13.
    for (double y = bottom - bh; y > -bh; y -= bh, ++row) {
        // Odd rows start half a brick (19 units) further left and each row slips by up to 4 more,
        // which keeps the upright joints from lining up. The start is never right of zero, so the
        // left edge stays covered.
        for (double x = -(row % 2) * bw / 2 - rng.range(0, 4); x < W; x += bw) {
            Rgba c = kBrick.mix(rng.uniform() < 0.5 ? kBrick.lighter(0.2) : kBrick.darker(0.22), rng.uniform());
            if (rng.uniform() < 0.08) c = c.mix(rgb(0x5a3428), 0.5);
            rounded_rect(cr, x + 1, y + 1, bw - 2, bh - 2, 1.6);
            set_linear(cr, x, y, x + bw * 0.25, y + bh, {{0, c.lighter(0.1)}, {1, c.darker(0.12)}});
            cairo_fill(cr);
            // The brick's lower edge throws a thin shadow into the mortar joint.
            cairo_rectangle(cr, x + 1.5, y + bh - 1, bw - 2, 1.2);
            set_colour(cr, kSoot.alpha(0.35));
            cairo_fill(cr);
            cairo_rectangle(cr, x + 1.5, y + 1.2, bw - 3, 0.8);
            set_colour(cr, c.lighter(0.3).alpha(0.5));
            cairo_fill(cr);
        }
    }
    // The grain goes on while the bricks are still alone on their layer; the limewash gets a
    // coarser one with its own seed.
    apply_grain(l.surface(), 0.22, 3, seed + 1);
    cv.paint(l);
    Canvas wash = cv.layer();
    cairo_t* wc = wash.cr();
    for (int i = 0; i < 70; ++i) {
        // The power above 1 pulls the patches towards the top, which leaves the lower wall barer.
        // With bottom = 400 a draw of 0.5 becomes about 0.41 and lands near y = 142, not halfway
        // down.
        double x = rng.range(-40, W + 40), y = -20 + (bottom * 0.95 + 20) * std::pow(rng.uniform(), 1.3);
        ellipse(wc, x, y, rng.range(40, 110), rng.range(24, 60));
        set_colour(wc, kLime.alpha(rng.range(0.25, 0.55)));
        cairo_fill(wc);
    }
    // Blur first, grain second: the other way round the blur would smear the grain away.
    wash.blur(10);
    apply_grain(wash.surface(), 0.3, 6, seed + 2);
    cv.paint(wash, 0.85);
}

// A steel-framed window of small panes with a town of roofs and a tree outside.
void steel_window(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    auto g = b.nums("window", 4);
    const double x = g[0], y = g[1], w = g[2], h = g[3];
    // A deep reveal in the brick, darker at the top where the lintel shades it.
    soft_rect_shadow(cv, x - 6, y - 4, w + 12, h + 10, 6, kSoot.alpha(0.45));
    // The view is clipped to the opening, because cairo_paint fills whatever the clip allows and
    // the roofs and clouds run past the edges. The clip has to be lifted again before the frame,
    // which lies outside the opening.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    set_linear(cr, 0, y, 0, y + h, {{0, rgb(0x7ab8e4)}, {0.55, rgb(0xc8e2ee)}, {1, rgb(0xffe8c4)}});
    cairo_paint(cr);
    soft_dot(cr, x + w * 0.2, y + h * 0.15, w * 0.7, rgb(0xfff4d8, 0.7));
    cloud(cv, x + w * 0.62, y + h * 0.22, w * 0.5, 16, rgb(0xffffff), rgb(0xf0dcd0), b.seed() + 3);
    cloud(cv, x + w * 0.2, y + h * 0.4, w * 0.35, 11, rgb(0xffffff), rgb(0xf0dcd0), b.seed() + 4);
    // Roofs and chimneys across the lane, warm in the afternoon sun.
    Rng rng(b.seed() + 5);
    const double street = y + h * 0.78;
    // Houses go from left to right, each over the one before. A step can be shorter or longer than
    // a house is wide, so some overlap and others leave a gap of sky.
    for (double rx = x - 10; rx < x + w; rx += rng.range(34, 52)) {
        double rw = rng.range(40, 60), rh = rng.range(14, 26), top = street - rng.range(6, 22);
        Rgba wall = rgb(0xe8c8a0).mix(rgb(0xc89a78), rng.uniform());
        cairo_rectangle(cr, rx, top, rw, y + h - top);
        set_colour(cr, wall);
        cairo_fill(cr);
        // The eaves stick out 4 units on both sides, and the roof reaches 1 unit down over the
        // wall so that no seam of sky shows between them.
        poly(cr, {{rx - 4, top + 1}, {rx + rw / 2, top - rh}, {rx + rw + 4, top + 1}});
        set_colour(cr, rgb(0xb0503a).mix(rgb(0x6a4a5a), rng.uniform() * 0.6));
        cairo_fill(cr);
        if (rng.uniform() < 0.6) {
            double cxp = rx + rw * rng.range(0.2, 0.7);
            // The chimney's foot ends at 0.2 of the roof's height, inside the slope, so it seems
            // to grow out of the tiles.
            cairo_rectangle(cr, cxp, top - rh * 0.9, 6, rh * 0.7);
            set_colour(cr, rgb(0x8a4a3a));
            cairo_fill(cr);
        }
        // The limit keeps the last window at least 2 units from the wall's right edge. A wall 40
        // wide gets two windows, at 7 and 21; one 60 wide gets four.
        for (double wx = rx + 7; wx < rx + rw - 8; wx += 14) {
            cairo_rectangle(cr, wx, top + 8, 6, 8);
            set_colour(cr, rgb(0x4a5a70, 0.8));
            cairo_fill(cr);
        }
    }
    round_tree(cr, x + w * 0.8, y + h + 4, 30, rgb(0x5a8a4a), rgb(0x9cc46a));
    set_linear(cr, 0, y + h - 20, 0, y + h, {{0, rgb(0x000000, 0)}, {1, rgb(0x3a2a20, 0.3)}});
    cairo_paint(cr);
    cairo_restore(cr);
    // Glazing bars: three panes across, four down, painted the same green as the cabinet.
    with_shadow(
        cv,
        [&](cairo_t* c) {
            // Taking off 1.5, half a bar's width, centres each bar on its division: for w = 120
            // they start at 38.5 and 78.5. All bars share one path and one fill, so the crossings
            // are painted just once.
            for (int i = 1; i < 3; ++i) cairo_rectangle(c, x + w * i / 3 - 1.5, y, 3, h);
            for (int i = 1; i < 4; ++i) cairo_rectangle(c, x, y + h * i / 4 - 1.5, w, 3);
            set_colour(c, kPaint.darker(0.1));
            cairo_fill(c);
        },
        1.5, 1.5, 1.2, kSoot.alpha(0.35));
    // Glass sheen in a couple of panes.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // Two slanted bands, the second moved right by 0.55 of the width; it ends at 0.95, still
    // inside the glass.
    for (double o : {0.0, w * 0.55}) {
        poly(cr, {{x + o, y + h * 0.55}, {x + o + w * 0.3, y}, {x + o + w * 0.4, y}, {x + o + w * 0.1, y + h * 0.55}});
        set_colour(cr, rgb(0xffffff, 0.13));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    with_shadow(
        cv,
        [&](cairo_t* c) {
            // Two nested rectangles under the even-odd rule fill only the ring between them, which
            // leaves the view open. The rule stays in the context's state, so it is set back to
            // winding afterwards.
            cairo_rectangle(c, x - 8, y - 8, w + 16, h + 16);
            cairo_rectangle(c, x, y, w, h);
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
            set_linear(c, x - 8, y - 8, x + w, y + h, {{0, kPaint.lighter(0.2)}, {1, kPaint.darker(0.25)}});
            cairo_fill(c);
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
            // Half a unit inside the outer edge, so the line of width 1 lies wholly on the frame.
            cairo_rectangle(c, x - 7.5, y - 7.5, w + 15, h + 15);
            cairo_set_line_width(c, 1);
            set_colour(c, kPaint.darker(0.5));
            cairo_stroke(c);
        },
        2, 3, 3, kSoot.alpha(0.45));
    // A brick lintel over the opening: one course on end.
    for (double lx = x - 14; lx < x + w + 14; lx += 11) {
        // Bricks 10 wide at a step of 11 leave a joint of 1. They end at y - 9, one unit above the
        // frame's outer edge.
        rounded_rect(cr, lx, y - 24, 10, 15, 1.5);
        set_linear(cr, lx, y - 24, lx + 6, y - 9, {{0, kBrick.lighter(0.12)}, {1, kBrick.darker(0.2)}});
        cairo_fill(cr);
    }
    auto sill = b.nums("sill", 3);
    shelf_board(cv, sill[0], sill[1], sill[2], 7, 9, kPaint.lighter(0.1));
}

// A blueprint pinned to the wall: a flywheel engine in white lines.
void blueprint(const Canvas& cv, double x, double y, double w, double h) {
    cairo_t* cr = cv.cr();
    with_shadow(
        cv,
        [&](cairo_t* c) {
            // The corners are a unit or two off square, so the sheet looks like hand-hung paper.
            cairo_move_to(c, x, y);
            cairo_line_to(c, x + w, y + 2);
            cairo_line_to(c, x + w - 1, y + h);
            cairo_line_to(c, x + 1, y + h - 1);
            cairo_close_path(c);
            set_linear(c, x, y, x + w, y + h, {{0, rgb(0x3a6aa8)}, {1, rgb(0x244a80)}});
            cairo_fill(c);
        },
        2, 3, 3, kSoot.alpha(0.4));
    cairo_save(cr);
    cairo_set_line_width(cr, 0.5);
    set_colour(cr, rgb(0xffffff, 0.14));
    // The whole grid is gathered into one path and stroked once; separate strokes would add up
    // their faint white where lines cross.
    for (double gx = x + 6; gx < x + w; gx += 6) cairo_move_to(cr, gx, y + 2), cairo_line_to(cr, gx, y + h - 2);
    for (double gy = y + 6; gy < y + h; gy += 6) cairo_move_to(cr, x + 2, gy), cairo_line_to(cr, x + w - 2, gy);
    cairo_stroke(cr);
    set_colour(cr, rgb(0xe8f2ff, 0.85));
    cairo_set_line_width(cr, 0.9);
    // The smaller side sets the wheel's size, so it fits sheets of either shape: 100 by 80 gives a
    // radius of 19.2.
    const double cx = x + w * 0.34, cy = y + h * 0.52, r = std::min(w, h) * 0.24;
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    // Without a new sub-path cairo_arc would draw a line from the end of the rim to the start of
    // the hub.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r * 0.25, 0, 2 * kPi);
    for (int i = 0; i < 6; ++i) {
        double a = i * kPi / 3;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.25, cy + std::sin(a) * r * 0.25);
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_rectangle(cr, x + w * 0.6, cy - 6, w * 0.3, 12);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, x + w * 0.6, cy);
    cairo_stroke(cr);
    // Dimension lines and a title block.
    cairo_set_line_width(cr, 0.6);
    // The dimension line is exactly as long as the wheel is wide, with end ticks reaching 3 units
    // above and below it.
    cairo_move_to(cr, cx - r, y + h - 10);
    cairo_line_to(cr, cx + r, y + h - 10);
    cairo_move_to(cr, cx - r, y + h - 13);
    cairo_line_to(cr, cx - r, y + h - 7);
    cairo_move_to(cr, cx + r, y + h - 13);
    cairo_line_to(cr, cx + r, y + h - 7);
    cairo_stroke(cr);
    cairo_rectangle(cr, x + w * 0.6, y + h - 16, w * 0.32, 10);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The right pin sits a unit lower because the sheet's top edge drops by 2 towards that side.
    // Each shadow is drawn before its pin head, which then covers most of it.
    for (auto [px, py] : {std::pair{x + 4, y + 4}, {x + w - 4, y + 5}}) {
        cairo_arc(cr, px + 0.6, py + 0.8, 2.4, 0, 2 * kPi);
        set_colour(cr, kSoot.alpha(0.4));
        cairo_fill(cr);
        cairo_arc(cr, px, py, 2.2, 0, 2 * kPi);
        set_radial(cr, px - 0.7, py - 0.7, 0, 2.4, {{0, rgb(0xff9080)}, {1, rgb(0xb02a20)}});
        cairo_fill(cr);
    }
}

// A wall calendar hung on a nail: a red heading and a grid of days, one ringed.
void calendar(const Canvas& cv, double x, double y, double w, double h) {
    cairo_t* cr = cv.cr();
    with_shadow(
        cv,
        [&](cairo_t* c) {
            cairo_rectangle(c, x, y, w, h);
            set_colour(c, rgb(0xf8f0e0));
            cairo_fill(c);
            cairo_rectangle(c, x, y, w, h * 0.24);
            set_colour(c, rgb(0xc8483a));
            cairo_fill(c);
        },
        2, 3, 3, kSoot.alpha(0.4));
    cairo_set_line_width(cr, 0.5);
    set_colour(cr, rgb(0x5a4a40, 0.6));
    // Seven columns fill the width inside margins of 4, and five rows run from 0.30 to 0.96 of the
    // height, clear of the heading. A sheet 78 wide has cells 10 wide.
    const double gx = x + 4, gy = y + h * 0.3, cw = (w - 8) / 7, ch = (h * 0.66) / 5;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c) cairo_rectangle(cr, gx + c * cw, gy + r * ch, cw, ch);
    cairo_stroke(cr);
    // The half steps hit the middle of a cell, here the fourth column of the third row; a change
    // to the grid's size has to move them too.
    cairo_arc(cr, gx + 3.5 * cw, gy + 2.5 * ch, cw * 0.6, 0, 2 * kPi);
    cairo_set_line_width(cr, 1);
    set_colour(cr, rgb(0xc8483a, 0.8));
    cairo_stroke(cr);
    cairo_rectangle(cr, x + w * 0.25, y + 4, w * 0.5, 3);
    set_colour(cr, rgb(0xffffff, 0.8));
    cairo_fill(cr);
    cairo_arc(cr, x + w / 2, y - 4, 1.6, 0, 2 * kPi);
    set_colour(cr, rgb(0x4a4a50));
    cairo_fill(cr);
    cairo_move_to(cr, x + w / 2, y - 4);
    cairo_line_to(cr, x + 8, y);
    cairo_move_to(cr, x + w / 2, y - 4);
    cairo_line_to(cr, x + w - 8, y);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
}

// Hardboard punched with a grid of holes in a wooden frame, and the metal pegs things hang from.
void pegboard(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    auto g = b.nums("pegboard", 4);
    const double x = g[0], y = g[1], w = g[2], h = g[3];
    soft_rect_shadow(cv, x + 5, y + 6, w, h, 8, kSoot.alpha(0.5));
    cairo_rectangle(cr, x, y, w, h);
    set_linear(cr, x, y, x + w * 0.6, y + h, {{0, kBoard.lighter(0.1)}, {1, kBoard.darker(0.1)}});
    cairo_fill(cr);
    {
        // White multiplied onto the board changes nothing, so only the darker specks of the grain
        // show. The save and restore keep the multiply operator from reaching later drawing.
        Canvas fibre = cv.layer();
        cairo_rectangle(fibre.cr(), x, y, w, h);
        set_colour(fibre.cr(), rgb(0xffffff));
        cairo_fill(fibre.cr());
        apply_grain(fibre.surface(), 0.5, 2, b.seed() + 21);
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
        cv.paint(fibre, 0.35);
        cairo_restore(cr);
    }
    const double pitch = 12.5;
    // The pale disc, set slightly down and right, peeks out from under the dark one as a lit rim.
    // On a board 100 wide the holes stand at 10, 22.5 and so on up to 85, seven in a row.
    for (double hy = y + 10; hy < y + h - 6; hy += pitch)
        for (double hx = x + 10; hx < x + w - 6; hx += pitch) {
            cairo_arc(cr, hx + 0.5, hy + 0.6, 1.7, 0, 2 * kPi);
            set_colour(cr, kBoard.lighter(0.35).alpha(0.55));
            cairo_fill(cr);
            cairo_arc(cr, hx, hy, 1.6, 0, 2 * kPi);
            set_colour(cr, rgb(0x2a1a0c, 0.85));
            cairo_fill(cr);
        }
    // The frame: four battens, lit from the top-left.
    const double f = 9;
    with_shadow(
        cv,
        [&](cairo_t* c) {
            // This ring is there to cast the frame's shadow; the wood panels below cover it. As a
            // solid rectangle it would hide the board.
            cairo_rectangle(c, x - f, y - f, w + 2 * f, h + 2 * f);
            cairo_rectangle(c, x, y, w, h);
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
            set_colour(c, kOak);
            cairo_fill(c);
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
        },
        2, 3, 3, kSoot.alpha(0.45));
    // The top and bottom battens take in the corners and the side ones fit between them, so none
    // overlap.
    wood_panel(cv, x - f, y - f, w + 2 * f, f, kOak.lighter(0.06), 2, b.seed() + 22);
    wood_panel(cv, x - f, y + h, w + 2 * f, f, kOak.darker(0.06), 2, b.seed() + 23);
    wood_panel(cv, x - f, y, f, h, kOak, 2, b.seed() + 24);
    wood_panel(cv, x + w, y, f, h, kOak.darker(0.04), 2, b.seed() + 25);
    // The board's inner edge is shaded by the frame above and to the left.
    inner_shadow(
        cv, [&](cairo_t* c) { cairo_rectangle(c, x, y, w, h); }, 2, 2.5, 3, kSoot.alpha(0.45));
    // Pegs: a stub out of the board that bends up at its tip.
    for (const auto& k : b.rows("hooks", 2)) {
        // The peg's root is 7 units above the listed point and is not snapped to the grid. For a
        // board at 0,0 the hole at 22.5,35 needs the hook 22.5,42.
        const double hx = k[0], hy = k[1];
        Canvas peg = cv.layer();
        cairo_t* pc = peg.cr();
        cairo_set_line_cap(pc, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(pc, hx, hy - 7);
        cairo_curve_to(pc, hx, hy - 2, hx + 0.5, hy + 2, hx + 4, hy + 2);
        cairo_curve_to(pc, hx + 7, hy + 2, hx + 7.5, hy - 1, hx + 7.5, hy - 3);
        cairo_set_line_width(pc, 2.6);
        set_colour(pc, kSteel.darker(0.35));
        // The path is kept for a second, thinner stroke in a light tone, which leaves a dark edge
        // of 0.7 on either side and makes the wire look round.
        cairo_stroke_preserve(pc);
        cairo_set_line_width(pc, 1.2);
        set_colour(pc, kSteel.lighter(0.45));
        cairo_stroke(pc);
        ellipse(pc, hx, hy - 7, 2.6, 2.2);
        set_radial(pc, hx - 0.8, hy - 7.8, 0, 2.8, {{0, kSteel.lighter(0.5)}, {1, kSteel.darker(0.4)}});
        cairo_fill(pc);
        // The shadow is made from the finished peg and must come before it, or it would darken the
        // metal.
        cv.shadow(peg, 2, 2.5, 1.2, kSoot.alpha(0.55));
        cv.paint(peg);
    }
}

}  // namespace baker::workshop
