// The Tinker's Workshop: a limewashed brick wall with a steel-framed window, a pegboard of tools
// over a heavy work bench under a green enamel lamp, a parts cabinet and open shelving.
#include <cmath>

#include "scene_paint.h"
#include "scene_props.h"
#include "style.h"
#include "workshop_wall.h"

namespace baker {

namespace {

using namespace workshop;

// A tall cabinet of little parts drawers, painted green, with brass label holders.
void parts_cabinet(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    auto g = b.nums("cabinet", 4);
    const double x = g[0], top = g[1], w = g[2], bottom = g[1] + g[3];
    soft_rect_shadow(cv, x + 8, top + 4, w - 4, bottom - top - 6, 9, kSoot.alpha(0.5));
    contact_shadow(cv, x + w / 2 + 6, bottom, w * 0.56, 9, 0.55);
    const double body = top + 9, plinth = bottom - 10;
    wood_panel(cv, x + 4, body, w - 8, plinth - body, kPaint.darker(0.15), 0, b.seed() + 31);
    const int rows = 3, cols = 4;
    const double dx0 = x + 10, dy0 = body + 5, dw = (w - 20) / cols, dh = (plinth - body - 8) / rows;
    Rng rng(b.seed() + 32);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const double dx = dx0 + c * dw, dy = dy0 + r * dh;
            // One drawer stands a little open, showing its shadowed gap.
            const bool open = r == 1 && c == 2;
            if (open) {
                cairo_rectangle(cr, dx + 1, dy + 1, dw - 2, dh - 2);
                set_colour(cr, kSoot.alpha(0.8));
                cairo_fill(cr);
            }
            const double ox = open ? 2 : 0, oy = open ? 3 : 0;
            wood_panel(cv, dx + 1.5 - ox, dy + 1.5 + oy, dw - 3, dh - 3,
                       kPaint.mix(kPaint.lighter(0.12), rng.uniform()), 2.5, b.seed() + 40 + uint32_t(r * cols + c));
            const double cx = dx + dw / 2 - ox, cy = dy + dh * 0.38 + oy;
            rounded_rect(cr, cx - 9, cy - 4.5, 18, 9, 1.5);
            set_linear(cr, 0, cy - 4.5, 0, cy + 4.5, {{0, kBrass.lighter(0.35)}, {1, kBrass.darker(0.35)}});
            cairo_fill(cr);
            rounded_rect(cr, cx - 7, cy - 3, 14, 6, 1);
            set_colour(cr, rgb(0xf4ead4));
            cairo_fill(cr);
            cairo_move_to(cr, cx - 5, cy);
            cairo_line_to(cr, cx + rng.range(-1, 5), cy);
            cairo_set_line_width(cr, 0.8);
            set_colour(cr, rgb(0x4a3a30, 0.7));
            cairo_stroke(cr);
            knob(cr, cx, dy + dh * 0.72 + oy, 2.6, kBrass);
        }
    wood_panel(cv, x, body, 6, plinth - body, kPaint.lighter(0.05), 2, b.seed() + 33);
    wood_panel(cv, x + w - 6, body, 6, plinth - body, kPaint.darker(0.1), 2, b.seed() + 34);
    wood_panel(cv, x + 2, plinth, w - 4, bottom - plinth, kPaint.darker(0.3), 2, b.seed() + 35);
    shelf_board(cv, x - 5, top, w + 10, 8, 9, kOak.lighter(0.08));
}

// The heavy bench: a thick laminated top, an apron with a drawer, four legs and a low shelf.
void work_bench(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    auto g = b.nums("bench", 4);
    const double x = g[0], top = g[1], w = g[2], bottom = g[1] + g[3], shelf = b.num("bench_shelf");
    const double thick = 20, apron = top + thick + 16, leg = 22;
    // The space under the bench is in the bench's own shadow.
    set_linear(cr, 0, top, 0, bottom, {{0, kSoot.alpha(0.75)}, {0.6, kSoot.alpha(0.45)}, {1, kSoot.alpha(0.25)}});
    cairo_rectangle(cr, x + 8, top, w - 16, bottom - top);
    cairo_fill(cr);
    contact_shadow(cv, x + w / 2 + 8, bottom - 2, w * 0.54, 12, 0.6);
    // Back legs, deeper in the dark.
    for (double lx : {x + 34, x + w - 34 - leg * 0.8}) {
        cairo_rectangle(cr, lx, apron, leg * 0.8, bottom - 14 - apron);
        set_colour(cr, kOak.darker(0.62));
        cairo_fill(cr);
    }
    // The low shelf between the legs.
    shelf_board(cv, x + 14, shelf, w - 28, 9, 9, kPine.darker(0.1));
    // Front legs.
    for (double lx : {x + 10, x + w - 10 - leg}) {
        cairo_rectangle(cr, lx, apron - 2, leg, bottom - apron + 2);
        set_linear(cr, lx, 0, lx + leg, 0, {{0, kOak.lighter(0.12)}, {0.3, kOak}, {1, kOak.darker(0.45)}});
        cairo_fill(cr);
        wood_grain(cr, lx, apron, leg, bottom - apron, true, kOak.darker(0.55), 0.35, uint32_t(lx));
        contact_shadow(cv, lx + leg / 2 + 3, bottom, leg * 0.9, 4, 0.6);
    }
    // Apron with a drawer in the middle.
    wood_panel(cv, x + 6, top + thick, w - 12, apron - top - thick, kOak.darker(0.12), 2, b.seed() + 51);
    const double dw = 120, dx = x + w / 2 - dw / 2;
    wood_panel(cv, dx, top + thick + 2, dw, apron - top - thick - 4, kOak.darker(0.02), 2.5, b.seed() + 52);
    rounded_rect(cr, dx + dw / 2 - 12, top + thick + 7, 24, 4, 2);
    set_linear(cr, 0, top + thick + 7, 0, top + thick + 11, {{0, kSteel.lighter(0.4)}, {1, kSteel.darker(0.4)}});
    cairo_fill(cr);
    // The top: maple strips glued side by side, seen a little from above, the front edge worn.
    const double depth = 14;
    Rgba maple = rgb(0xc89058);
    poly(cr, {{x + 6, top - depth}, {x + w - 6, top - depth}, {x + w, top}, {x, top}});
    set_linear(cr, 0, top - depth, 0, top, {{0, maple.darker(0.18)}, {1, maple.lighter(0.08)}});
    cairo_fill(cr);
    cairo_save(cr);
    poly(cr, {{x + 6, top - depth}, {x + w - 6, top - depth}, {x + w, top}, {x, top}});
    cairo_clip(cr);
    for (int i = 1; i < 5; ++i) {
        double yy = top - depth + depth * i / 5.0;
        cairo_move_to(cr, x, yy);
        cairo_line_to(cr, x + w, yy);
    }
    cairo_set_line_width(cr, 0.6);
    set_colour(cr, maple.darker(0.4).alpha(0.5));
    cairo_stroke(cr);
    wood_grain(cr, x, top - depth, w, depth, false, maple.darker(0.5), 0.3, b.seed() + 53);
    // Old stains and a few saw nicks.
    Rng rng(b.seed() + 54);
    for (int i = 0; i < 6; ++i) {
        ellipse(cr, rng.range(x + 20, x + w - 20), top - rng.range(3, depth - 3), rng.range(6, 16), rng.range(1.5, 3));
        set_colour(cr, rgb(0x5a3a20, rng.range(0.12, 0.25)));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_rectangle(cr, x, top, w, thick);
    set_linear(cr, 0, top, 0, top + thick,
               {{0, maple.lighter(0.1)}, {0.35, maple.darker(0.05)}, {1, maple.darker(0.35)}});
    cairo_fill(cr);
    for (double sx = x + 6; sx < x + w; sx += rng.range(16, 26)) {
        cairo_move_to(cr, sx, top + 1);
        cairo_line_to(cr, sx, top + thick - 1);
    }
    cairo_set_line_width(cr, 0.6);
    set_colour(cr, maple.darker(0.45).alpha(0.45));
    cairo_stroke(cr);
    wood_grain(cr, x, top, w, thick, false, maple.darker(0.55), 0.3, b.seed() + 55);
    cairo_rectangle(cr, x, top, w, 1);
    set_colour(cr, maple.lighter(0.5).alpha(0.8));
    cairo_fill(cr);
    cairo_rectangle(cr, x, top + thick - 1, w, 1);
    set_colour(cr, kSoot.alpha(0.6));
    cairo_fill(cr);
}

// Open shelving of pine: two uprights, a back of boards and the shelves the decor stands on.
void shelving(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    auto g = b.nums("shelving", 4);
    auto shelves = b.nums("shelves", 1);
    const double x = g[0], top = g[1], w = g[2], bottom = g[1] + g[3], side = 13;
    soft_rect_shadow(cv, x + 7, top + 6, w - 2, bottom - top - 8, 9, kSoot.alpha(0.5));
    contact_shadow(cv, x + w / 2 + 6, bottom, w * 0.58, 9, 0.55);
    // Its left end runs back to the wall towards the vanishing point, and faces the window.
    auto vp = b.nums("vanish", 2);
    const double k = 0.065;
    auto back = [&](double px, double py) { return std::pair{px + (vp[0] - px) * k, py + (vp[1] - py) * k}; };
    if (x > vp[0]) {
        auto [bx0, by0] = back(x, top - 4);
        auto [bx1, by1] = back(x, bottom);
        poly(cr, {{x, top - 4}, {bx0, by0}, {bx1, by1}, {x, bottom}});
        set_linear(cr, bx0, 0, x, 0, {{0, kPine.darker(0.05)}, {1, kPine.lighter(0.12)}});
        cairo_fill(cr);
        cairo_save(cr);
        poly(cr, {{x, top - 4}, {bx0, by0}, {bx1, by1}, {x, bottom}});
        cairo_clip(cr);
        wood_grain(cr, bx0, top - 4, x - bx0, bottom - top + 4, true, kPine.darker(0.5), 0.3, b.seed() + 65);
        cairo_restore(cr);
    }
    planks(cv, x + side, top + 12, w - 2 * side, bottom - top - 12, 28, true, kPine.darker(0.4), b.seed() + 61);
    // Each shelf shades the back just under it.
    double prev = top + 12;
    for (double s : shelves) {
        set_linear(cr, 0, prev, 0, prev + 34, {{0, kSoot.alpha(0.6)}, {1, kSoot.alpha(0)}});
        cairo_rectangle(cr, x + side, prev, w - 2 * side, 34);
        cairo_fill(cr);
        prev = s + 8;
    }
    wood_panel(cv, x, top, side, bottom - top, kPine, 3, b.seed() + 62);
    wood_panel(cv, x + w - side, top, side, bottom - top, kPine.darker(0.08), 3, b.seed() + 63);
    wood_panel(cv, x - 4, top - 4, w + 8, 16, kPine.lighter(0.05), 3, b.seed() + 64);
    for (double s : shelves) shelf_board(cv, x + side, s, w - 2 * side, 7, 8, kPine);
    cobweb(cr, x + side, top + 12, 34, 0, kPi / 2, rgb(0xffffff, 0.28));
}

// A green enamel shade on its flex, with the bulb glowing under it.
void hanging_lamp(const Canvas& cv, double cx, double top, double size) {
    cairo_t* cr = cv.cr();
    cairo_move_to(cr, cx, -10);
    cairo_line_to(cr, cx, top + 2);
    cairo_set_line_width(cr, 1.6);
    set_colour(cr, rgb(0x2a2420));
    cairo_stroke(cr);
    const double hw = size / 2, h = size * 0.55;
    with_shadow(
        cv,
        [&](cairo_t* c) {
            rounded_rect(c, cx - 4, top - 2, 8, 9, 2);
            set_linear(c, cx - 4, 0, cx + 4, 0, {{0, kBrass.lighter(0.3)}, {1, kBrass.darker(0.4)}});
            cairo_fill(c);
            cairo_move_to(c, cx - 6, top + 6);
            cairo_curve_to(c, cx - hw * 0.5, top + h * 0.35, cx - hw, top + h * 0.7, cx - hw, top + h);
            cairo_line_to(c, cx + hw, top + h);
            cairo_curve_to(c, cx + hw, top + h * 0.7, cx + hw * 0.5, top + h * 0.35, cx + 6, top + 6);
            cairo_close_path(c);
            set_linear(
                c, cx - hw, 0, cx + hw, 0,
                {{0, kEnamel.lighter(0.25)}, {0.3, kEnamel.lighter(0.1)}, {0.75, kEnamel}, {1, kEnamel.darker(0.5)}});
            cairo_fill(c);
        },
        3, 5, 4, kSoot.alpha(0.35));
    // The white inside of the rim and the bulb.
    ellipse(cr, cx, top + h, hw, 4);
    set_colour(cr, rgb(0xfff4dc));
    cairo_fill(cr);
    ellipse(cr, cx, top + h + 2, hw * 0.36, 4.5);
    set_colour(cr, rgb(0xfffbe8));
    cairo_fill(cr);
    add_glow(cr, cx, top + h + 3, size * 1.1, kLamp.alpha(0.55));
}

// Sawdust and a few curled shavings on the floor, thickest round the bench.
void shavings(const Canvas& cv, double x0, double x1, double y0, double y1, uint32_t seed) {
    cairo_t* cr = cv.cr();
    Rng rng(seed);
    for (int i = 0; i < 420; ++i) {
        double t = std::pow(rng.uniform(), 1.6), x = rng.range(x0, x1), y = y0 + (y1 - y0) * t;
        ellipse(cr, x, y, rng.range(0.5, 1.4) * (0.6 + t), rng.range(0.3, 0.7) * (0.6 + t));
        set_colour(cr, rgb(0xf0d49a, rng.range(0.2, 0.55)));
        cairo_fill(cr);
    }
    // Little drifts of dust where the saw was used, and a few shavings: crescents of pale wood.
    for (int i = 0; i < 3; ++i) {
        double x = x0 + (x1 - x0) * (0.2 + 0.3 * i) + rng.range(-30, 30), y = y0 + rng.range(4, 14);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rng.range(26, 40), rng.range(4, 6));
        set_radial(cr, 0, 0, 0, 1, {{0, rgb(0xf0d49a, 0.45)}, {0.6, rgb(0xf0d49a, 0.2)}, {1, rgb(0xf0d49a, 0)}});
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    Canvas curls = cv.layer();
    cairo_t* cc = curls.cr();
    for (int i = 0; i < 12; ++i) {
        double t = rng.uniform(), x = rng.range(x0, x1), y = y0 + 6 + (y1 - y0 - 6) * t, r = 3 + t * 3;
        cairo_save(cc);
        cairo_translate(cc, x, y);
        cairo_rotate(cc, rng.range(-0.6, 0.6));
        cairo_scale(cc, 1, 0.6);
        cairo_arc(cc, 0, 0, r, kPi * 0.9, kPi * 2.3);
        cairo_arc_negative(cc, r * 0.3, -r * 0.2, r * 0.62, kPi * 2.3, kPi * 0.9);
        cairo_close_path(cc);
        cairo_restore(cc);
        set_linear(cc, x - r, y - r, x + r, y + r, {{0, rgb(0xfff0cc)}, {1, rgb(0xd8a868)}});
        cairo_fill(cc);
    }
    cv.shadow(curls, 1, 1.2, 1, kSoot.alpha(0.5));
    cv.paint(curls);
}

}  // namespace

void paint_workshop(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    const double W = cv.w(), H = cv.h();
    const double floor_y = b.num("floor_y");
    auto vp = b.nums("vanish", 2);
    auto win = b.nums("window", 4);
    auto lamp = b.nums("lamp", 3);
    const uint32_t seed = b.seed();

    // Far: the brick wall, warmed round the window, darker under the ceiling and towards the floor.
    brick_wall(cv, floor_y + 4, seed);
    set_radial(cr, win[0] + win[2] / 2, win[1] + win[3] / 2, 20, W * 0.6, {{0, kSun.alpha(0.45)}, {1, kSun.alpha(0)}});
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOFT_LIGHT);
    cairo_paint(cr);
    cairo_restore(cr);
    set_linear(cr, 0, 0, 0, floor_y,
               {{0, kSoot.alpha(0.25)}, {0.18, kSoot.alpha(0.0)}, {0.65, kSoot.alpha(0.08)}, {1, kSoot.alpha(0.38)}});
    cairo_rectangle(cr, 0, 0, W, floor_y);
    cairo_fill(cr);
    steel_window(b);
    b.props(2);  // the window and its sill
    // Papers and a small shelf on the bare brick, where the manifest puts them.
    if (b.scene.backdrop.contains("blueprint")) {
        auto p = b.nums("blueprint", 4);
        blueprint(cv, p[0], p[1], p[2], p[3]);
        b.props(1);
    }
    if (b.scene.backdrop.contains("calendar")) {
        auto p = b.nums("calendar", 4);
        calendar(cv, p[0], p[1], p[2], p[3]);
        b.props(1);
    }
    pegboard(b);
    b.props(1 + int(b.rows("hooks", 2).size()));
    if (b.scene.backdrop.contains("wall_shelf")) {
        auto ws = b.nums("wall_shelf", 3);
        for (double bx : {ws[0] + 14, ws[0] + ws[2] - 14}) shelf_bracket(cr, bx, ws[1] + 7, 18, kOak.darker(0.1));
        shelf_board(cv, ws[0], ws[1], ws[2], 6, 7, kOak);
        b.props(1);
    }
    // Floor: worn boards running back to the wall, sawdust, and the wall's shadow along it.
    floorboards(cv, floor_y, H, vp[0], vp[1], 44, rgb(0x6a4428), rgb(0xa47448), seed + 3);
    set_linear(cr, 0, floor_y - 2, 0, floor_y + 12, {{0, kSoot.alpha(0.65)}, {1, kSoot.alpha(0)}});
    cairo_rectangle(cr, 0, floor_y - 2, W, 14);
    cairo_fill(cr);
    shavings(cv, 230, 690, floor_y + 4, floor_y + 70, seed + 7);
    cairo_save(cr);
    cairo_translate(cr, win[0] + win[2] / 2 + 140, floor_y + 70);
    cairo_scale(cr, 170, 40);
    set_radial(cr, 0, 0, 0, 1, {{0, kSun.alpha(0.3)}, {1, kSun.alpha(0)}});
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_restore(cr);
    b.decor("far");

