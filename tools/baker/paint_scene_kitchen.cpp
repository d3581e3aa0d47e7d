// Grandma's Kitchen: a painted hutch, a curtained window, a stone hearth with a fire, a laid table.
#include <cmath>

#include "landscape.h"
#include "scene_paint.h"
#include "scene_props.h"
#include "style.h"

namespace baker {

namespace {

const Rgba kPlaster = rgb(0xf0dcb4), kHutch = rgb(0x6a9aa8), kOak = rgb(0x9a6a3e);
const Rgba kStone = rgb(0xb0a08a), kCloth = rgb(0xc8403a), kFire = rgb(0xffa040);

// Draws a checkered floor from y0 to the canvas bottom, seen in perspective with vanishing point
// (vx, vy). Widths scale with distance below vy, reaching 1 at the bottom edge, so y0 must lie
// below vy and vy above the canvas bottom.
void tile_floor(const Canvas& cv, double y0, double vx, double vy, uint32_t seed) {
    cairo_t* cr = cv.cr();
    const double W = cv.w(), H = cv.h();
    cairo_rectangle(cr, 0, y0, W, H - y0);
    set_linear(cr, 0, y0, 0, H, {{0, rgb(0x9a4e2e)}, {1, rgb(0xc0704a)}});
    cairo_fill(cr);
    // Rows of tiles: their depth shrinks towards the horizon.
    std::vector<double> rows;
    // Each entry is the lower edge of one row and the upper edge of the next. At t = 0 the value
    // is y0 itself; at t = 0.6 the divisor is 0.568, so the edge lies about 1.76 times as far
    // below vy as y0 does. The divisor must stay positive, which limits t to below about 1.38.
    for (double t = 0; t < 1.2; t += 0.12) rows.push_back(vy + (y0 - vy) / (1 - t * 0.72));
    Rng rng(seed);
    const double tile = 46;
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        double ya = std::max(y0, rows[r]), yb = rows[r + 1];
        if (ya >= H) break;
        // Scale of the row's upper and lower edges. A tile is 46 * 1.6 = 73.6 wide at the canvas
        // bottom and half that halfway up to vy; using both scales makes each tile a trapezoid
        // whose sides point at the vanishing point.
        double ka = (ya - vy) / (H - vy), kb = (yb - vy) / (H - vy);
        for (int i = -14; i < 14; ++i) {
            double xa0 = vx + i * tile * ka * 1.6, xa1 = vx + (i + 1) * tile * ka * 1.6;
            double xb0 = vx + i * tile * kb * 1.6, xb1 = vx + (i + 1) * tile * kb * 1.6;
            // Comparing with 0 keeps the checks alternating across the vanishing point: for
            // negative odd sums the remainder is -1, which still counts as light.
            bool dark = (i + int(r)) % 2 == 0;
            poly(cr, {{xa0, ya}, {xa1, ya}, {xb1, yb}, {xb0, yb}});
            // Only light tiles draw a random number, for their opacity; dark ones leave the
            // generator where it was.
            set_colour(cr, dark ? rgb(0x8a3e24, 0.45) : rgb(0xe8a070, rng.range(0.1, 0.25)));
            cairo_fill(cr);
        }
        cairo_move_to(cr, 0, ya);
        cairo_line_to(cr, W, ya);
        cairo_set_line_width(cr, 1);
        set_colour(cr, rgb(0x5a2a18, 0.5));
        cairo_stroke(cr);
    }
    // The joints between columns follow the same scale as the tile sides, from y0 down to scale 1
    // at H. They are gathered in one path and stroked once, so the translucent colour doesn't
    // build up where lines meet.
    for (int i = -14; i < 14; ++i) {
        cairo_move_to(cr, vx + (vx + i * tile * 1.6 * (y0 - vy) / (H - vy) - vx), y0);
        cairo_line_to(cr, vx + i * tile * 1.6, H);
    }
    cairo_set_line_width(cr, 1);
    set_colour(cr, rgb(0x5a2a18, 0.45));
    cairo_stroke(cr);
}

// Fills the band with 20-pixel tiles. The last row and column are drawn whole and can run past y1
// and x1; paint_kitchen hides the lower overrun by painting the floor afterwards.
void delft_tiles(const Canvas& cv, double x0, double x1, double y0, double y1, uint32_t seed) {
    cairo_t* cr = cv.cr();
    const double t = 20;
    Rng rng(seed);
    for (double y = y0; y < y1; y += t)
        for (double x = x0; x < x1; x += t) {
            // The inset of 0.6 on each side leaves a 1.2-pixel gap between tiles, where the wall
            // behind shows as the joint.
            rounded_rect(cr, x + 0.6, y + 0.6, t - 1.2, t - 1.2, 1.5);
            set_linear(cr, x, y, x + t, y + t, {{0, rgb(0xfbf8f0)}, {1, rgb(0xe4ded0)}});
            cairo_fill(cr);
            // A little blue flower or corner motif on each tile.
            double cx = x + t / 2, cy = y + t / 2;
            cairo_set_line_width(cr, 0.8);
            set_colour(cr, rgb(0x3a64a8, 0.75));
            if (rng.uniform() < 0.5) {
                // Four petals on the diagonals, 2.8 from the centre: k = 0 gives 45 degrees, so an
                // offset of about (1.98, 1.98).
                for (int k = 0; k < 4; ++k) {
                    double a = k * kPi / 2 + kPi / 4;
                    ellipse(cr, cx + std::cos(a) * 2.8, cy + std::sin(a) * 2.8, 2, 2);
                    cairo_fill(cr);
                }
            } else {
                cairo_arc(cr, cx, cy, 3.2, 0, 2 * kPi);
                cairo_stroke(cr);
            }
            // The first pair is spelled out because it gives the list its element type; bare
            // braces alone could not be deduced.
            for (auto [qx, qy] : {std::pair{x + 2.5, y + 2.5},
                                  {x + t - 2.5, y + 2.5},
                                  {x + 2.5, y + t - 2.5},
                                  {x + t - 2.5, y + t - 2.5}}) {
                cairo_arc(cr, qx, qy, 1, 0, 2 * kPi);
                cairo_fill(cr);
            }
        }
}

// Builds a plate from its shadow, a disc lit from the upper left, a coloured band and a thin inner
// ring. Each arc relies on the fill or stroke before it having emptied the path, since cairo would
// otherwise join the arcs with a line; callers must likewise come in with no open path.
void plate(cairo_t* cr, double cx, double cy, double r, const Rgba& rim) {
    cairo_arc(cr, cx + 1.5, cy + 2, r, 0, 2 * kPi);
    set_colour(cr, rgb(0x1a1008, 0.3));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    set_radial2(cr, cx - r * 0.3, cy - r * 0.3, 0, cx, cy, r,
                {{0, rgb(0xffffff)}, {0.8, rgb(0xf0ece4)}, {1, rgb(0xc8c0b0)}});
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * kPi);
    // The band is centred on 0.8 r and 0.12 r wide, so it runs from 0.74 r to 0.86 r and leaves a
    // pale edge outside it.
    cairo_set_line_width(cr, r * 0.12);
    set_colour(cr, rim);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.35, 0, 2 * kPi);
    cairo_set_line_width(cr, 0.8);
    set_colour(cr, rim.alpha(0.6));
    cairo_stroke(cr);
}

