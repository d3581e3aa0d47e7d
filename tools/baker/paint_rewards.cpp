// The rewards between rounds: the cups game's table, cups, ball, bet panel buttons and result
// banners, and the slot machine with its reel cells, glass and money prizes.
#include <algorithm>
#include <cmath>

#include "map_art.h"
#include "painters.h"
#include "style.h"
#include "text.h"

namespace baker {

namespace {

const Rgba kWhite{1, 1, 1, 1};
const Rgba kShadow = rgb(0x3a1c08);

// ------------------------------------------------------------------ the cups game

// A card table seen from above: a polished wooden rim round a green baize lit by a lamp.
Art cups_table(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 22);
    const double w = s.w, h = s.h, r = 34, rim = 20;
    auto outer = [&](cairo_t* c) { rounded_rect(c, 0, 0, w, h, r); };
    auto felt = [&](cairo_t* c) { rounded_rect(c, rim, rim, w - 2 * rim, h - 2 * rim, r - rim * 0.6); };
    // Grain along the rim, and its bevel catching the light.
    wood_rim(cv, outer, w, h, r,
             {{{0, rgb(0xb0703a)}, {0.5, rgb(0x8a4e24)}, {1, rgb(0x5e3016)}},
              0,
              h,
              7,
              10,
              kShadow.alpha(0.5),
              rgb(0x8a4e24),
              0.18,
              10,
              41,
              0.8});
    cairo_t* cr = cv.cr();
    // A thin gold inlay inside the rim.
    rounded_rect(cr, rim * 0.45, rim * 0.45, w - rim * 0.9, h - rim * 0.9, r - rim * 0.3);
    cairo_set_line_width(cr, 1.4);
    set_colour(cr, p("gold").alpha(0.7));
    cairo_stroke(cr);

