// The world-2 memory game: a velvet games table under a warm lamp, the walnut board with its
// leather bed, the teal card back with its gold star, and the cream card faces.
#include <algorithm>
#include <cmath>

#include "painters.h"
#include "style.h"

namespace baker {

namespace {

const Rgba kWhite{1, 1, 1, 1};
const Rgba kShadow = rgb(0x2a0c10);

// Every card, front and back, is the same rounded shape inside its 100-unit cell.
constexpr double kInset = 3, kCard = 94, kCardRadius = 13;

void card_path(cairo_t* cr) { rounded_rect(cr, kInset, kInset, kCard, kCard, kCardRadius); }

// The light edge along the top of a card and its thin dark outline.
void card_edges(cairo_t* cr, const Rgba& outline) {
    rounded_rect(cr, kInset + 0.6, kInset + 0.6, kCard - 1.2, kCard - 1.2, kCardRadius - 0.6);
    cairo_set_line_width(cr, 1.3);
    set_linear(cr, 0, kInset, 0, kInset + kCard * 0.6, {{0, kWhite.alpha(0.75)}, {1, kWhite.alpha(0)}});
    cairo_stroke(cr);
    card_path(cr);
    cairo_set_line_width(cr, 1);
    set_colour(cr, outline);
    cairo_stroke(cr);
}

// A small gold lozenge, for the corners of the back.
void lozenge(cairo_t* cr, double cx, double cy, double r, const Rgba& gold) {
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx + r * 0.7, cy);
    cairo_line_to(cr, cx, cy + r);
    cairo_line_to(cr, cx - r * 0.7, cy);
    cairo_close_path(cr);
    set_linear(cr, cx, cy - r, cx, cy + r, {{0, gold.lighter(0.5)}, {1, gold.darker(0.25)}});
    cairo_fill(cr);
}

Art memory_face(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 6);
    with_shadow(
        cv,
        [&](cairo_t* c) {
            card_path(c);
            set_linear(c, 0, kInset, 0, kInset + kCard,
                       {{0, p("cream")}, {0.7, p("cream").mix(p("parchment"), 0.5)}, {1, p("parchment")}});
            cairo_fill(c);
        },
        0, 2.5, 3.5, kShadow.alpha(0.55));
    cairo_t* cr = cv.cr();
    // A soft edge: the card's rim darkens a little into the paper.
    inner_shadow(cv, card_path, 0, 0, 5, p("parchment_dark").alpha(0.7));
    // The face's own colour glowing behind it, so the pairs tell apart at a glance.
    const Rgba halo = s.colour("halo");
    soft_dot(cr, 50, 52, 40, halo.alpha(0.32));
    rounded_rect(cr, kInset + 5.5, kInset + 5.5, kCard - 11, kCard - 11, kCardRadius - 5);
    cairo_set_line_width(cr, 1.1);
    set_colour(cr, p("honey").alpha(0.55));
    cairo_stroke(cr);
    contact_shadow(cv, 50, 80, 24, 4, 0.25);
    job.emoji.draw_centre(cr, s.str("emoji"), 50, 49, 62);
    card_edges(cr, p("honey_deep").alpha(0.75));
    return cv.finish(s.origin);
}