// Paints the hutch back to front: shadow, back boards, plates, side posts and cornice, then
// shelves, cupboard and counter. The first two shelf heights carry plates; the third is the
// counter, where the open rack ends and the cupboard begins.
void hutch(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    auto g = b.nums("hutch", 4);
    auto sh = b.nums("hutch_shelves", 3);
    const double x = g[0], top = g[1], w = g[2], bottom = g[1] + g[3];
    soft_rect_shadow(cv, x + 6, top + 4, w, bottom - top, 10, rgb(0x2a1408, 0.4));
    // Upper rack: painted boards with plates standing along the back.
    planks(cv, x + 12, top + 14, w - 24, sh[2] - top - 14, 22, true, kHutch.darker(0.15), b.seed() + 1);
    const Rgba rims[] = {rgb(0x3a64a8), rgb(0xc0503a), rgb(0x3a8a6a)};
    for (size_t s = 0; s < 2; ++s) {
        double y = sh[s] - 26;
        // Spacing is fixed, so the row reaches x + 36 + 4 * 42 + 17 = x + 221 whatever the width;
        // the hutch must be at least 235 wide to keep plates clear of the right post. Adding s
        // shifts the rim colours by one on the second shelf.
        for (int i = 0; i < 5; ++i) plate(cr, x + 36 + i * 42, y - 4, 17, rims[(i + s) % 3]);
        // A strip in front of the plates: their lowest point is 13 above the shelf, exactly the
        // strip's lower edge, so it seems to hold them in.
        cairo_rectangle(cr, x + 12, sh[s] - 16, w - 24, 3);
        set_colour(cr, kHutch.darker(0.3));
        cairo_fill(cr);
    }
    for (double side : {x, x + w - 14}) wood_panel(cv, side, top, 14, sh[2] - top, kHutch, 3, b.seed() + 2);
    // Cornice with a scalloped apron.
    wood_panel(cv, x - 6, top - 4, w + 12, 18, kHutch.lighter(0.08), 3, b.seed() + 3);
    for (int i = 0; i < 9; ++i) {
        // y grows downwards, so the arc from 0 to pi is the lower half of a circle. The radius is
        // half the spacing, so neighbours just touch: a width of 252 gives centres 28 apart and a
        // radius of 14.
        cairo_arc(cr, x + 14 + i * (w - 28) / 8.0, top + 14, (w - 28) / 16.0, 0, kPi);
        set_colour(cr, kHutch);
        cairo_fill(cr);
    }
    for (size_t s = 0; s < 2; ++s) shelf_board(cv, x + 12, sh[s], w - 24, 5, 6, kHutch.lighter(0.05));
    // Lower cupboard with two doors and the worn counter top.
    wood_panel(cv, x, sh[2], w, bottom - sh[2], kHutch.darker(0.05), 0, b.seed() + 4);
    for (int d = 0; d < 2; ++d) {
        double dx = x + 10 + d * (w - 20) / 2;
        wood_panel(cv, dx + 2, sh[2] + 16, (w - 20) / 2 - 4, bottom - sh[2] - 30, kHutch, 4,
                   b.seed() + 5 + uint32_t(d));
        // Knobs sit beside the meeting edge of the doors: 12 left of it on the left door and 10
        // right of it on the right one.
        knob(cr, dx + (d == 0 ? (w - 20) / 2 - 12 : 10), (sh[2] + bottom) / 2 + 4, 3, rgb(0xd8b060));
    }
    shelf_board(cv, x - 4, sh[2], w + 8, 8, 10, kOak.lighter(0.1));
    // The 2 * 5 repeats the bounds of the plate loops above and must change with them.
    b.props(1 + 2 * 5);  // the hutch and its plates
}

