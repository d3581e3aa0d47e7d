// The Harbour: a sunny dock by the sea with a fisherman's shed, a rowing boat, crates and barrels.
#include <cmath>

#include "landscape.h"
#include "scene_paint.h"
#include "scene_props.h"
#include "style.h"

namespace baker {

namespace {

// Paints the harbour back to front: sky, headland and sea, a rowing boat, mooring posts, the dock,
// the shed, then crates and barrels, with a rope, a glow and a vignette to finish. paint_harbour
// reads the horizon and dock line once and hands them to the helpers that need them, while other
// positions are looked up by name from the SceneBrush. Single pieces come from nums and repeated
// ones from rows, whose sizes also feed the counts passed to props. Later paint covers earlier
// paint, and the boat and posts rely on this to have the dock in front of them.
const Rgba kDock = rgb(0x9a7a5a), kShed = rgb(0x5e8294), kCrate = rgb(0xc0945a), kRope = rgb(0xd8b878);

void sky_and_sea(const SceneBrush& b, double horizon, double dock_y) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    const double W = cv.w();
    cairo_rectangle(cr, 0, 0, W, horizon + 1);
    set_linear(cr, 0, 0, 0, horizon, {{0, rgb(0x3a8ad8)}, {0.6, rgb(0x8ac8f0)}, {1, rgb(0xe0f2fa)}});
    cairo_fill(cr);
    // The sun's glow sits at 0.72 of the width. The glint on the sea and the final glow repeat
    // that fraction, so all three must move together.
    soft_dot(cr, W * 0.72, 40, 200, rgb(0xfffbe8, 0.6));
    cloud(cv, 200, 120, 220, 46, rgb(0xffffff), rgb(0xd8e8f4), b.seed() + 1);
    cloud(cv, 600, 80, 170, 36, rgb(0xffffff), rgb(0xd8e8f4), b.seed() + 2);
    cloud(cv, 820, 150, 120, 28, rgb(0xffffff), rgb(0xd8e8f4), b.seed() + 3);
    // The headland with its lighthouse.
    auto lh = b.nums("lighthouse", 3);
    // The outline closes 1 below the horizon, and the sea painted next trims it to a clean
    // waterline.
    cairo_move_to(cr, lh[0] - 160, horizon + 1);
    cairo_curve_to(cr, lh[0] - 90, horizon - 26, lh[0] - 20, horizon - 30, lh[0] + 40, horizon - 22);
    cairo_curve_to(cr, lh[0] + 80, horizon - 18, W, horizon - 20, W + 10, horizon - 14);
    cairo_line_to(cr, W + 10, horizon + 1);
    cairo_close_path(cr);
    set_linear(cr, 0, horizon - 30, 0, horizon, {{0, rgb(0x7aa08a)}, {1, rgb(0x5a806a)}});
    cairo_fill(cr);
    // The foot stands 24 above the horizon, within the headland, and s scales the whole tower: 1.6
    // s to the top of the wall, 1.86 s to the lamp room's top and 2.1 s to the roof's tip.
    const double lx = lh[0], base = horizon - 24, s = lh[2];
    poly(cr, {{lx - s * 0.22, base},
              {lx + s * 0.22, base},
              {lx + s * 0.14, base - s * 1.6},
              {lx - s * 0.14, base - s * 1.6}});
    set_linear(cr, lx - s * 0.22, 0, lx + s * 0.22, 0, {{0, rgb(0xffffff)}, {1, rgb(0xd0d8e0)}});
    cairo_fill(cr);
    for (double t : {0.35, 0.8}) {
        // The half-width follows the tower's own taper from 0.22 s to 0.14 s, so the bands meet
        // its edges. At t = 0.35 it is 0.192 s, at t = 0.8 it is 0.156 s.
        double y = base - s * 1.6 * t, hw = s * (0.22 - 0.08 * t);
        cairo_rectangle(cr, lx - hw, y - s * 0.12, hw * 2, s * 0.24);
        set_colour(cr, rgb(0xd04a3a));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, lx - s * 0.16, base - s * 1.86, s * 0.32, s * 0.26);
    set_colour(cr, rgb(0xffe890));
    cairo_fill(cr);
    poly(cr, {{lx - s * 0.22, base - s * 1.86}, {lx, base - s * 2.1}, {lx + s * 0.22, base - s * 1.86}});
    set_colour(cr, rgb(0xb03a2e));
    cairo_fill(cr);
    // Sea: darker far off, with glints and little waves nearer.
    cairo_rectangle(cr, 0, horizon, W, dock_y - horizon + 40);
    // The colours end at dock_y although the rectangle runs 40 further; the dock is painted over
    // that surplus.
    set_linear(cr, 0, horizon, 0, dock_y, {{0, rgb(0x2a78b8)}, {0.5, rgb(0x2e8ac0)}, {1, rgb(0x1e6a9a)}});
    cairo_fill(cr);
    Rng rng(b.seed() + 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 160; ++i) {
        // Squaring t crowds the waves towards the horizon: t = 0.5 lands a quarter of the way
        // down. Length and line width grow with the same t, so far waves are short and thin.
        double t = rng.uniform(), y = horizon + 3 + t * t * (dock_y - horizon), x = rng.range(-10, W + 10);
        double len = 4 + t * 16;
        cairo_move_to(cr, x - len, y);
        cairo_curve_to(cr, x - len / 2, y - 1.5 - t * 2, x + len / 2, y - 1.5 - t * 2, x + len, y);
        cairo_set_line_width(cr, 0.6 + t * 1.2);
        set_colour(cr, rgb(0xe8f8ff, rng.range(0.25, 0.6)));
        cairo_stroke(cr);
    }
    // Scaling a unit circle gives an ellipse of 90 by 26 with a matching radial fade. Without the
    // restore, everything painted later would be shifted and stretched too.
    cairo_save(cr);
    cairo_translate(cr, W * 0.72, horizon + 30);
    cairo_scale(cr, 90, 26);
    set_radial(cr, 0, 0, 0, 1, {{0, rgb(0xffffff, 0.35)}, {1, rgb(0xffffff, 0)}});
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_restore(cr);
    for (const auto& sl : b.rows("sails", 3)) {
        // A row holds the boat's centre, the y of its deck and its size. The hull hangs below that
        // y and both sails stand 1 above it, the larger on the right.
        const double sx = sl[0], sy = sl[1], ss = sl[2];
        poly(cr, {{sx - ss * 0.7, sy},
                  {sx + ss * 0.7, sy},
                  {sx + ss * 0.5, sy + ss * 0.22},
                  {sx - ss * 0.5, sy + ss * 0.22}});
        set_colour(cr, rgb(0x6a3a2a));
        cairo_fill(cr);
        poly(cr, {{sx, sy - ss * 1.3}, {sx, sy - 1}, {sx + ss * 0.65, sy - 1}});
        set_colour(cr, rgb(0xfff8ec));
        cairo_fill(cr);
        poly(cr, {{sx - 1, sy - ss * 1.1}, {sx - 1, sy - 1}, {sx - ss * 0.45, sy - 1}});
        set_colour(cr, rgb(0xf0e4d0));
        cairo_fill(cr);
    }
    // The count uses the same rows that the loop painted, so adding a sail to the layout keeps the
    // two in step.
    b.props(1 + int(b.rows("sails", 3).size()));  // the lighthouse and the boats under sail
}

void rowing_boat(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    auto g = b.nums("boat", 4);
    const double x = g[0], rim = g[1], w = g[2], h = g[3];
    // Its reflection and the ripples round it.
    cairo_save(cr);
    // The dark ellipse is centred on the bottom of the hull, which is painted later and covers its
    // middle, leaving a soft rim on the water.
    cairo_translate(cr, x + w / 2, rim + h);
    cairo_scale(cr, w * 0.6, 10);
    set_radial(cr, 0, 0, 0, 1, {{0, rgb(0x0a3a5a, 0.5)}, {1, rgb(0x0a3a5a, 0)}});
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_restore(cr);
    // Inside, seen from above: the far rim and the bottom boards.
    cairo_move_to(cr, x + 6, rim);
    // The control points are 20 above the rim, but a curve of this shape rises only three quarters
    // of that, so the far edge peaks at 15.
    cairo_curve_to(cr, x + w * 0.2, rim - 20, x + w * 0.8, rim - 20, x + w - 6, rim);
    cairo_close_path(cr);
    set_linear(cr, 0, rim - 20, 0, rim, {{0, rgb(0x6a3e22)}, {1, rgb(0x8a5a34)}});
    cairo_fill(cr);
    cairo_rectangle(cr, x + w * 0.3, rim - 14, 12, 14);
    cairo_rectangle(cr, x + w * 0.66, rim - 14, 12, 14);
    set_colour(cr, rgb(0xb08050));
    cairo_fill(cr);
    // The hull, painted, with a lit top strake.
    cairo_move_to(cr, x, rim - 4);
    // The near edge starts 4 above the rim and dips to about 0.5 below it in the middle, so the
    // hull overlaps the interior's straight lower side.
    cairo_curve_to(cr, x + w * 0.3, rim + 2, x + w * 0.7, rim + 2, x + w, rim - 4);
    cairo_curve_to(cr, x + w * 0.92, rim + h * 0.7, x + w * 0.75, rim + h, x + w * 0.5, rim + h);
    cairo_curve_to(cr, x + w * 0.25, rim + h, x + w * 0.08, rim + h * 0.7, x, rim - 4);
    cairo_close_path(cr);
    // The stops at 0.3 and 0.32 almost touch, which turns the gradient into a crisp line between
    // the pale strake and the red hull. With h = 50 the change takes 1 unit.
    set_linear(cr, 0, rim, 0, rim + h,
               {{0, rgb(0xe8e0d0)}, {0.3, rgb(0xd8d0c0)}, {0.32, rgb(0xc8483a)}, {1, rgb(0x8a2a22)}});
    cairo_fill(cr);
    // Filling consumed the hull's path, so the top edge is traced again, alone, to stroke the
    // gunwale without outlining the whole hull.
    cairo_move_to(cr, x, rim - 4);
    cairo_curve_to(cr, x + w * 0.3, rim + 2, x + w * 0.7, rim + 2, x + w, rim - 4);
    cairo_set_line_width(cr, 3);
    set_colour(cr, rgb(0x6a4028));
    cairo_stroke(cr);
    b.props(1);
}

void shed(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    auto g = b.nums("shed", 4);
    auto win = b.nums("shed_window", 4);
    auto bench = b.nums("shed_bench", 3);
    const double x = g[0], top = g[1], w = g[2], bottom = g[1] + g[3];
    soft_rect_shadow(cv, x + 6, top, w, bottom - top, 10, rgb(0x0a1a24, 0.4));
    planks(cv, x, top, w, bottom - top, 16, false, kShed, b.seed() + 11);
    // Clapboard: each board's lower lip throws a thin shadow.
    for (double y = top + 16; y < bottom; y += 16) {
        // The step of 16 equals the board size given to planks above. Change one without the other
        // and the shadows drift off the joints.
        cairo_rectangle(cr, x, y - 1, w, 3);
        set_colour(cr, rgb(0x0a1a24, 0.25));
        cairo_fill(cr);
    }
    // The roof slopes down by 10 from left to right, 12 thick, and overhangs by 10 on the left and
    // 18 on the right.
    poly(cr, {{x - 10, top - 12}, {x + w + 18, top - 2}, {x + w + 18, top + 10}, {x - 10, top}});
    set_linear(cr, 0, top - 12, 0, top + 10, {{0, rgb(0x8a4a3a)}, {1, rgb(0x5a2a22)}});
    cairo_fill(cr);
    // The window: dark glass with the sky in it, a white frame and a sill.
    cairo_rectangle(cr, win[0], win[1], win[2], win[3]);
    set_linear(cr, win[0], win[1], win[0] + win[2], win[1] + win[3],
               {{0, rgb(0x9ac8e0)}, {0.5, rgb(0x3a5a6a)}, {1, rgb(0x1a2a34)}});
    cairo_fill(cr);
    with_shadow(
        cv,
        [&](cairo_t* c) {
            cairo_rectangle(c, win[0] - 6, win[1] - 6, win[2] + 12, win[3] + 12);
            cairo_rectangle(c, win[0], win[1], win[2], win[3]);
            // Under the even-odd rule the inner rectangle cuts a hole in the outer one, leaving a
            // border 6 wide. The default rule would fill both and cover the glass.
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
            set_colour(c, rgb(0xf4f0e8));
            cairo_fill(c);
            // The rule goes back to winding before the glazing bars, because even-odd would punch
            // a hole where the two bars cross.
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
            cairo_rectangle(c, win[0] + win[2] / 2 - 2, win[1], 4, win[3]);
            cairo_rectangle(c, win[0], win[1] + win[3] / 2 - 2, win[2], 4);
            cairo_fill(c);
        },
        2, 2, 2, rgb(0x0a1a24, 0.4));
    shelf_board(cv, win[0] - 8, win[1] + win[3] + 4, win[2] + 16, 6, 8, rgb(0xf0ebe0));
    // A fishing net hung out to dry below the window.
    cairo_save(cr);
    // The net hangs from 22 below the window to 6 above the bench, so the layout must leave more
    // than 28 between them or nh is no longer positive.
    const double ny = win[1] + win[3] + 22, nh = bench[1] - ny - 6;
    cairo_move_to(cr, x + 20, ny);
    cairo_curve_to(cr, x + w * 0.4, ny + 16, x + w * 0.6, ny + 16, x + w - 16, ny);
    cairo_line_to(cr, x + w - 30, ny + nh);
    cairo_line_to(cr, x + 34, ny + nh);
    cairo_close_path(cr);
    // The mesh lines are drawn far beyond the net, and this clip cuts them to its sagging outline.
    // The matching restore lets the floats and bench paint freely again.
    cairo_clip(cr);
    cairo_set_line_width(cr, 0.8);
    set_colour(cr, rgb(0xe8dcc0, 0.8));
    for (double d = -200; d < 400; d += 9) {
        // Each d adds two diagonals from one point, leaning opposite ways, and neighbours cross
        // into diamonds. Starting at -200 and ending near 400 lets lines slant in from both sides.
        cairo_move_to(cr, x + d, ny);
        cairo_line_to(cr, x + d + nh, ny + nh);
        cairo_move_to(cr, x + d, ny);
        cairo_line_to(cr, x + d - nh, ny + nh);
    }
    // One stroke for the whole mesh keeps the crossings at 0.8 opacity; stroking line by line
    // would make every knot brighter.
    cairo_stroke(cr);
    cairo_restore(cr);
    for (int i = 0; i < 5; ++i) {
        // Five floats need four gaps, hence the division by 4: the first sits at x + 30 and the
        // last at x + w - 20.
        cairo_arc(cr, x + 30 + i * (w - 50) / 4, ny + 10, 4, 0, 2 * kPi);
        set_colour(cr, rgb(0xe0a040));
        cairo_fill(cr);
    }
    // The bench outside.
    for (double lx : {bench[0] + 10, bench[0] + bench[2] - 20}) {
        cairo_rectangle(cr, lx, bench[1], 10, bottom - bench[1]);
        set_linear(cr, lx, 0, lx + 10, 0, {{0, kDock.lighter(0.1)}, {1, kDock.darker(0.4)}});
        cairo_fill(cr);
    }
    shelf_board(cv, bench[0], bench[1], bench[2], 10, 10, kDock.lighter(0.05));
    // The 5 repeats the limit of the float loop above and must change with it.
    b.props(1 + 1 + 5 + 1);  // the shed, the net, its floats, the bench
}

void dock(const SceneBrush& b, double dock_y) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    const double W = cv.w(), H = cv.h();
    // The edge beam and the piles under it, then boards that widen towards the viewer.
    cairo_rectangle(cr, 0, dock_y - 4, W, 14);
    set_linear(cr, 0, dock_y - 4, 0, dock_y + 10, {{0, kDock.lighter(0.2)}, {1, kDock.darker(0.35)}});
    cairo_fill(cr);
    Rng rng(b.seed() + 21);
    // Boards begin where the edge beam ends, at dock_y + 10. Each is 9% deeper than the last (9,
    // 9.81, 10.69), which gives the perspective and guarantees that the loop ends.
    double y = dock_y + 10, bh = 9;
    int row = 0;
    while (y < H) {
        // All rows share one generator, and the number of joints per row depends on W, so a
        // different canvas width changes the tint of later boards as well.
        Rgba c = kDock.mix(rng.uniform() < 0.5 ? rgb(0xb89a7a) : rgb(0x7a5a40), rng.range(0, 0.5));
        cairo_rectangle(cr, 0, y, W, bh);
        set_linear(cr, 0, y, 0, y + bh, {{0, c.lighter(0.08)}, {1, c.darker(0.12)}});
        cairo_fill(cr);
        wood_grain(cr, 0, y, W, bh, false, kDock.darker(0.55), 0.35, b.seed() + 30 + uint32_t(row));
        // The dark seam is 1.5 deep from 1 above the board's end, so half a unit spills over; the
        // next board, painted afterwards, covers that.
        cairo_rectangle(cr, 0, y + bh - 1, W, 1.5);
        set_colour(cr, rgb(0x2a1a10, 0.6));
        cairo_fill(cr);
        // Board ends and nails, offset row by row.
        for (double x = rng.range(0, 200); x < W; x += rng.range(180, 320)) {
            cairo_rectangle(cr, x, y, 1.5, bh);
            set_colour(cr, rgb(0x2a1a10, 0.6));
            cairo_fill(cr);
            for (double ny : {y + bh * 0.3, y + bh * 0.7}) {
                cairo_arc(cr, x - 4, ny, 0.9, 0, 2 * kPi);
                // cairo joins this arc to the previous one with a straight line. It encloses no
                // area, so the fill shows two round nails, but a stroke would reveal it.
                cairo_arc(cr, x + 5, ny, 0.9, 0, 2 * kPi);
                set_colour(cr, rgb(0x2a2a2a, 0.6));
                cairo_fill(cr);
            }
        }
        y += bh;
        bh *= 1.09;
        ++row;
    }
}