    felt(cr);
    set_radial2(cr, w * 0.5, h * 0.42, 0, w * 0.5, h * 0.5, std::max(w, h) * 0.62,
                {{0, rgb(0x3fa06a)}, {0.55, rgb(0x23784c)}, {1, rgb(0x134a30)}});
    cairo_fill(cr);
    Canvas baize = cv.layer();
    felt(baize.cr());
    set_colour(baize.cr(), rgb(0x2a8050));
    cairo_fill(baize.cr());
    apply_grain(baize.surface(), 0.12, 3, 77);
    cairo_save(cr);
    felt(cr);
    cairo_clip(cr);
    cv.paint(baize, 0.25);
    cairo_restore(cr);
    inner_shadow(cv, felt, 0, 3, 5, rgb(0x000000, 0.55));
    // A fine stitched line round the baize.
    rounded_rect(cr, rim + 9, rim + 9, w - 2 * rim - 18, h - 2 * rim - 18, r - rim);
    cairo_set_line_width(cr, 1.2);
    const double dash[] = {5, 4};
    cairo_set_dash(cr, dash, 2, 0);
    set_colour(cr, rgb(0xd8f0c0, 0.35));
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    return cv.finish(s.origin);
}

// An upturned cup, drawn in the top `body` units of the picture so that its registration point
// (the picture's centre) stands `s.h / 2 - body + ...` above the rim; see `rim_y`.
Art cup(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 10);
    const double w = s.w, rim_y = s.num("rim_y"), top_y = rim_y - s.num("body");
    const double cx = w / 2, rb = w * 0.48, rt = w * 0.3, ey_b = rb * 0.26, ey_t = rt * 0.26;
    const Rgba glaze = s.colour("glaze"), glaze_dark = glaze.darker(0.45), glaze_light = glaze.lighter(0.35);
    auto body = [&](cairo_t* c) {
        cairo_move_to(c, cx - rt, top_y);
        cairo_curve_to(c, cx - rt, top_y + (rim_y - top_y) * 0.45, cx - rb * 0.98, rim_y - (rim_y - top_y) * 0.3,
                       cx - rb, rim_y);
        cairo_save(c);
        cairo_translate(c, cx, rim_y);
        cairo_scale(c, rb, ey_b);
        cairo_arc_negative(c, 0, 0, 1, kPi, 0);
        cairo_restore(c);
        cairo_curve_to(c, cx + rb * 0.98, rim_y - (rim_y - top_y) * 0.3, cx + rt, top_y + (rim_y - top_y) * 0.45,
                       cx + rt, top_y);
        cairo_save(c);
        cairo_translate(c, cx, top_y);
        cairo_scale(c, rt, ey_t);
        cairo_arc_negative(c, 0, 0, 1, 0, kPi);
        cairo_restore(c);
        cairo_close_path(c);
    };
    with_shadow(
        cv,
        [&](cairo_t* c) {
            body(c);
            set_linear(
                c, cx - rb, 0, cx + rb, 0,
                {{0, glaze_dark}, {0.22, glaze}, {0.4, glaze_light}, {0.62, glaze}, {1, glaze_dark.darker(0.2)}});
            cairo_fill(c);
        },
        1.5, 3, 3, kShadow.alpha(0.45));
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    body(cr);
    cairo_clip(cr);
    // Two gold bands, following the cup's curve.
    for (double t : {0.22, 0.78}) {
        const double yy = top_y + (rim_y - top_y) * t, rr = rt + (rb - rt) * std::pow(t, 1.4), ey = rr * 0.26;
        cairo_save(cr);
        cairo_translate(cr, cx, yy);
        cairo_scale(cr, rr * 1.05, ey);
        cairo_arc(cr, 0, 0, 1, 0, kPi);
        cairo_restore(cr);
        cairo_set_line_width(cr, 6);
        set_linear(cr, cx - rr, 0, cx + rr, 0,
                   {{0, p("honey_deep")}, {0.35, p("gold_light")}, {0.6, p("gold")}, {1, p("honey_deep").darker(0.3)}});
        cairo_stroke(cr);
    }
    // A long glint down the lit side.
    cairo_move_to(cr, cx - rt * 0.55, top_y + 10);
    cairo_curve_to(cr, cx - rt * 0.6, top_y + (rim_y - top_y) * 0.5, cx - rb * 0.62, rim_y - 18, cx - rb * 0.66,
                   rim_y - 6);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set_colour(cr, kWhite.alpha(0.38));
    cairo_stroke(cr);
    cairo_restore(cr);
    // The top, seen from a little above.
    ellipse(cr, cx, top_y, rt, ey_t);
    set_linear(cr, 0, top_y - ey_t, 0, top_y + ey_t, {{0, glaze_light}, {1, glaze}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    set_colour(cr, glaze_dark.alpha(0.7));
    cairo_stroke(cr);
    // The rim's lip along the table.
    cairo_save(cr);
    cairo_translate(cr, cx, rim_y);
    cairo_scale(cr, rb, ey_b);
    cairo_arc(cr, 0, 0, 1, 0.05, kPi - 0.05);
    cairo_restore(cr);
    cairo_set_line_width(cr, 3);
    set_colour(cr, glaze_dark.darker(0.3));
    cairo_stroke(cr);
    return cv.finish(s.origin);
}

Art cup_shadow(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 8);
    // A little below the rim, so that it shows in front of the cup as well as to the sides.
    contact_shadow(cv, s.w / 2, s.num("rim_y") + 4, s.w * 0.44, s.num("ry", 14), 0.75);
    return cv.finish(s.origin);
}

Art cup_ball(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 6);
    const double r = s.num("r"), cx = s.w / 2, cy = s.num("rim_y") - r;
    const Rgba c = s.colour("colour");
    contact_shadow(cv, cx, cy + r - 1, r * 1.05, r * 0.3, 0.6);
    cairo_t* cr = cv.cr();
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    set_radial2(cr, cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r,
                {{0, c.lighter(0.55)}, {0.35, c}, {0.85, c.darker(0.35)}, {1, c.darker(0.55)}});
    cairo_fill(cr);
    soft_dot(cr, cx - r * 0.38, cy - r * 0.42, r * 0.32, kWhite.alpha(0.85));
    return cv.finish(s.origin);
}