void kitchen_window(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    auto g = b.nums("window", 4);
    const double x = g[0], y = g[1], w = g[2], h = g[3];
    // The view is clipped to the opening, so the cloud, the trees and the grass strip, which ends
    // at 1.05 h, can overrun it. The restore must come before the frame, which lies outside that
    // clip.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    set_linear(cr, 0, y, 0, y + h, {{0, rgb(0x8ccaf0)}, {1, rgb(0xe6f4e8)}});
    cairo_paint(cr);
    cloud(cv, x + w * 0.3, y + h * 0.3, w * 0.5, 22, rgb(0xffffff), rgb(0xe0e8f0), b.seed() + 11);
    for (int i = 0; i < 6; ++i) round_tree(cr, x + i * 42, y + h * 0.95, 26, rgb(0x5a9a4a), rgb(0x8cc46a));
    cairo_rectangle(cr, x, y + h * 0.85, w, h * 0.2);
    set_colour(cr, rgb(0x7ab24e));
    cairo_fill(cr);
    cairo_restore(cr);
    with_shadow(
        cv,
        [&](cairo_t* c) {
            cairo_rectangle(c, x - 8, y - 8, w + 16, h + 16);
            cairo_rectangle(c, x, y, w, h);
            // With even-odd filling the inner rectangle becomes a hole in the outer one, leaving a
            // frame 8 wide. The rule has to go back to winding before the glazing bars, or the 6
            // by 6 square where they cross would be left empty.
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
            set_colour(c, rgb(0xf4efe4));
            cairo_fill(c);
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
            cairo_rectangle(c, x + w / 2 - 3, y, 6, h);
            cairo_rectangle(c, x, y + h / 2 - 3, w, 6);
            cairo_fill(c);
        },
        2, 3, 3, rgb(0x2a1408, 0.35));
    // A faint slanted streak of reflected light, laid over the glass and the bars alike.
    cairo_move_to(cr, x + 10, y + h);
    cairo_line_to(cr, x + w * 0.4, y);
    cairo_line_to(cr, x + w * 0.5, y);
    cairo_line_to(cr, x + 24, y + h);
    cairo_close_path(cr);
    set_colour(cr, rgb(0xffffff, 0.16));
    cairo_fill(cr);
    // Gingham curtains gathered at the sides, and a valance.
    for (int side : {-1, 1}) {
        double cx = side < 0 ? x - 12 : x + w + 12;
        // The curtain is built on its own layer so that its shadow can be cast from the finished
        // shape; the shadow goes onto the canvas first, then the cloth over it.
        Canvas l = cv.layer();
        cairo_t* lc = l.cr();
        cairo_move_to(lc, cx - side * 4, y - 14);
        cairo_curve_to(lc, cx + side * 44, y + 40, cx + side * 2, y + h * 0.6, cx + side * 18, y + h + 10);
        cairo_line_to(lc, cx - side * 26, y + h + 12);
        cairo_curve_to(lc, cx - side * 30, y + h * 0.5, cx - side * 34, y + 40, cx - side * 30, y - 14);
        cairo_close_path(lc);
        cairo_save(lc);
        // Preserving the path lets the same outline serve as the clip for the stripes and as the
        // shape of the base fill.
        cairo_clip_preserve(lc);
        set_colour(lc, rgb(0xfaf2ea));
        cairo_fill(lc);
        for (double gx = cx - 60; gx < cx + 60; gx += 8) {
            cairo_rectangle(lc, gx, y - 20, 4, h + 40);
        }
        // The two sets of stripes must be filled separately. Each covers at 0.5, so where they
        // cross the red reaches 1 - 0.5 * 0.5 = 0.75, which gives the gingham its darker squares;
        // one joint fill would be flat.
        set_colour(lc, kCloth.alpha(0.5));
        cairo_fill(lc);
        for (double gy = y - 20; gy < y + h + 20; gy += 8) cairo_rectangle(lc, cx - 60, gy, 120, 4);
        set_colour(lc, kCloth.alpha(0.5));
        cairo_fill(lc);
        set_linear(lc, cx - 34, 0, cx + 34, 0,
                   {{0, rgb(0x000000, 0.0)}, {0.5, rgb(0x000000, 0.12)}, {1, rgb(0x000000, 0)}});
        cairo_paint(lc);
        cairo_restore(lc);
        cv.shadow(l, 3, 3, 3, rgb(0x2a1408, 0.35));
        cv.paint(l);
    }
    with_shadow(
        cv,
        [&](cairo_t* c) {
            cairo_move_to(c, x - 40, y - 18);
            cairo_line_to(c, x + w + 40, y - 18);
            // The outline is at the right end after the top edge, so the scallops run backwards.
            // The step with i = 8 rounds off the right end, and the other eight each draw one
            // scallop to the left.
            for (int i = 8; i >= 0; --i) {
                double sx = x - 40 + i * (w + 80) / 8.0;
                cairo_curve_to(c, sx + 6, y + 12, sx + (w + 80) / 16.0, y + 14, sx, y + 4);
            }
            cairo_close_path(c);
            set_colour(c, kCloth);
            cairo_fill(c);
        },
        2, 3, 3, rgb(0x2a1408, 0.35));
    auto sill = b.nums("sill", 3);
    shelf_board(cv, sill[0], sill[1], sill[2], 7, 9, rgb(0xf4efe4).darker(0.06));
    b.props(3);  // the window and its two curtains
}

