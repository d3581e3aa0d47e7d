// What stands and grows on the wood's floor: standing stones, the pond, toadstools, bluebells, ferns.
#include <algorithm>
#include <cmath>
#include <vector>

#include "paint_scene_wood_parts.h"
#include "scene_props.h"
#include "style.h"

namespace baker {

using namespace wood;

namespace {

Line stone_outline(double cx, double base, double w, double h, double lean) {
    return {{cx - w * 0.5, base + 2},
            {cx - w * 0.56 + lean * 0.3, base - h * 0.45},
            {cx - w * 0.44 + lean, base - h * 0.88},
            {cx - w * 0.18 + lean, base - h},
            {cx + w * 0.24 + lean, base - h * 0.97},
            {cx + w * 0.44 + lean, base - h * 0.86},
            {cx + w * 0.54 + lean * 0.3, base - h * 0.4},
            {cx + w * 0.5, base + 2}};
}

}  // namespace

void stone_rune(cairo_t* cr, double cx, double base, double w, double h, double lean, const Rgba& c, double width) {
    const double sx = cx + lean * 0.5, sy = base - h * 0.56, r = std::min(w, h) * 0.2;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    for (double a = 0; a < 4.2 * kPi; a += 0.15) {
        double rr = r * a / (4.2 * kPi);
        double px = sx + std::cos(a) * rr, py = sy + std::sin(a) * rr * 1.1;
        if (a == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    // Three short strokes under the spiral.
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, sx + i * r * 0.6, sy + r * 1.5);
        cairo_line_to(cr, sx + i * r * 0.6, sy + r * 2.1);
    }
    cairo_set_line_width(cr, width);
    set_colour(cr, c);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void standing_stone(const Canvas& cv, double cx, double base, double w, double h, double lean, uint32_t seed) {
    cairo_t* cr = cv.cr();
    const Line outline = stone_outline(cx, base, w, h, lean);
    contact_shadow(cv, cx + 5, base + 1, w * 0.8, 6, 0.5);
    closed_curve(cr, outline);
    set_linear(cr, cx - w / 2, base - h, cx + w / 2, base,
               {{0, kRock.lighter(0.3)}, {0.4, kRock}, {1, kRock.darker(0.45)}});
    cairo_fill(cr);
    cairo_save(cr);
    closed_curve(cr, outline);
    cairo_clip(cr);
    Rng rng(seed);
    // Grain of the stone: pits and paler flecks.
    for (int i = 0; i < int(w * h / 30); ++i) {
        double px = rng.range(cx - w * 0.6, cx + w * 0.6 + lean), py = rng.range(base - h, base),
               r = rng.range(0.4, 1.4);
        cairo_arc(cr, px, py, r, 0, 2 * kPi);
        set_colour(cr, rng.uniform() < 0.5 ? rgb(0x3a3e38, 0.35) : rgb(0xe8ece0, 0.25));
        cairo_fill(cr);
    }
    // Lichen rosettes.
    for (int i = 0; i < int(w * h / 600) + 2; ++i) {
        double px = rng.range(cx - w * 0.4, cx + w * 0.4 + lean), py = rng.range(base - h * 0.8, base - h * 0.2);
        double r = rng.range(1.5, 4);
        cairo_arc(cr, px, py, r, 0, 2 * kPi);
        set_colour(cr, rgb(0xd8d890, rng.range(0.25, 0.5)));
        cairo_fill(cr);
    }
    stone_rune(cr, cx, base, w, h, lean, rgb(0x2a2e28, 0.7), 2.2);
    stone_rune(cr, cx + 0.8, base + 0.9, w, h, lean, rgb(0xeef2e6, 0.25), 0.8);
    // Moss on the cap and round the foot.
    moss(cr, cx - w * 0.6 + lean, base - h - 2, cx + w * 0.6 + lean, base - h * 0.78, int(w * 1.4), 2, 4.5, seed + 1,
         [](double t) { return 1 - t; });
    moss(cr, cx - w * 0.6, base - h * 0.3, cx + w * 0.6, base + 2, int(w * 1.2), 2, 4.5, seed + 2, toward_end);
    cairo_restore(cr);
}

void lintel(const Canvas& cv, double x0, double x1, double y, double thick, uint32_t seed) {
    cairo_t* cr = cv.cr();
    Line slab = {{x0, y + 3},
                 {x0 + 6, y},
                 {x1 - 10, y + 1},
                 {x1, y + 4},
                 {x1 + 2, y + thick - 3},
                 {x1 - 6, y + thick},
                 {x0 + 10, y + thick + 1},
                 {x0 - 2, y + thick - 4}};
    with_shadow(
        cv,
        [&](cairo_t* c) {
            closed_curve(c, slab);
            set_linear(c, 0, y, 0, y + thick,
                       {{0, kRock.lighter(0.35)}, {0.3, kRock.lighter(0.1)}, {1, kRock.darker(0.5)}});
            cairo_fill(c);
        },
        2, 5, 4, rgb(0x0a1408, 0.45));
    cairo_save(cr);
    closed_curve(cr, slab);
    cairo_clip(cr);
    Rng rng(seed);
    for (int i = 0; i < int((x1 - x0) * thick / 25); ++i) {
        cairo_arc(cr, rng.range(x0, x1), rng.range(y, y + thick), rng.range(0.4, 1.3), 0, 2 * kPi);
        set_colour(cr, rng.uniform() < 0.5 ? rgb(0x3a3e38, 0.35) : rgb(0xe8ece0, 0.25));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    Rng m(seed + 1);
    for (double px = x0 + 4; px < x1 - 4; px += m.range(3, 5.5)) {
        double r = m.range(2, 4.2), py = y + m.range(0.5, 2.5);
        moss_cushion(cr, px, py, r, m);
    }
}

void forest_pond(const Canvas& cv, double cx, double cy, double rx, double ry,
                 const std::vector<std::vector<double>>& pads, uint32_t seed) {
    cairo_t* cr = cv.cr();
    Rng rng(seed);
    // Wet dark earth round the water.
    Canvas bank = cv.layer();
    ellipse(bank.cr(), cx, cy + 2, rx + 9, ry + 6);
    set_colour(bank.cr(), rgb(0x2a2a16, 0.85));
    cairo_fill(bank.cr());
    bank.blur(3);
    cv.paint(bank);
    cairo_save(cr);
    ellipse(cr, cx, cy, rx, ry);
    cairo_clip(cr);
    set_linear(cr, 0, cy - ry, 0, cy + ry,
               {{0, rgb(0xc8dcc0)}, {0.3, rgb(0x6a9a90)}, {0.75, rgb(0x2a5a5a)}, {1, rgb(0x1a3a3a)}});
    cairo_paint(cr);
    // Dark reflections of the trunks behind, and the sky's glint.
    for (int i = 0; i < 7; ++i) {
        double px = cx + rng.range(-rx, rx), pw = rng.range(4, 12);
        cairo_rectangle(cr, px, cy - ry, pw, ry * 2);
        set_linear(cr, 0, cy - ry, 0, cy + ry, {{0, rgb(0x1a2a20, 0.5)}, {1, rgb(0x1a2a20, 0)}});
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 0.8);
    for (int i = 0; i < 5; ++i) {
        double k = 0.2 + i * 0.16;
        ellipse(cr, cx + rx * 0.25, cy + ry * 0.1, rx * k * 0.6, ry * k * 0.6);
        set_colour(cr, rgb(0xffffff, 0.16 - i * 0.025));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // Lily pads: the given ones and a few small ones drifting.
    std::vector<std::vector<double>> all = pads;
    for (int i = 0; i < 5; ++i) {
        double a = rng.range(0, 2 * kPi), k = rng.range(0.35, 0.85);
        all.push_back({cx + std::cos(a) * rx * k, cy + std::sin(a) * ry * k, rng.range(6, 10)});
    }
    for (const auto& pad : all) {
        const double px = pad.at(0), py = pad.at(1), pr = pad.at(2), notch = rng.range(0, 2 * kPi);
        contact_shadow(cv, px + 1, py + 1.5, pr * 1.05, pr * 0.45, 0.3);
        cairo_save(cr);
        cairo_translate(cr, px, py);
        cairo_scale(cr, 1, 0.42);
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, pr, notch + 0.35, notch + 2 * kPi - 0.35);
        cairo_close_path(cr);
        cairo_restore(cr);
        set_linear(cr, px - pr, py - pr * 0.4, px + pr, py + pr * 0.4, {{0, rgb(0x8ac050)}, {1, rgb(0x3a7a2a)}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.7);
        set_colour(cr, rgb(0x1a3a14, 0.6));
        cairo_stroke(cr);
    }
    // Reeds and cattails along the far rim, pebbles on the near one.
    grass_row(cr, cx - rx * 0.9, cx - rx * 0.2, cy - ry + 3, 30, rgb(0x2e5a22), rgb(0x9ac060), seed + 1, 0.6);
    grass_row(cr, cx + rx * 0.3, cx + rx * 0.95, cy - ry * 0.6, 24, rgb(0x2e5a22), rgb(0x9ac060), seed + 2, 0.5);
    for (int i = 0; i < 4; ++i) {
        double px = cx - rx * 0.8 + i * rx * 0.17 + rng.range(-3, 3), py = cy - ry + 2, hh = rng.range(26, 40);
        cairo_move_to(cr, px, py);
        cairo_curve_to(cr, px + 1, py - hh * 0.5, px + 2, py - hh * 0.8, px + 2.5, py - hh);
        cairo_set_line_width(cr, 1.2);
        set_colour(cr, rgb(0x4a6a2a));
        cairo_stroke(cr);
        rounded_rect(cr, px + 0.3, py - hh * 0.86, 4.4, 10, 2.2);
        set_linear(cr, px, 0, px + 4.4, 0, {{0, rgb(0x9a6a3a)}, {1, rgb(0x4a2a14)}});
        cairo_fill(cr);
    }
    for (int i = 0; i < 12; ++i) {
        double a = rng.range(0.1, kPi - 0.1), px = cx + std::cos(a) * (rx + 2), py = cy + std::sin(a) * (ry + 2);
        double r = rng.range(2.5, 5.5);
        contact_shadow(cv, px + 1, py + r * 0.4, r * 1.2, r * 0.5, 0.4);
        ellipse(cr, px, py, r, r * 0.6);
        set_linear(cr, 0, py - r * 0.6, 0, py + r * 0.6, {{0, kRock.lighter(0.3)}, {1, kRock.darker(0.35)}});
        cairo_fill(cr);
    }
}

void toadstool(const Canvas& cv, double x, double base, double r, int kind, double lean) {
    cairo_t* cr = cv.cr();
    const double cap_y = base - r * 1.25, tx = x + lean;
    const Rgba cap = kind == 0 ? rgb(0xd8382e) : rgb(0x7ac8e8);
    const Rgba cap_lit = kind == 0 ? rgb(0xff8a6a) : rgb(0xe4fbff);
    const Rgba cap_dark = kind == 0 ? rgb(0x7a1410) : rgb(0x2e5a98);
    contact_shadow(cv, x + 2, base, r * 0.9, r * 0.22 + 1.5, 0.5);
    // The stem, a little bent, wider at its foot.
    cairo_move_to(cr, x - r * 0.3, base);
    cairo_curve_to(cr, x - r * 0.2, base - r * 0.5, tx - r * 0.24, cap_y + r * 0.3, tx - r * 0.18, cap_y);
    cairo_line_to(cr, tx + r * 0.18, cap_y);
    cairo_curve_to(cr, tx + r * 0.22, cap_y + r * 0.3, x + r * 0.22, base - r * 0.5, x + r * 0.32, base);
    cairo_close_path(cr);
    set_linear(cr, x - r * 0.3, 0, x + r * 0.3, 0, {{0, rgb(0xfff8ea)}, {0.6, rgb(0xe8dcc4)}, {1, rgb(0xa89a84)}});
    cairo_fill(cr);
    // A little skirt on the stem.
    ellipse(cr, tx * 0.5 + x * 0.5, cap_y + r * 0.45, r * 0.26, r * 0.07);
    set_colour(cr, rgb(0xf4ecdc));
    cairo_fill(cr);
    // Gills under the cap, then the dome.
    ellipse(cr, tx, cap_y + r * 0.02, r * 0.92, r * 0.2);
    set_colour(cr, kind == 0 ? rgb(0xe8d0b0) : rgb(0xc8e0f0));
    cairo_fill(cr);
    cairo_move_to(cr, tx - r, cap_y);
    cairo_curve_to(cr, tx - r, cap_y - r * 0.95, tx + r, cap_y - r * 0.95, tx + r, cap_y);
    cairo_curve_to(cr, tx + r * 0.5, cap_y + r * 0.14, tx - r * 0.5, cap_y + r * 0.14, tx - r, cap_y);
    cairo_close_path(cr);
    set_radial2(cr, tx - r * 0.35, cap_y - r * 0.55, 0, tx, cap_y - r * 0.2, r * 1.1,
                {{0, cap_lit}, {0.45, cap}, {1, cap_dark}});
    cairo_fill(cr);
    // Spots sit on the dome, squashed as it turns away.
    const double spots[][3] = {{-0.5, -0.3, 0.15}, {-0.05, -0.6, 0.13}, {0.42, -0.38, 0.16},
                               {0.1, -0.22, 0.1},  {-0.75, -0.1, 0.08}, {0.75, -0.12, 0.09}};
    for (auto& s : spots) {
        double px = tx + s[0] * r, py = cap_y + s[1] * r, sr = s[2] * r;
        ellipse(cr, px, py, sr * (1 - std::abs(s[0]) * 0.45), sr * 0.75);
        set_colour(cr, kind == 0 ? rgb(0xfff8f0, 0.95) : rgb(0xffffff, 0.7));
        cairo_fill(cr);
    }
    // A soft gloss.
    ellipse(cr, tx - r * 0.35, cap_y - r * 0.55, r * 0.25, r * 0.12);
    set_colour(cr, rgb(0xffffff, 0.35));
    cairo_fill(cr);
}

void bluebells(cairo_t* cr, double x, double base, double size, uint32_t seed) {
    Rng rng(seed);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 5; ++i) {
        double lx = x + rng.range(-size * 0.25, size * 0.25), lean = rng.range(-0.5, 0.5) * size,
               h = size * rng.range(0.4, 0.7);
        cairo_move_to(cr, lx, base);
        cairo_curve_to(cr, lx + lean * 0.2, base - h * 0.6, lx + lean * 0.6, base - h * 0.9, lx + lean, base - h);
        cairo_set_line_width(cr, size * 0.07);
        set_colour(cr, rgb(0x3a6a2a).mix(rgb(0x8ab850), rng.uniform()));
        cairo_stroke(cr);
    }
    for (int s = 0; s < 3; ++s) {
        const double sx = x + rng.range(-size * 0.2, size * 0.2), h = size * rng.range(0.75, 1.0);
        const double dir = rng.uniform() < 0.5 ? -1 : 1, lean = dir * size * rng.range(0.2, 0.35);
        auto at = [&](double t) {
            return std::pair<double, double>{sx + lean * t * t,
                                             base - h * (1 - (1 - t) * (1 - t)) + h * 0.12 * t * t * t};
        };
        cairo_move_to(cr, sx, base);
        for (double t = 0.1; t <= 1.001; t += 0.1) cairo_line_to(cr, at(t).first, at(t).second);
        cairo_set_line_width(cr, 0.9);
        set_colour(cr, rgb(0x4a7a30));
        cairo_stroke(cr);
        for (double t = 0.5; t <= 1.001; t += 0.12) {
            auto [bx, by] = at(t);
            const double r = size * 0.075;
            ellipse(cr, bx + dir * r * 0.4, by + r * 1.1, r * 0.8, r);
            set_linear(cr, 0, by, 0, by + r * 2, {{0, rgb(0x5a64d8)}, {1, rgb(0xa8b4ff)}});
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void fern_clump(cairo_t* cr, double x, double base, double size, double spread, const Rgba& dark, const Rgba& lit,
                uint32_t seed) {
    Rng rng(seed);
    const int fronds = 7;
    for (int f = 0; f < fronds; ++f) {
        double u = (f + 0.5) / fronds - 0.5;
        double a = -kPi / 2 + u * spread + rng.range(-0.08, 0.08);
        double len = size * rng.range(0.75, 1.05) * (1 - std::abs(u) * 0.5);
        double bend = (u < 0 ? -1 : 1) * rng.range(0.5, 0.9);
        Rgba col = dark.mix(lit, 0.25 + 0.6 * (1 - std::abs(u) * 1.4) * rng.range(0.7, 1));
        // The stalk: out along its angle, drooping at the tip.
        auto at = [&](double t) {
            double ang = a + bend * t * t;
            double d = len * t;
            return std::pair<double, double>{
                x + std::cos(a) * d * 0.8 + std::cos(ang) * d * 0.2,
                base + std::sin(a) * d * 0.8 + std::sin(ang) * d * 0.2 + len * 0.25 * t * t};
        };
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        const int n = 16;
        for (int i = 1; i < n; ++i) {
            double t = double(i) / n;
            auto [px, py] = at(t);
            auto [qx, qy] = at(t + 0.02);
            double dx = qx - px, dy = qy - py, dl = std::hypot(dx, dy);
            double nx = -dy / dl, ny = dx / dl;
            double leaf = len * 0.2 * std::sin(std::min(1.0, t * 1.15) * kPi) + 1;
            for (int side : {-1, 1}) {
                double lx = px + (nx * side + dx / dl * 0.5) * leaf, ly = py + (ny * side + dy / dl * 0.5) * leaf;
                cairo_move_to(cr, px, py);
                cairo_curve_to(cr, px + nx * side * leaf * 0.5 - dy * 0.1, py + ny * side * leaf * 0.5, lx, ly - 1, lx,
                               ly);
                cairo_curve_to(cr, lx, ly + 1, px + nx * side * leaf * 0.3, py + ny * side * leaf * 0.6 + 1, px, py);
                cairo_close_path(cr);
                set_colour(cr, col.mix(side > 0 ? lit : dark, 0.18));
                cairo_fill(cr);
            }
        }
        auto [x0, y0] = at(0);
        cairo_move_to(cr, x0, y0);
        for (int i = 1; i <= n; ++i) {
            auto [px, py] = at(double(i) / n);
            cairo_line_to(cr, px, py);
        }
        cairo_set_line_width(cr, 1.1);
        set_colour(cr, col.darker(0.3));
        cairo_stroke(cr);
    }
}

}  // namespace baker