// The left or right arrow of the bet: a gold disc with a white arrow, or the same pressed in.
Art bet_arrow(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 8);
    const double r = std::min(s.w, s.h) / 2, cx = s.w / 2, cy = s.h / 2;
    const bool pressed = s.num("pressed", 0) > 0;
    const double dir = s.str("dir") == "left" ? -1 : 1;
    const GlossColours g{s.colour("top"), s.colour("bottom"), s.colour("rim")};
    auto arrow = [&](cairo_t* c, double dy) {
        cairo_move_to(c, cx + dir * r * 0.42, cy + dy);
        cairo_line_to(c, cx - dir * r * 0.26, cy + dy - r * 0.42);
        cairo_line_to(c, cx - dir * r * 0.26, cy + dy + r * 0.42);
        cairo_close_path(c);
    };
    cairo_t* cr = cv.cr();
    if (!pressed) {
        glossy_disc(cv, cx, cy, r, g);
        with_shadow(
            cv,
            [&](cairo_t* c) {
                cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
                arrow(c, -r * 0.06);
                cairo_set_line_width(c, r * 0.14);
                set_colour(c, kWhite);
                cairo_stroke_preserve(c);
                cairo_fill(c);
            },
            0, 1.3, 1.1, g.rim.darker(0.3).alpha(0.8));
        return cv.finish(s.origin);
    }
    // Pressed: flush with the panel, unlit, the arrow sunk into the face.
    cairo_arc(cr, cx, cy + 1.2, r, 0, 2 * kPi);
    set_colour(cr, kWhite.alpha(0.55));
    cairo_fill(cr);
    auto face = [&](cairo_t* c) { cairo_arc(c, cx, cy, r - 0.5, 0, 2 * kPi); };
    face(cr);
    set_linear(cr, 0, cy - r, 0, cy + r, {{0, g.rim.darker(0.1)}, {1, g.bottom.darker(0.05)}});
    cairo_fill(cr);
    inner_shadow(cv, face, 0, 2.4, 2.6, rgb(0x000000, 0.6));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    arrow(cr, r * 0.02);
    cairo_set_line_width(cr, r * 0.14);
    set_colour(cr, g.rim.darker(0.45).alpha(0.85));
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    return cv.finish(s.origin);
}

// A pill button pressed into the panel: no drop shadow, no gloss, shade under its top edge.
Art pressed_pill(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 8);
    const GlossColours g{s.colour("top"), s.colour("bottom"), s.colour("rim")};
    cairo_t* cr = cv.cr();
    pill(cr, 0, 1.2, s.w, s.h);
    set_colour(cr, kWhite.alpha(0.55));
    cairo_fill(cr);
    auto face = [&](cairo_t* c) { pill(c, 0, 0, s.w, s.h); };
    face(cr);
    set_linear(cr, 0, 0, 0, s.h, {{0, g.rim.darker(0.1)}, {0.6, g.bottom.darker(0.1)}, {1, g.bottom}});
    cairo_fill(cr);
    inner_shadow(cv, face, 0, 2.6, 3, rgb(0x000000, 0.6));
    return cv.finish(s.origin);
}