// Paints the chimney breast from the ceiling to the floor, then the opening, logs, flames and
// mantel in front of it. The second "hearth" number is the right edge, not a width as in the hutch
// and table lists.
void hearth(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    auto g = b.nums("hearth", 3);
    auto f = b.nums("fireplace", 4);
    auto hs = b.nums("hearth_stone", 3);
    const double x0 = g[0], x1 = g[1], mantel = g[2], floor_y = b.num("floor_y");
    soft_rect_shadow(cv, x0 - 4, 0, x1 - x0 + 10, floor_y, 10, rgb(0x2a1408, 0.45));
    // Fieldstones of the chimney breast.
    cairo_rectangle(cr, x0, 0, x1 - x0, floor_y);
    set_colour(cr, kStone.darker(0.35));
    cairo_fill(cr);
    Rng rng(b.seed() + 21);
    for (double y = 0; y < floor_y; y += 22)
        for (double x = x0 - rng.range(0, 20); x < x1; x += rng.range(30, 46)) {
            double sw = rng.range(26, 42), sh = rng.range(16, 21);
            rounded_rect(cr, x + 1.5, y + 1.5, sw - 3, sh, 6);
            Rgba c = kStone.mix(rng.uniform() < 0.5 ? rgb(0xd0c4ac) : rgb(0x8a7a68), rng.range(0, 0.6));
            set_linear(cr, x, y, x + sw * 0.3, y + sh, {{0, c.lighter(0.15)}, {1, c.darker(0.15)}});
            cairo_fill(cr);
        }
    // The opening: soot black, a fire and its glow.
    const double fx = f[0], fy = f[1], fw = f[2], fh = f[3];
    cairo_move_to(cr, fx, fy + fh);
    cairo_line_to(cr, fx, fy + 30);
    // The control points at fy - 6 pull the curve up only part of the way: its crown lies at fy +
    // 3.
    cairo_curve_to(cr, fx, fy - 6, fx + fw, fy - 6, fx + fw, fy + 30);
    cairo_line_to(cr, fx + fw, fy + fh);
    cairo_close_path(cr);
    set_linear(cr, 0, fy, 0, fy + fh, {{0, rgb(0x0a0604)}, {1, rgb(0x2a140a)}});
    cairo_fill(cr);
    const double base = fy + fh - 6, mid = fx + fw / 2;
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        // Moving the origin to each log's centre lets the tilt, the shape and the shading use the
        // same local coordinates; the outer two logs lean by 0.3 radians in opposite directions.
        cairo_translate(cr, mid + (i - 1) * 26, base - 4);
        cairo_rotate(cr, (i - 1) * 0.3);
        rounded_rect(cr, -34, -6, 68, 12, 6);
        set_linear(cr, 0, -6, 0, 6, {{0, rgb(0x8a5a34)}, {1, rgb(0x3a2010)}});
        cairo_fill(cr);
        cairo_restore(cr);
    }
    for (int i = 0; i < 5; ++i) {
        // t runs over -1, -0.5, 0, 0.5, 1, giving heights of 40, 55, 70, 55 and 40: tallest in the
        // middle, with the outer tips leaning outwards by up to 6. Dividing by 2.0 is needed, as
        // integer division would lose the halves.
        double t = (i - 2) / 2.0, fhh = 70 - std::abs(t) * 30;
        double bx = mid + t * 38;
        cairo_move_to(cr, bx - 16, base - 6);
        cairo_curve_to(cr, bx - 18, base - fhh * 0.5, bx - 2, base - fhh * 0.7, bx + t * 6, base - fhh);
        cairo_curve_to(cr, bx + 4, base - fhh * 0.6, bx + 18, base - fhh * 0.4, bx + 16, base - 6);
        cairo_close_path(cr);
        set_linear(cr, 0, base - fhh, 0, base,
                   {{0, rgb(0xffe080, 0.0)}, {0.3, rgb(0xffc040, 0.9)}, {1, rgb(0xff6020)}});
        cairo_fill(cr);
    }
    add_glow(cr, mid, base - 30, 150, kFire.alpha(0.35));
    // Mantel beam.
    with_shadow(
        cv,
        [&](cairo_t* c) {
            cairo_rectangle(c, x0 - 6, mantel, x1 - x0 + 12, 18);
            set_linear(c, 0, mantel, 0, mantel + 18, {{0, kOak.lighter(0.15)}, {1, kOak.darker(0.35)}});
            cairo_fill(c);
        },
        2, 5, 5, rgb(0x1a0c04, 0.5));
    shelf_board(cv, x0 - 8, mantel, x1 - x0 + 16, 8, 16, kOak);
    shelf_board(cv, hs[0], hs[1], hs[2], 8, 12, kStone.darker(0.1));
    b.props(1 + 3);  // the fireplace and the logs burning in it
}