void crate(const Canvas& cv, double x, double top, double w, double h, uint32_t seed) {
    cairo_t* cr = cv.cr();
    soft_rect_shadow(cv, x + 6, top + 4, w, h, 6, rgb(0x1a1008, 0.4));
    poly(cr, {{x + 6, top - 10}, {x + w - 6, top - 10}, {x + w, top}, {x, top}});
    set_linear(cr, 0, top - 10, 0, top, {{0, kCrate.darker(0.2)}, {1, kCrate.lighter(0.1)}});
    cairo_fill(cr);
    // A board size of h / 4 puts four boards on the front whatever the crate's height. The corner
    // posts and rails go over them and hide the ends.
    planks(cv, x, top, w, h, h / 4, false, kCrate, seed);
    for (double sx : {x, x + w - 10}) wood_panel(cv, sx, top, 10, h, kCrate.darker(0.12), 2, seed + 1);
    wood_panel(cv, x, top, w, 9, kCrate.darker(0.1), 2, seed + 2);
    wood_panel(cv, x, top + h - 9, w, 9, kCrate.darker(0.1), 2, seed + 3);
    // A stencilled star on the side: a shipper's mark. Not a fish, which a round may list.
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, top + h / 2);
    // Basing the size on the shorter side keeps the star inside the front: its points reach 0.3 of
    // that side from the centre.
    const double s = std::min(w, h) * 0.3;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart alternate between the full radius and 0.42 of it. The first
        // is at -90 degrees, straight up since y grows downwards, so the star stands on two
        // points.
        const double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? s * 0.42 : s;
        if (i == 0)
            cairo_move_to(cr, std::cos(a) * r, std::sin(a) * r);
        else
            cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
    }
    cairo_close_path(cr);
    set_colour(cr, rgb(0x2a4a6a, 0.45));
    cairo_fill(cr);
    cairo_restore(cr);
}