// A band for the result of a pick, with a round Fluent face at its left end.
Art reward_banner(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 14);
    const double w = s.w, h = s.h, medal_r = h * 0.62, band_h = h * 0.74, band_y = (h - band_h) / 2;
    const Rgba top = s.colour("top"), bottom = s.colour("bottom"), rim = s.colour("rim");
    with_shadow(
        cv,
        [&](cairo_t* c) {
            pill(c, medal_r * 0.6, band_y, w - medal_r * 0.6, band_h);
            set_linear(c, 0, band_y, 0, band_y + band_h, {{0, top}, {0.55, bottom}, {1, bottom.darker(0.2)}});
            cairo_fill(c);
            pill(c, medal_r * 0.6 + 1.5, band_y + 1.5, w - medal_r * 0.6 - 3, band_h - 3);
            cairo_set_line_width(c, 2.4);
            set_linear(c, 0, band_y, 0, band_y + band_h, {{0, p("gold_light")}, {1, p("honey_deep")}});
            cairo_stroke(c);
            pill(c, medal_r * 0.6 + 10, band_y + 5, w - medal_r * 0.6 - 20, band_h * 0.38);
            set_linear(c, 0, band_y + 5, 0, band_y + 5 + band_h * 0.38,
                       {{0, kWhite.alpha(0.35)}, {1, kWhite.alpha(0)}});
            cairo_fill(c);
        },
        0, 4, 5, kShadow.alpha(0.45));
    medallion(cv, medal_r, h / 2, medal_r, medal_r * 0.8,
              {p("gold_light"), p("honey"), p("honey_deep").darker(0.1), rim.lighter(0.5), rim}, 0);
    with_shadow(
        cv, [&](cairo_t* c) { job.emoji.draw_centre(c, s.str("emoji"), medal_r, h / 2, medal_r * 1.45); }, 0, 1.5, 1.5,
        kShadow.alpha(0.5));
    return cv.finish(s.origin);
}

// ------------------------------------------------------------------ the slot machine

// A bulb of the marquee, lit.
void bulb(cairo_t* cr, double x, double y, double r, const Rgba& c) {
    soft_dot(cr, x, y, r * 2.4, c.alpha(0.45));
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    set_radial2(cr, x - r * 0.3, y - r * 0.3, 0, x, y, r, {{0, kWhite}, {0.5, c.lighter(0.4)}, {1, c.darker(0.2)}});
    cairo_fill(cr);
}