// Paints the legs first, then the table top, the hanging cloth and finally the check on the top.
// The legs begin at top + 40 and the cloth hangs at least to top + 44, so their upper ends stay
// hidden.
void table(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    auto g = b.nums("table", 4);
    const double x = g[0], top = g[1], w = g[2], bottom = g[1] + g[3];
    contact_shadow(cv, x + w / 2 + 8, bottom, w * 0.56, 12, 0.5);
    for (double lx : {x + 22, x + w - 36}) {
        cairo_rectangle(cr, lx, top + 40, 14, bottom - top - 40);
        set_linear(cr, lx, 0, lx + 14, 0, {{0, kOak.lighter(0.15)}, {1, kOak.darker(0.4)}});
        cairo_fill(cr);
    }
    // Top seen from above, the cloth over it and its scalloped drop.
    poly(cr, {{x + 10, top - 12}, {x + w - 10, top - 12}, {x + w, top}, {x, top}});
    set_linear(cr, 0, top - 12, 0, top, {{0, rgb(0xe8d8c8)}, {1, rgb(0xfaf0e6)}});
    cairo_fill(cr);
    Canvas l = cv.layer();
    cairo_t* lc = l.cr();
    cairo_move_to(lc, x - 4, top);
    cairo_line_to(lc, x + w + 4, top);
    cairo_line_to(lc, x + w + 6, top + 44);
    // As with the valance, the hem is drawn from right to left: the first step starts and ends at
    // the right corner, the other ten make the scallops.
    for (int i = 10; i >= 0; --i) {
        double sx = x - 6 + i * (w + 12) / 10.0;
        cairo_curve_to(lc, sx + 14, top + 52, sx + (w + 12) / 20.0, top + 54, sx, top + 44);
    }
    cairo_close_path(lc);
    cairo_save(lc);
    cairo_clip_preserve(lc);
    set_colour(lc, rgb(0xfaf2ea));
    cairo_fill(lc);
    for (double gx = x - 10; gx < x + w + 10; gx += 10) cairo_rectangle(lc, gx, top, 5, 60);
    // Stripes at 0.45 give about 0.70 where both directions cross.
    set_colour(lc, kCloth.alpha(0.45));
    cairo_fill(lc);
    for (double gy = top + 2; gy < top + 60; gy += 10) cairo_rectangle(lc, x - 10, gy, w + 20, 5);
    set_colour(lc, kCloth.alpha(0.45));
    cairo_fill(lc);
    set_linear(lc, 0, top, 0, top + 56, {{0, rgb(0x000000, 0)}, {1, rgb(0x000000, 0.25)}});
    cairo_paint(lc);
    cairo_restore(lc);
    cv.shadow(l, 2, 4, 4, rgb(0x2a1408, 0.4));
    cv.paint(l);
    // The cloth's top: the same check, foreshortened.
    cairo_save(cr);
    poly(cr, {{x + 10, top - 12}, {x + w - 10, top - 12}, {x + w, top}, {x, top}});
    cairo_clip(cr);
    // Start, spacing and stripe width match the vertical stripes of the drop, so they run on
    // unbroken over the table's front edge; change both loops together.
    for (double gx = x - 10; gx < x + w + 10; gx += 10) {
        // The back end of each stripe moves 3 percent towards the table's centre line: a stripe
        // 100 to the right of it shifts left by 3, so the stripes draw together with distance.
        poly(cr, {{gx + (gx - (x + w / 2)) * -0.03, top - 12},
                  {gx + 5 + (gx - (x + w / 2)) * -0.03, top - 12},
                  {gx + 5, top},
                  {gx, top}});
    }
    set_colour(cr, kCloth.alpha(0.35));
    cairo_fill(cr);
    for (double gy = top - 12; gy < top; gy += 4) cairo_rectangle(cr, x, gy, w, 2);
    set_colour(cr, kCloth.alpha(0.3));
    cairo_fill(cr);
    cairo_restore(cr);
    b.props(1);
}