Art memory_back(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 6);
    const Rgba teal_top = rgb(0x1d8a84), teal_bottom = rgb(0x0b4548), gold = p("gold"), gold_deep = p("honey_deep");
    with_shadow(
        cv,
        [&](cairo_t* c) {
            card_path(c);
            set_radial2(c, 42, 34, 4, 50, 50, 70,
                        {{0, teal_top.lighter(0.1)}, {0.55, teal_top.mix(teal_bottom, 0.5)}, {1, teal_bottom}});
            cairo_fill(c);
        },
        0, 2.5, 3.5, kShadow.alpha(0.6));
    cairo_t* cr = cv.cr();
    // A fine diagonal lattice woven into the cloth of the back.
    cairo_save(cr);
    rounded_rect(cr, 13, 13, 74, 74, 6);
    cairo_clip(cr);
    for (double d = -100; d <= 200; d += 9) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + 100, 100);
        cairo_move_to(cr, d + 100, 0);
        cairo_line_to(cr, d, 100);
    }
    cairo_set_line_width(cr, 0.8);
    set_colour(cr, p("teal_light").alpha(0.16));
    cairo_stroke(cr);
    cairo_restore(cr);
    inner_shadow(cv, card_path, 0, 1, 6, rgb(0x021c1e, 0.7));
    // The gold frame: a bold line and a fine one inside it.
    rounded_rect(cr, 10, 10, 80, 80, 8);
    cairo_set_line_width(cr, 2.2);
    set_linear(cr, 10, 10, 90, 90, {{0, p("gold_light")}, {0.45, gold}, {1, gold_deep}});
    cairo_stroke(cr);
    rounded_rect(cr, 14, 14, 72, 72, 5);
    cairo_set_line_width(cr, 0.8);
    set_colour(cr, gold.alpha(0.6));
    cairo_stroke(cr);
    for (auto [cx, cy] : {std::pair{14.0, 14.0}, {86.0, 14.0}, {14.0, 86.0}, {86.0, 86.0}})
        lozenge(cr, cx, cy, 4.5, gold);
    // The ornament: a soft glow, an eight-pointed gold star and a teal stone in its heart.
    soft_dot(cr, 50, 50, 30, p("gold_light").alpha(0.28));
    with_shadow(
        cv,
        [&](cairo_t* c) {
            star_path(c, 50, 50, 8, 22, 10, -kPi / 2, 0.15);
            set_linear(c, 30, 28, 70, 72, {{0, p("gold_light")}, {0.4, gold}, {1, gold_deep}});
            cairo_fill_preserve(c);
            cairo_set_line_width(c, 0.9);
            set_colour(c, gold_deep.darker(0.35));
            cairo_stroke(c);
            star_path(c, 50, 50, 8, 14, 7, -kPi / 2 + kPi / 8, 0.1);
            set_colour(c, p("gold_light").alpha(0.55));
            cairo_fill(c);
        },
        0, 1.5, 2, rgb(0x021c1e, 0.6));
    cairo_arc(cr, 50, 50, 6.5, 0, 2 * kPi);
    set_radial2(cr, 48, 48, 0.5, 50, 50, 6.5,
                {{0, p("teal_light").lighter(0.5)}, {0.5, p("teal")}, {1, p("teal_dark").darker(0.3)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    set_colour(cr, gold_deep.darker(0.3));
    cairo_stroke(cr);
    soft_dot(cr, 47.8, 47.6, 2.2, kWhite.alpha(0.9));
    // A gentle sheen over the upper half.
    cairo_save(cr);
    card_path(cr);
    cairo_clip(cr);
    ellipse(cr, 38, 16, 62, 30);
    set_linear(cr, 0, -14, 0, 46, {{0, kWhite.alpha(0.16)}, {1, kWhite.alpha(0)}});
    cairo_fill(cr);
    cairo_restore(cr);
    card_edges(cr, rgb(0x05282a, 0.9));
    return cv.finish(s.origin);
}

// The board: a walnut frame with a gold inlay round a bed of dark leather, with a faint
// embossed place for each card, so a cleared place still reads as part of the board.
Art memory_board(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 24);
    const double w = s.w, h = s.h, inner = s.num("inner"), rim = (w - inner) / 2, r = 22;
    auto outer = [&](cairo_t* c) { rounded_rect(c, 0, 0, w, h, r); };
    auto bed = [&](cairo_t* c) { rounded_rect(c, rim, rim, inner, inner, 12); };
    wood_rim(cv, outer, w, h, r,
             {{{0, rgb(0x9a5e30)}, {0.5, rgb(0x6e3a1a)}, {1, rgb(0x4a220e)}},
              w,
              h,
              8,
              12,
              kShadow.alpha(0.7),
              rgb(0x7a4420),
              0.2,
              9,
              211,
              0.75});
    cairo_t* cr = cv.cr();
    rounded_rect(cr, rim * 0.42, rim * 0.42, w - rim * 0.84, h - rim * 0.84, r - rim * 0.35);
    cairo_set_line_width(cr, 1.6);
    set_linear(cr, 0, 0, w, h, {{0, p("gold_light")}, {0.5, p("gold")}, {1, p("honey_deep")}});
    cairo_stroke(cr);
    for (auto [cx, cy] : {std::pair{rim * 0.42, rim * 0.42},
                          {w - rim * 0.42, rim * 0.42},
                          {rim * 0.42, h - rim * 0.42},
                          {w - rim * 0.42, h - rim * 0.42}})
        lozenge(cr, cx, cy, 5, p("gold"));

    bed(cr);
    set_radial2(cr, w * 0.45, h * 0.4, 0, w * 0.5, h * 0.5, inner * 0.75,
                {{0, rgb(0x5a3422)}, {0.6, rgb(0x3e2216)}, {1, rgb(0x2a140c)}});
    cairo_fill(cr);
    Canvas leather = cv.layer();
    bed(leather.cr());
    set_colour(leather.cr(), rgb(0x4a2a1a));
    cairo_fill(leather.cr());
    apply_grain(leather.surface(), 0.22, 2.5, 212);
    cairo_save(cr);
    bed(cr);
    cairo_clip(cr);
    cv.paint(leather, 0.3);
    // Each card's place, pressed lightly into the leather.
    const double first = (w - 4 * 100) / 2 + kInset;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            const double x = first + c * 100, y = first + rr * 100;
            auto place = [&](cairo_t* k) { rounded_rect(k, x, y, kCard, kCard, kCardRadius); };
            inner_shadow(cv, place, 0.8, 1.2, 2.5, rgb(0x120604, 0.55));
            rounded_rect(cr, x + 0.5, y + 0.5, kCard - 1, kCard - 1, kCardRadius);
            cairo_set_line_width(cr, 0.8);
            set_colour(cr, p("honey").alpha(0.16));
            cairo_stroke(cr);
        }
    cairo_restore(cr);
    inner_shadow(cv, bed, 0, 3, 7, rgb(0x000000, 0.7));
    rounded_rect(cr, rim + 4.5, rim + 4.5, inner - 9, inner - 9, 9);
    cairo_set_line_width(cr, 1);
    const double dash[] = {4, 3.5};
    cairo_set_dash(cr, dash, 2, 0);
    set_colour(cr, p("honey_light").alpha(0.3));
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    return cv.finish(s.origin);
}