void barrel(const Canvas& cv, double x, double top, double w, double h) {
    cairo_t* cr = cv.cr();
    contact_shadow(cv, x + w / 2 + 4, top + h, w * 0.6, 7, 0.5);
    cairo_move_to(cr, x + 4, top);
    // The sides bow out by three quarters of the 8 between end and control points, from x + 4 to x
    // - 2 at mid-height.
    cairo_curve_to(cr, x - 4, top + h * 0.35, x - 4, top + h * 0.65, x + 4, top + h);
    cairo_line_to(cr, x + w - 4, top + h);
    cairo_curve_to(cr, x + w + 4, top + h * 0.65, x + w + 4, top + h * 0.35, x + w - 4, top);
    cairo_close_path(cr);
    set_linear(cr, x, 0, x + w, 0, {{0, rgb(0x9a6a3a)}, {0.3, rgb(0xc8945a)}, {1, rgb(0x5a3a20)}});
    cairo_fill(cr);
    for (double t : {0.14, 0.5, 0.86}) {
        // The hoops run from x - 2 to x + w + 2, exactly the barrel's widest point, so the middle
        // one meets the staves.
        cairo_rectangle(cr, x - 2, top + h * t - 3, w + 4, 6);
        set_linear(cr, x, 0, x + w, 0, {{0, rgb(0x5a5a60)}, {0.3, rgb(0x9a9aa4)}, {1, rgb(0x3a3a40)}});
        cairo_fill(cr);
    }
    // The lid spans the same x + 4 to x + w - 4 as the body's flat top edge and is painted last to
    // round it off.
    ellipse(cr, x + w / 2, top, w / 2 - 4, 6);
    set_linear(cr, 0, top - 6, 0, top + 6, {{0, rgb(0x8a5a30)}, {1, rgb(0xb88450)}});
    cairo_fill(cr);
}