// The cabinet: a plum body in gold trim, a marquee of bulbs over the title, and the dark recess
// of the reel's window at `window` (x, y, w, h from the body's top-left).
Art slot_cabinet(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 22);
    const double w = s.w, h = s.h, r = 30;
    const auto& win = s.params.at("window");
    const double wx = win.at(0), wy = win.at(1), ww = win.at(2), wh = win.at(3);
    auto body = [&](cairo_t* c) {
        // A crown of an arch over a straight cabinet.
        const double arch = 34;
        cairo_move_to(c, 0, arch + r);
        cairo_curve_to(c, 0, arch * 0.2, w * 0.2, 0, w / 2, 0);
        cairo_curve_to(c, w * 0.8, 0, w, arch * 0.2, w, arch + r);
        cairo_line_to(c, w, h - r);
        cairo_arc(c, w - r, h - r, r, 0, kPi / 2);
        cairo_line_to(c, r, h);
        cairo_arc(c, r, h - r, r, kPi / 2, kPi);
        cairo_close_path(c);
    };
    with_shadow(
        cv,
        [&](cairo_t* c) {
            body(c);
            set_linear(c, 0, 0, 0, h, {{0, p("gold_light")}, {0.5, p("honey")}, {1, p("honey_deep")}});
            cairo_fill(c);
        },
        0, 8, 12, kShadow.alpha(0.5));
    cairo_t* cr = cv.cr();
    const double t = 9;
    cairo_save(cr);
    cairo_translate(cr, t, t);
    cairo_scale(cr, (w - 2 * t) / w, (h - 2 * t) / h);
    body(cr);
    cairo_restore(cr);
    set_linear(cr, 0, 0, w, h, {{0, p("violet")}, {0.5, p("violet_dark")}, {1, p("plum")}});
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, t, t);
    cairo_scale(cr, (w - 2 * t) / w, (h - 2 * t) / h);
    body(cr);
    cairo_restore(cr);
    cairo_clip(cr);
    set_radial(cr, w * 0.3, h * 0.15, 0, w * 0.9, {{0, kWhite.alpha(0.25)}, {1, kWhite.alpha(0)}});
    cairo_paint(cr);
    cairo_reset_clip(cr);

    // The marquee: a dark plate edged with bulbs and the machine's name in gold.
    const double mx = 30, my = 32, mw = w - 60, mh = wy - 26 - my;
    rounded_rect(cr, mx, my, mw, mh, 16);
    set_linear(cr, 0, my, 0, my + mh, {{0, p("night")}, {1, p("plum").darker(0.3)}});
    cairo_fill(cr);
    inner_shadow(
        cv, [&](cairo_t* c) { rounded_rect(c, mx, my, mw, mh, 16); }, 0, 2, 3, rgb(0x000000, 0.7));
    const int along = 9;
    for (int i = 0; i < along; ++i) {
        const double bx = mx + 10 + (mw - 20) * i / (along - 1);
        bulb(cr, bx, my + 7, 3.2, i % 2 ? p("gold") : p("amber_bright"));
        bulb(cr, bx, my + mh - 7, 3.2, i % 2 ? p("amber_bright") : p("gold"));
    }
    const std::string title = s.str("text");
    const double size = 30, base = my + mh / 2 + size * 0.34;
    glow_of(
        cv,
        [&](cairo_t* c) {
            text_path(c, kTitleFont, size, title, w / 2, base);
            set_colour(c, kWhite);
            cairo_fill(c);
        },
        5, p("amber_bright").alpha(0.9));
    text_path(cr, kTitleFont, size, title, w / 2, base);
    set_linear(cr, 0, base - size, 0, base, {{0, p("gold_light")}, {0.6, p("gold")}, {1, p("amber")}});
    cairo_fill(cr);

    // The window's recess and its gold bezel.
    const double b = 10;
    rounded_rect(cr, wx - b, wy - b, ww + 2 * b, wh + 2 * b, 14);
    set_linear(cr, 0, wy - b, 0, wy + wh + b, {{0, p("gold_light")}, {0.5, p("gold")}, {1, p("honey_deep")}});
    cairo_fill(cr);
    rounded_rect(cr, wx - 3, wy - 3, ww + 6, wh + 6, 8);
    set_colour(cr, p("night").darker(0.3));
    cairo_fill(cr);
    // The win line's pointers either side of the window.
    for (double side : {-1.0, 1.0}) {
        const double px = side < 0 ? wx - b - 2 : wx + ww + b + 2, py = wy + wh / 2;
        cairo_move_to(cr, px + side * 2, py);
        cairo_line_to(cr, px - side * 14, py - 11);
        cairo_line_to(cr, px - side * 14, py + 11);
        cairo_close_path(cr);
        cairo_move_to(cr, px + side * 14, py - 11);
        cairo_line_to(cr, px + side * 14, py + 11);
        cairo_line_to(cr, px + side * 2, py);
        cairo_close_path(cr);
        set_linear(cr, 0, py - 11, 0, py + 11, {{0, p("terracotta").lighter(0.3)}, {1, p("terracotta_deep")}});
        cairo_fill(cr);
    }
    // A tray at the foot where the spin button sits.
    const double ty = wy + wh + 18, th = h - ty - 14;
    rounded_rect(cr, 34, ty, w - 68, th, th / 2);
    set_linear(cr, 0, ty, 0, ty + th, {{0, p("plum").darker(0.35)}, {1, p("violet_dark")}});
    cairo_fill(cr);
    inner_shadow(
        cv, [&](cairo_t* c) { rounded_rect(c, 34, ty, w - 68, th, th / 2); }, 0, 2, 3, rgb(0x000000, 0.6));
    return cv.finish(s.origin);
}

// The curved glass over the reel: shade at the top and bottom, a streak of light.
Art slot_glass(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    cairo_rectangle(cr, 0, 0, s.w, s.h);
    set_linear(cr, 0, 0, 0, s.h,
               {{0, rgb(0x1e1424, 0.78)},
                {0.2, rgb(0x1e1424, 0.12)},
                {0.5, rgb(0x1e1424, 0)},
                {0.8, rgb(0x1e1424, 0.12)},
                {1, rgb(0x1e1424, 0.8)}});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, s.h * 0.16, s.w, s.h * 0.1);
    set_linear(cr, 0, s.h * 0.16, 0, s.h * 0.26,
               {{0, kWhite.alpha(0)}, {0.5, kWhite.alpha(0.22)}, {1, kWhite.alpha(0)}});
    cairo_fill(cr);
    return cv.finish(s.origin);
}