// The rail holds whisks and box graters, never pans: a pan here would pass for the listed one.
void whisk(cairo_t* c, double px, double py, double r) {
    // The wires run from here to py + r, and the handle stands 22 higher still, so the whisk's
    // highest point is py - r - 26. rail_utensils relies on that figure for its hook.
    const double top = py - r - 4, bottom = py + r;
    rounded_rect(c, px - 2.5, top - 22, 5, 24, 2.5);
    set_linear(c, px - 2.5, 0, px + 2.5, 0, {{0, kOak.darker(0.3)}, {0.5, kOak.lighter(0.15)}, {1, kOak.darker(0.35)}});
    cairo_fill(c);
    for (int i = -3; i <= 3; ++i) {
        // Wires fan out evenly on both sides of a straight middle one: with r = 30 the outermost
        // spread is 18.6. All of them meet again at the bottom point.
        const double spread = r * 0.62 * i / 3.0;
        cairo_move_to(c, px + spread * 0.12, top);
        cairo_curve_to(c, px + spread * 1.5, top + (bottom - top) * 0.45, px + spread * 1.2, bottom, px, bottom);
    }
    cairo_set_line_width(c, 1.6);
    set_colour(c, rgb(0x4a5058));
    // The path is kept and stroked again thinner and lighter, which leaves each wire with a dark
    // edge.
    cairo_stroke_preserve(c);
    cairo_set_line_width(c, 0.7);
    set_colour(c, rgb(0xe4e8ec));
    cairo_stroke(c);
}