void post(const Canvas& cv, double x, double top, double w, double dock_y) {
    cairo_t* cr = cv.cr();
    // Here x is the centre, not the left edge. The post runs to 8 below dock_y, and the dock
    // painted later hides its foot.
    rounded_rect(cr, x - w / 2, top, w, dock_y + 8 - top, 3);
    set_linear(cr, x - w / 2, 0, x + w / 2, 0, {{0, rgb(0x8a6a4a)}, {0.35, rgb(0xa88a6a)}, {1, rgb(0x4a3424)}});
    cairo_fill(cr);
    ellipse(cr, x, top, w / 2, 3);
    set_colour(cr, rgb(0xb8a080));
    cairo_fill(cr);
    // A coil of rope round it.
    for (int i = 0; i < 4; ++i) {
        // Four loops, 5 apart, climb from 16 to 31 above dock_y. They are half as wide again as
        // the post, and alternate shades keep the turns distinct.
        ellipse(cr, x, dock_y - 16 - i * 5, w * 0.75, 3.5);
        cairo_set_line_width(cr, 3.2);
        set_colour(cr, kRope.darker(0.1 * (i % 2)));
        cairo_stroke(cr);
    }
}

}  // namespace

void paint_harbour(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    const double W = cv.w(), H = cv.h();
    const double horizon = b.num("horizon"), dock_y = b.num("dock_y");
    sky_and_sea(b, horizon, dock_y);
    b.decor("far");
    rowing_boat(b);
    for (const auto& p : b.rows("posts", 3)) post(cv, p[0], p[1], p[2], dock_y);
    b.props(int(b.rows("posts", 3).size()));
    // The dock has to follow the boat and the posts, since its beam and boards cover their lower
    // parts, and precede the shed, crates and barrels that stand on it.
    dock(b, dock_y);
    shed(b);
    uint32_t k = 0;
    // A crate uses its seed and the next three, so steps of 5 keep one crate's grain from
    // repeating in the next: offsets 40 to 43, then 45 to 48.
    for (const auto& c : b.rows("crates", 4)) crate(cv, c[0], c[1], c[2], c[3], b.seed() + 40 + k++ * 5);
    for (const auto& c : b.rows("barrels", 4)) barrel(cv, c[0], c[1], c[2], c[3]);
    b.props(int(b.rows("crates", 4).size() + b.rows("barrels", 4).size()));
    b.decor("mid");
    b.decor("near");
    // A rope slung across the bottom corner, and the bright sea light.
    cairo_move_to(cr, -10, H - 70);
    cairo_curve_to(cr, 120, H - 30, 240, H - 20, 360, H + 10);
    cairo_set_line_width(cr, 7);
    set_colour(cr, kRope.darker(0.2));
    cairo_stroke(cr);
    // Added after the decor so that the light from the sun's side washes over it too; the vignette
    // then darkens the finished picture.
    add_glow(cr, W * 0.72, horizon, 260, rgb(0xfff8e0, 0.12));
    vignette(cv, 0.3, rgb(0x081a2a));
}

}  // namespace baker