// A corner flourish of the table's gold inlay: two curls meeting in a leaf, pointing inwards.
void corner_flourish(cairo_t* cr, double cx, double cy, double sx, double sy, const Rgba& gold) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, sx, sy);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 26, 2, 40, 12, 44, 28);
    cairo_curve_to(cr, 46, 36, 38, 40, 34, 34);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 2, 26, 12, 40, 28, 44);
    cairo_curve_to(cr, 36, 46, 40, 38, 34, 34);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set_colour(cr, gold);
    cairo_stroke(cr);
    cairo_move_to(cr, 8, 8);
    cairo_curve_to(cr, 20, 10, 26, 16, 26, 26);
    cairo_curve_to(cr, 16, 26, 10, 20, 8, 8);
    set_colour(cr, gold.alpha(gold.a * 0.8));
    cairo_fill(cr);
    cairo_restore(cr);
}

// The games table: wine-red velvet with a faint woven diamond, a pool of lamp light where the
// board lies, a gold inlay round the edge, a fan of cards and a candle in the corners.
Art memory_backdrop(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h;
    cairo_rectangle(cr, 0, 0, w, h);
    set_radial2(cr, w * 0.5, h * 0.52, 0, w * 0.5, h * 0.55, w * 0.62,
                {{0, rgb(0x8a2a48)}, {0.45, rgb(0x621a34)}, {1, rgb(0x2c0a18)}});
    cairo_fill(cr);
    // The nap of the velvet.
    Canvas nap = cv.layer();
    cairo_rectangle(nap.cr(), 0, 0, w, h);
    set_colour(nap.cr(), rgb(0x6a1c38));
    cairo_fill(nap.cr());
    apply_grain(nap.surface(), 0.3, 2, 301);
    cv.paint(nap, 0.22);
    // A damask of fine diamonds with a small four-petal mark in each.
    const double step = 48;
    for (double d = -h; d <= w + h; d += step) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + h, h);
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d - h, h);
    }
    cairo_set_line_width(cr, 0.9);
    set_colour(cr, p("gold").alpha(0.07));
    cairo_stroke(cr);
    for (double yy = 0; yy <= h + step; yy += step / 2)
        for (double xx = (int(yy / (step / 2)) % 2) * step / 2; xx <= w + step; xx += step) {
            for (int k = 0; k < 4; ++k) {
                const double a = k * kPi / 2;
                ellipse(cr, xx + std::cos(a) * 3.2, yy + std::sin(a) * 3.2, 2.2, 2.2);
            }
            set_colour(cr, p("gold").alpha(0.06));
            cairo_fill(cr);
        }
    // The lamp over the board.
    set_radial(cr, w * 0.5, h * 0.5, 0, w * 0.5,
               {{0, rgb(0xffc890, 0.22)}, {0.5, rgb(0xffa070, 0.08)}, {1, rgb(0xff8060, 0)}});
    cairo_paint(cr);
    bokeh(cv, 0, 0, w, h * 0.4, 16, {rgb(0xffd0a0, 0.08), rgb(0xffa0b0, 0.07)}, 14, 36, 302, 4);

    // A fan of three face-down cards, bottom left, and a lit candle, bottom right.
    for (int i = 0; i < 3; ++i) {
        const double cw = 62, ch = 86;
        with_shadow(
            cv,
            [&](cairo_t* c) {
                cairo_save(c);
                cairo_translate(c, 112, 470);
                cairo_rotate(c, -0.42 + i * 0.3);
                rounded_rect(c, -cw / 2, -ch, cw, ch, 8);
                set_linear(c, 0, -ch, 0, 0, {{0, rgb(0x1d8a84)}, {1, rgb(0x0b4548)}});
                cairo_fill_preserve(c);
                cairo_set_line_width(c, 1);
                set_colour(c, rgb(0x05282a));
                cairo_stroke(c);
                rounded_rect(c, -cw / 2 + 6, -ch + 6, cw - 12, ch - 12, 5);
                cairo_set_line_width(c, 1.4);
                set_colour(c, p("gold"));
                cairo_stroke(c);
                star_path(c, 0, -ch / 2, 8, 12, 5.5, -kPi / 2, 0.15);
                set_linear(c, -12, -ch / 2 - 12, 12, -ch / 2 + 12, {{0, p("gold_light")}, {1, p("honey_deep")}});
                cairo_fill(c);
                cairo_restore(c);
            },
            2, 4, 5, kShadow.alpha(0.6));
    }
    const double candle_x = w - 112, candle_bottom = h - 128;  // clear of the shell's controls
    soft_dot(cr, candle_x, candle_bottom - 96, 150, rgb(0xffc060, 0.22));
    soft_dot(cr, candle_x, candle_bottom - 96, 56, rgb(0xffe0a0, 0.35));
    // Its brass dish, seen a little from above.
    contact_shadow(cv, candle_x + 3, candle_bottom + 6, 52, 10, 0.6);
    ellipse(cr, candle_x, candle_bottom + 2, 46, 11);
    set_linear(cr, candle_x - 46, 0, candle_x + 46, 0,
               {{0, p("honey_deep").darker(0.35)},
                {0.35, p("gold_light")},
                {0.6, p("gold")},
                {1, p("honey_deep").darker(0.4)}});
    cairo_fill(cr);
    ellipse(cr, candle_x, candle_bottom - 1, 36, 7.5);
    set_linear(cr, 0, candle_bottom - 8, 0, candle_bottom + 6, {{0, p("honey_deep").darker(0.3)}, {1, p("honey")}});
    cairo_fill(cr);
    job.emoji.draw_bottom(cr, "candle", candle_x, candle_bottom + 3, 112);

    // The gold inlay round the table's edge, with its flourishes in the corners.
    const double m = 14;
    rounded_rect(cr, m, m, w - 2 * m, h - 2 * m, 18);
    cairo_set_line_width(cr, 1.6);
    set_colour(cr, p("gold").alpha(0.45));
    cairo_stroke(cr);
    rounded_rect(cr, m + 5, m + 5, w - 2 * (m + 5), h - 2 * (m + 5), 14);
    cairo_set_line_width(cr, 0.8);
    set_colour(cr, p("gold").alpha(0.3));
    cairo_stroke(cr);
    const Rgba fl = p("gold").alpha(0.5);
    corner_flourish(cr, m + 5, m + 5, 1, 1, fl);
    corner_flourish(cr, w - m - 5, m + 5, -1, 1, fl);
    corner_flourish(cr, m + 5, h - m - 5, 1, -1, fl);
    corner_flourish(cr, w - m - 5, h - m - 5, -1, -1, fl);
    vignette(cv, 0.65, rgb(0x14040a));
    return cv.finish(s.origin);
}

}  // namespace

void add_bonus_memory_painters(PainterTable& t) {
    t["memory_face"] = memory_face;
    t["memory_back"] = memory_back;
    t["memory_board"] = memory_board;
    t["memory_backdrop"] = memory_backdrop;
}

}  // namespace baker