// Draws a handle loop and a body that widens downwards from 0.42 r to 0.62 r on each side of px,
// then punches rows of holes into it.
void grater(cairo_t* c, double px, double py, double r) {
    const double top = py - r, bottom = py + r, wt = r * 0.42, wb = r * 0.62;
    cairo_move_to(c, px - 5, top + 1);
    cairo_curve_to(c, px - 5, top - 12, px + 5, top - 12, px + 5, top + 1);
    cairo_set_line_width(c, 2.2);
    set_colour(c, rgb(0x4a4a52));
    cairo_stroke(c);
    cairo_move_to(c, px - wt, top);
    cairo_line_to(c, px + wt, top);
    cairo_line_to(c, px + wb, bottom);
    cairo_line_to(c, px - wb, bottom);
    cairo_close_path(c);
    set_linear(c, px - wb, 0, px + wb, 0,
               {{0, rgb(0x8a9098)}, {0.35, rgb(0xe0e4e8)}, {0.7, rgb(0xb0b6bc)}, {1, rgb(0x6a7078)}});
    cairo_fill_preserve(c);
    cairo_set_line_width(c, 0.8);
    set_colour(c, rgb(0x4a4e56));
    cairo_stroke(c);
    for (double gy = top + 4; gy < bottom - 3; gy += 4.5) {
        // The half width of the body at this height, less a margin of 3. With r = 30 it is 12.6 at
        // the top and 18.6 at the bottom, so holes halfway down reach 12.6 to each side. If r is
        // below about 7 the upper rows come out negative and get no holes.
        const double t = (gy - top) / (bottom - top), half = wt + (wb - wt) * t - 3;
        for (double gx = px - half; gx <= px + half; gx += 4) {
            ellipse(c, gx, gy, 1.1, 0.7);
            set_colour(c, rgb(0x3a3e46, 0.75));
            cairo_fill(c);
        }
    }
}

// Hangs one tool per row of (x, y, r) from a rail, all drawn in one callback so that they cast
// their shadow together.
void rail_utensils(const SceneBrush& b) {
    const auto tools = b.rows("rail_utensils", 3);
    double x0 = 1e9, x1 = -1e9;
    // The rail reaches 20 past the outermost tools: a single one at x = 500 with r = 30 gives 450
    // to 550. The list needs at least one row, since the starting values would otherwise leave a
    // negative width.
    for (const auto& p : tools) x0 = std::min(x0, p[0] - p[2] - 20), x1 = std::max(x1, p[0] + p[2] + 20);
    with_shadow(
        b.cv,
        [&](cairo_t* c) {
            rounded_rect(c, x0, 62, x1 - x0, 5, 2.5);
            set_colour(c, rgb(0x3a3a40));
            cairo_fill(c);
            for (size_t i = 0; i < tools.size(); ++i) {
                const double px = tools[i][0], py = tools[i][1], r = tools[i][2];
                // The position in the list picks the tool: even entries are whisks, odd ones
                // graters. The hook length must follow the shape drawn, and 26 ends it exactly at
                // the top of the whisk's handle.
                const double hook = py - r - (i % 2 ? 12 : 26);
                cairo_move_to(c, px, 67);
                cairo_line_to(c, px, hook);
                cairo_set_line_width(c, 1.4);
                set_colour(c, rgb(0x3a3a40));
                cairo_stroke(c);
                if (i % 2)
                    grater(c, px, py, r);
                else
                    whisk(c, px, py, r);
            }
        },
        3, 4, 3, rgb(0x2a1408, 0.35));
    b.props(int(tools.size()));
}

}  // namespace