// One card of the reel: ivory, with a fine rule where it meets the next.
Art slot_cell(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    cairo_rectangle(cr, 0, 0, s.w, s.h);
    set_linear(
        cr, 0, 0, s.w, 0,
        {{0, p("parchment").darker(0.12)}, {0.3, p("cream")}, {0.7, p("cream")}, {1, p("parchment").darker(0.12)}});
    cairo_fill(cr);
    for (double y : {0.0, s.h - 2.0}) {
        cairo_rectangle(cr, 0, y, s.w, 2);
        set_colour(cr, p("honey_deep").alpha(0.7));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, 2, s.w, 1.2);
    set_colour(cr, kWhite.alpha(0.8));
    cairo_fill(cr);
    return cv.finish(s.origin);
}

// A money prize: coins, notes and bags, more of them for more money.
Art slot_money(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 8);
    const int bags = int(s.num("bags", 0)), coins = int(s.num("coins", 0)), notes = int(s.num("notes", 0));
    const double w = s.w, h = s.h, bottom = h * 0.95;
    struct item {
        const char* emoji;
        double cx, height, angle;
    };
    std::vector<item> back, front;
    if (bags == 1) back.push_back({"hud_money", w * 0.5, h * 0.86, 0});
    if (bags == 2) {
        back.push_back({"hud_money", w * 0.34, h * 0.78, -0.12});
        back.push_back({"hud_money", w * 0.66, h * 0.86, 0.1});
    }
    if (bags >= 3) {
        back.push_back({"hud_money", w * 0.24, h * 0.7, -0.16});
        back.push_back({"hud_money", w * 0.76, h * 0.7, 0.16});
        back.push_back({"hud_money", w * 0.5, h * 0.9, 0});
    }
    for (int i = 0; i < notes; ++i)
        back.push_back({"banknote", w * (0.5 - 0.14 * (notes - 1) / 2.0 + 0.14 * i), h * 0.6, -0.2 + 0.2 * i});
    const double coin_h = bags + notes ? h * 0.42 : h * 0.7;
    for (int i = 0; i < coins; ++i) {
        const double spread = bags + notes ? 0.56 : 0.36;
        const double cx = coins == 1 ? w * 0.5 : w * (0.5 - spread / 2 + spread * i / (coins - 1));
        front.push_back({"coin", cx, coin_h, (i - (coins - 1) / 2.0) * 0.2});
    }
    contact_shadow(cv, w / 2, bottom - 2, w * 0.42, h * 0.07, 0.45);
    for (auto* list : {&back, &front})
        for (auto& it : *list)
            with_shadow(
                cv, [&](cairo_t* c) { job.emoji.draw_bottom(c, it.emoji, it.cx, bottom, it.height, it.angle); }, 0.6,
                1.6, 1.8, kShadow.alpha(0.45));
    if (s.num("sparkle", 0) > 0) {
        cairo_t* cr = cv.cr();
        sparkle(cr, w * 0.16, h * 0.2, 9, rgb(0xfff6c8));
        sparkle(cr, w * 0.86, h * 0.32, 7, rgb(0xfff6c8), 0.4);
        sparkle(cr, w * 0.58, h * 0.06, 6, rgb(0xffffff), 0.2);
    }
    return cv.finish(s.origin);
}

}  // namespace

void add_reward_painters(PainterTable& t) {
    t["cups_table"] = cups_table;
    t["cup"] = cup;
    t["cup_shadow"] = cup_shadow;
    t["cup_ball"] = cup_ball;
    t["bet_arrow"] = bet_arrow;
    t["pressed_pill"] = pressed_pill;
    t["reward_banner"] = reward_banner;
    t["slot_cabinet"] = slot_cabinet;
    t["slot_glass"] = slot_glass;
    t["slot_cell"] = slot_cell;
    t["slot_money"] = slot_money;
}

}  // namespace baker