    // Middle: the furniture the tools and parts rest on.
    parts_cabinet(b);
    shelving(b);
    work_bench(b);
    // The cabinet and its open drawer, the shelving, the bench with its drawer and low shelf.
    b.props(2 + 1 + 3);
    b.decor("mid");

    // Near: the lamp hanging in front of everything, then its light and the window's.
    hanging_lamp(cv, lamp[0], lamp[1], lamp[2]);
    b.props(1);
    b.decor("near");
    const double lx = lamp[0], ly = lamp[1] + lamp[2] * 0.55;
    auto bench = b.nums("bench", 4);
    Pts cone = {
        {lx - lamp[2] * 0.45, ly}, {lx + lamp[2] * 0.45, ly}, {lx + 210, bench[1] + 6}, {lx - 210, bench[1] + 6}};
    add_glow(cr, lx, ly, 190, kLamp.alpha(0.16));
    light_shaft(cv, cone, kLamp.alpha(0.2), kLamp.alpha(0.05), 14);
    cairo_save(cr);
    cairo_translate(cr, lx, bench[1] - 6);
    cairo_scale(cr, 230, 26);
    set_radial(cr, 0, 0, 0, 1, {{0, kLamp.alpha(0.18)}, {1, kLamp.alpha(0)}});
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_restore(cr);
    const double wx = win[0], wy = win[1], ww = win[2], wh = win[3];
    Pts beam = {{wx + ww * 0.1, wy}, {wx + ww, wy + wh * 0.1}, {wx + ww + 300, H + 20}, {wx + 120, H + 20}};
    light_shaft(cv, beam, kSun.alpha(0.18), kSun.alpha(0.03), 12);
    motes(cv, beam, 80, rgb(0xfff0c8, 0.85), seed + 60);
    // One warm room: a soft-light wash of lamp colour over everything.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOFT_LIGHT);
    set_colour(cr, kLamp.alpha(0.3));
    cairo_paint(cr);
    cairo_restore(cr);
    vignette(cv, 0.4, rgb(0x1a0a02));
}

}  // namespace baker