void paint_kitchen(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    const double W = cv.w();
    const double floor_y = b.num("floor_y");
    auto vp = b.nums("vanish", 2);
    auto tiles = b.nums("tiles", 2);
    // Walls: warm plaster, a tiled band, and a skirting board.
    cairo_rectangle(cr, 0, 0, W, floor_y);
    set_linear(cr, 0, 0, 0, floor_y, {{0, kPlaster.darker(0.12)}, {0.5, kPlaster}, {1, kPlaster.darker(0.08)}});
    cairo_fill(cr);
    {
        // The stains go on a separate layer so that the blur softens them without touching the
        // wall. The tiles are painted afterwards and stay unstained.
        Canvas mottle = cv.layer();
        Rng rng(b.seed());
        for (int i = 0; i < 40; ++i) {
            ellipse(mottle.cr(), rng.range(0, W), rng.range(0, floor_y), rng.range(20, 60), rng.range(14, 40));
            set_colour(mottle.cr(), rgb(0xb8945a, rng.range(0.04, 0.1)));
            cairo_fill(mottle.cr());
        }
        mottle.blur(8);
        cv.paint(mottle);
    }
    delft_tiles(cv, 0, W, tiles[0], floor_y, b.seed() + 2);
    cairo_rectangle(cr, 0, tiles[0] - 4, W, 5);
    set_colour(cr, rgb(0x3a64a8));
    cairo_fill(cr);
    // The opaque floor must follow the stains and wall tiles, as both can spill below floor_y.
    tile_floor(cv, floor_y, vp[0], vp[1], b.seed() + 3);
    set_linear(cr, 0, floor_y - 12, 0, floor_y + 2, {{0, rgb(0x8a5a34)}, {1, rgb(0x5a3420)}});
    // The skirting overlaps the floor by 2 pixels to cover the seam, and the fading shadow starts
    // right where it ends.
    cairo_rectangle(cr, 0, floor_y - 12, W, 14);
    cairo_fill(cr);
    set_linear(cr, 0, floor_y + 2, 0, floor_y + 14, {{0, rgb(0x1a0c04, 0.5)}, {1, rgb(0x1a0c04, 0)}});
    cairo_rectangle(cr, 0, floor_y + 2, W, 12);
    cairo_fill(cr);
    // Warm window light on the wall.
    auto win = b.nums("window", 4);
    add_glow(cr, win[0] + win[2] / 2, win[1] + win[3] / 2, 260, rgb(0xfff0c8, 0.22));
    // Requested before the furniture, so that whatever this layer paints lies behind it; "mid" and
    // "near" follow once the table is done.
    b.decor("far");
    kitchen_window(b);
    hutch(b);
    hearth(b);
    rail_utensils(b);
    table(b);
    b.decor("mid");
    b.decor("near");
    // Sunlight through the window across the room; the fire warms the right.
    Pts beam = {{win[0], win[1]}, {win[0] + win[2], win[1]}, {win[0] + win[2] + 180, cv.h()}, {win[0] + 60, cv.h()}};
    light_shaft(cv, beam, rgb(0xfff0c0, 0.12), rgb(0xfff0c0, 0.03), 12);
    motes(cv, beam, 60, rgb(0xfff4d8, 0.8), b.seed() + 9);
    auto f = b.nums("fireplace", 4);
    // The light comes after all objects so that it tints them too, and the vignette goes last to
    // darken the finished picture.
    add_glow(cr, f[0] + f[2] / 2, f[1] + f[3], 260, kFire.alpha(0.12));
    vignette(cv, 0.36, rgb(0x2a1004));
}

}  // namespace baker
