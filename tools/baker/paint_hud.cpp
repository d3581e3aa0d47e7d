// The top HUD: the wooden bar, its inset slots, the counter icons, the mood frame and its
// label, and the HUD's small effects.
#include <algorithm>
#include <cmath>

#include "map_art.h"
#include "painters.h"
#include "style.h"

namespace baker {

namespace {

const Rgba kWhite{1, 1, 1, 1};
const Rgba kShadow = rgb(0x3a1c08);
const Rgba kGold = rgb(0xffd45a), kPale = rgb(0xfff6d6);

// Wood grain: brightness streaks stretched along x.
void wood_grain(cairo_surface_t* s, double strength, double cell_x, double cell_y, uint32_t seed) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* px = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(px + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            const uint32_t v = row[x], a = v >> 24;
            if (a == 0) continue;
            // Rings: a warped stripe pattern, plus fine noise.
            double n = fractal_noise(x / cell_x, y / cell_y, seed, 3);
            double stripe = 0.5 + 0.5 * std::sin((y / cell_y) * 2.4 + n * 7);
            double k = 1 + strength * (0.65 * (stripe - 0.5) + 0.35 * (value_noise(x / 3.0, y / 1.5, seed + 7) - 0.5));
            auto ch = [&](int sh) { return uint32_t(std::clamp(double((v >> sh) & 255u) * k + 0.5, 0.0, double(a))); };
            row[x] = (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    }
    cairo_surface_mark_dirty(s);
}

Art hud_bar(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 12);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h, trim = 7, wood_h = h - trim;
    // Bleeds past the sides so the bar reaches the stage's edges whatever the crop.
    const double x0 = -2, x1 = w + 2;
    with_shadow(
        cv,
        [&](cairo_t* c) {
            cairo_rectangle(c, x0, -2, x1 - x0, h + 2);
            set_colour(c, rgb(0x000000));
            cairo_fill(c);
        },
        0, 3, 4, kShadow.alpha(0.55));
    cairo_save(cr);
    cairo_rectangle(cr, x0, -2, x1 - x0, h + 2);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    set_colour(cr, kWhite.alpha(0));
    cairo_fill(cr);
    cairo_restore(cr);
    {
        Canvas wood = cv.layer();
        cairo_t* wc = wood.cr();
        cairo_rectangle(wc, x0, -2, x1 - x0, wood_h + 2);
        set_linear(wc, 0, 0, 0, wood_h, {{0, p("wood_light")}, {0.45, p("wood")}, {1, p("wood_dark")}});
        cairo_fill(wc);
        wood_grain(wood.surface(), 0.22, 90, 5, 77);
        // Plank seams, each with a lit edge.
        for (double x : {146.0, 371.0, 598.0, 790.0}) {
            cairo_move_to(wc, x, 0);
            cairo_line_to(wc, x, wood_h);
            cairo_set_line_width(wc, 1);
            set_colour(wc, rgb(0x4a2410, 0.55));
            cairo_stroke(wc);
            cairo_move_to(wc, x + 1, 0);
            cairo_line_to(wc, x + 1, wood_h);
            set_colour(wc, rgb(0xffe0b0, 0.3));
            cairo_stroke(wc);
        }
        cv.paint(wood);
    }
    // Light along the top, a soft sheen on the upper half, and shade at the lower half.
    cairo_rectangle(cr, x0, 0, x1 - x0, wood_h * 0.5);
    set_linear(cr, 0, 0, 0, wood_h * 0.5, {{0, kWhite.alpha(0.28)}, {1, kWhite.alpha(0)}});
    cairo_fill(cr);
    cairo_move_to(cr, x0, 1);
    cairo_line_to(cr, x1, 1);
    cairo_set_line_width(cr, 1.2);
    set_colour(cr, rgb(0xffe8c0, 0.6));
    cairo_stroke(cr);
    // The gold trim along the bottom edge.
    cairo_rectangle(cr, x0, wood_h, x1 - x0, trim);
    set_linear(cr, 0, wood_h, 0, h, {{0, p("gold_light")}, {0.4, p("gold")}, {1, p("honey_deep")}});
    cairo_fill(cr);
    cairo_move_to(cr, x0, wood_h + 0.4);
    cairo_line_to(cr, x1, wood_h + 0.4);
    cairo_set_line_width(cr, 0.8);
    set_colour(cr, p("wood_edge").alpha(0.8));
    cairo_stroke(cr);
    cairo_move_to(cr, x0, wood_h + 1.6);
    cairo_line_to(cr, x1, wood_h + 1.6);
    set_colour(cr, kWhite.alpha(0.7));
    cairo_stroke(cr);
    cairo_move_to(cr, x0, h - 0.4);
    cairo_line_to(cr, x1, h - 0.4);
    set_colour(cr, p("wood_edge").alpha(0.9));
    cairo_stroke(cr);
    for (double x = 18; x < w; x += 36) {
        cairo_arc(cr, x, wood_h + trim * 0.55, 1.2, 0, 2 * kPi);
        set_colour(cr, rgb(0xfff6d0, 0.9));
        cairo_fill(cr);
    }
    return cv.finish(s.origin);
}

Art hud_slot(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 6);
    cairo_t* cr = cv.cr();
    // A groove cut in the wood: a light lip below, a dark floor shaded from the top.
    pill(cr, 0, 1.2, s.w, s.h);
    set_colour(cr, rgb(0xffe0b0, 0.45));
    cairo_fill(cr);
    pill(cr, 0, 0, s.w, s.h);
    set_linear(cr, 0, 0, 0, s.h, {{0, rgb(0x4a2410)}, {1, rgb(0x7a4420)}});
    cairo_fill(cr);
    auto floor = [&](cairo_t* c) { pill(c, 2.2, 2.2, s.w - 4.4, s.h - 4.4); };
    floor(cr);
    set_linear(cr, 0, 2, 0, s.h - 2, {{0, rgb(0x2a140c)}, {0.6, rgb(0x3c2014)}, {1, rgb(0x4e2c1a)}});
    cairo_fill(cr);
    inner_shadow(cv, floor, 0, 2.4, 2.6, rgb(0x000000, 0.75));
    // A faint reflection along the floor's lower edge.
    pill(cr, 6, s.h * 0.55, s.w - 12, s.h * 0.36);
    set_linear(cr, 0, s.h * 0.55, 0, s.h * 0.91, {{0, kWhite.alpha(0)}, {1, p("honey_light").alpha(0.14)}});
    cairo_fill(cr);
    return cv.finish(s.origin);
}

Art hud_icon(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 6);
    const double size = std::min(s.w, s.h) * 0.92;
    with_shadow(
        cv, [&](cairo_t* cr) { job.emoji.draw_centre(cr, s.str("emoji"), s.w / 2, s.h / 2, size); }, 0.6, 1.8, 1.6,
        kShadow.alpha(0.55));
    return cv.finish(s.origin);
}

Art mood_frame(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 8);
    const double r = std::min(s.w, s.h) / 2 - 1;
    medallion(cv, s.w / 2, s.h / 2, r, r * 0.8,
              {p("gold_light"), p("honey"), p("honey_deep").darker(0.1), p("teal_light"), p("teal_dark")}, 0);
    return cv.finish(s.origin);
}

Art tooltip(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 12);
    const double w = s.w, h = s.h, r = h * 0.4, tip = 7;
    // The pointer rises from the top edge towards the face the label names; "tip" places it
    // along the width (0.5 by default), so the label can stay on the stage under a face near its edge.
    const double tx = std::clamp(s.num("tip", 0.5), 0.2, 0.8) * w;
    auto shape = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, w - r, r, r, -kPi / 2, 0);
        cairo_arc(c, w - r, h - r, r, 0, kPi / 2);
        cairo_arc(c, r, h - r, r, kPi / 2, kPi);
        cairo_arc(c, r, r, r, kPi, 3 * kPi / 2);
        cairo_line_to(c, tx - tip, 0);
        cairo_line_to(c, tx, -tip);
        cairo_line_to(c, tx + tip, 0);
        cairo_close_path(c);
    };
    with_shadow(
        cv,
        [&](cairo_t* c) {
            cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
            shape(c);
            set_linear(c, 0, -tip, 0, h, {{0, p("cream")}, {1, p("parchment")}});
            cairo_fill_preserve(c);
            cairo_set_line_width(c, 1.4);
            set_colour(c, p("honey_deep"));
            cairo_stroke(c);
            cairo_save(c);
            shape(c);
            cairo_clip(c);
            cairo_rectangle(c, 0, -tip, w, h * 0.45 + tip);
            set_linear(c, 0, -tip, 0, h * 0.45, {{0, kWhite.alpha(0.7)}, {1, kWhite.alpha(0)}});
            cairo_fill(c);
            cairo_restore(c);
        },
        0, 2, 2.5, kShadow.alpha(0.45));
    return cv.finish(s.origin);
}

// A shimmer sweeping once across a counter, left to right.
Art fx_counting(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double t = job.t(), w = s.w, h = s.h;
    const double life = std::sin(kPi * t);
    const double x = -h + (w + 2 * h) * t;
    {
        Canvas band = cv.layer();
        cairo_t* bc = band.cr();
        pill(bc, 3, 4, w - 6, h - 8);
        cairo_clip(bc);
        cairo_move_to(bc, x - h * 0.25, h);
        cairo_line_to(bc, x + h * 0.2, 0);
        cairo_line_to(bc, x + h * 0.55, 0);
        cairo_line_to(bc, x + h * 0.1, h);
        cairo_close_path(bc);
        set_linear(bc, x - h * 0.3, 0, x + h * 0.6, 0,
                   {{0, kPale.alpha(0)}, {0.5, kWhite.alpha(0.85 * life)}, {1, kPale.alpha(0)}});
        cairo_fill(bc);
        cairo_move_to(bc, x + h * 0.6, h);
        cairo_line_to(bc, x + h * 0.85, 0);
        cairo_line_to(bc, x + h * 0.98, 0);
        cairo_line_to(bc, x + h * 0.73, h);
        cairo_close_path(bc);
        set_colour(bc, kGold.alpha(0.5 * life));
        cairo_fill(bc);
        band.blur(1.2);
        cv.paint(band);
    }
    // A glint rides the front of the sweep.
    sparkle(cr, std::clamp(x + h * 0.4, 8.0, w - 8), h * 0.3, h * 0.28 * life, kPale.alpha(life), t * 1.5);
    return cv.finish(s.origin);
}

// A few tiny gold sparkles falling and fading.
Art fx_falling(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double t = job.t(), w = s.w, h = s.h;
    Rng rng(141);
    for (int i = 0; i < 6; ++i) {
        const double x0 = w * rng.range(0.2, 0.8), y0 = h * rng.range(0.08, 0.3), delay = rng.range(0, 0.25);
        const double drift = rng.range(-0.12, 0.12) * w, size = rng.range(3.5, 6.5), spin = rng.range(-3, 3);
        const double u = clamp01((t - delay) / (1 - delay));
        if (u <= 0) continue;
        const double x = x0 + drift * u, y = y0 + (h * 0.62) * u * u + h * 0.08 * u;
        const double a = std::min(1.0, u * 6) * (1 - smoothstep(0.55, 1, u));
        soft_dot(cr, x, y, size * 1.8, kGold.alpha(0.35 * a));
        sparkle(cr, x, y, size * (1 - 0.35 * u), (i % 2 ? kPale : kGold).alpha(a), spin * u);
    }
    return cv.finish(s.origin);
}

// Light rays and sparkles bursting from a point; the loop's last frame meets its first.
Art fx_unlock(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double t = job.t(true), cx = s.w / 2, cy = s.h / 2, R = std::min(s.w, s.h) / 2;
    const double pulse = 0.5 + 0.5 * std::cos(2 * kPi * t);
    const int rays = 12;
    soft_dot(cr, cx, cy, R * (0.75 + 0.08 * pulse), kGold.alpha(0.45 + 0.2 * pulse));
    {
        Canvas l = cv.layer();
        cairo_t* lc = l.cr();
        // Turning by one ray's spacing per loop keeps the pattern seamless.
        const double turn = 2 * kPi / rays * t;
        for (int i = 0; i < rays; ++i) {
            double a = turn + i * 2 * kPi / rays, half = i % 2 ? 0.06 : 0.1, len = R * (i % 2 ? 0.8 : 0.98);
            cairo_move_to(lc, cx, cy);
            cairo_line_to(lc, cx + std::cos(a - half) * len, cy + std::sin(a - half) * len);
            cairo_line_to(lc, cx + std::cos(a + half) * len, cy + std::sin(a + half) * len);
            cairo_close_path(lc);
        }
        set_radial(lc, cx, cy, 0, R,
                   {{0, kPale.alpha(0.95)}, {0.45, kGold.alpha(0.55 + 0.2 * pulse)}, {1, kGold.alpha(0)}});
        cairo_fill(lc);
        l.blur(1.5);
        cv.paint(l);
    }
    // A ring swelling out once per loop, invisible at the seam.
    const double ring = R * (0.25 + 0.65 * t);
    cairo_arc(cr, cx, cy, ring, 0, 2 * kPi);
    cairo_set_line_width(cr, 2.5 * (1 - t) + 0.5);
    set_colour(cr, kPale.alpha(0.7 * std::sin(kPi * t)));
    cairo_stroke(cr);
    soft_dot(cr, cx, cy, R * 0.3, kWhite.alpha(0.8 + 0.2 * pulse));
    // Sparkles streaming outwards, each on its own phase of the loop.
    for (int i = 0; i < 10; ++i) {
        const double u = std::fmod(t + i / 10.0, 1.0);
        const double a = i * 2.39996 + 0.3, d = R * (0.22 + 0.68 * u);
        sparkle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, R * 0.1 * std::sin(kPi * u) + 0.5,
                (i % 2 ? kPale : kGold).alpha(std::sin(kPi * u)), u * 2);
    }
    return cv.finish(s.origin);
}

// The walkthrough's speech bubble: a cream body of w x h units with a honey rim, and a tail on its
// bottom edge down to the tip, `tail` units below the body and `tip_x` from its left edge. The tip
// is the registration point, so the game places a bubble by the spot it points at.
void bubble_outline(cairo_t* cr, double w, double h, double r, double tip_x, double tail) {
    const double half = tail > 30 ? 11 : 13;  // a short tail is a wide wedge, a long one a pointer
    // The tail's sides start 2 units inside the body; this is their width where they leave it.
    const double meet = half * (1 - 2 / (tail + 2));
    cairo_new_sub_path(cr);
    cairo_arc(cr, w - r, r, r, -kPi / 2, 0);
    cairo_arc(cr, w - r, h - r, r, 0, kPi / 2);
    cairo_line_to(cr, tip_x + meet, h);
    cairo_line_to(cr, tip_x, h + tail);
    cairo_line_to(cr, tip_x - meet, h);
    cairo_arc(cr, r, h - r, r, kPi / 2, kPi);
    cairo_arc(cr, r, r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

Art walkthrough_bubble(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    const double w = s.w, h = s.h, tail = s.num("tail"), tip_x = s.num("tip_x");
    const double r = 16, border = 4, margin = 10;
    Canvas cv(w, h + tail, margin);
    cairo_t* cr = cv.cr();
    Canvas shape = cv.layer();
    bubble_outline(shape.cr(), w, h, r, tip_x, tail);
    set_colour(shape.cr(), kWhite);
    cairo_fill(shape.cr());
    cv.shadow(shape, 0, 4, 3, rgb(0x000000).alpha(0.42));

    // Strokes of the one outline, clipped to its inside, give the bands along the edge: from the
    // inside out a thin honey line, the honey rim and the brown edge.
    const Rgba rim_light = p("honey_light"), amber = p("amber");
    cairo_save(cr);
    bubble_outline(cr, w, h, r, tip_x, tail);
    cairo_clip_preserve(cr);
    set_linear(cr, 0, 0, 0, h, {{0, p("cream")}, {1, p("parchment")}});
    cairo_fill_preserve(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 2 * (border + 1));
    set_colour(cr, p("honey_deep").alpha(0.6));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 2 * border);
    set_linear(cr, 0, 0, 0, h, {{0, rim_light}, {0.6, rim_light.mix(amber, 0.55)}, {1, amber}});
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 3);
    set_colour(cr, p("brown"));
    cairo_stroke(cr);
    cairo_restore(cr);

    // A soft gloss over the top of the body.
    const double gh = h * 0.35;
    rounded_rect(cr, border + 2, border + 1, w - 2 * border - 4, gh, std::min(r - border, gh / 2));
    set_linear(cr, 0, 0, 0, h * 0.4, {{0, kWhite.alpha(0.5)}, {1, kWhite.alpha(0)}});
    cairo_fill(cr);

    Art a = cv.finish(Origin::TopLeft);
    a.origin = Origin::Point;
    a.ox = (margin + tip_x) * cv.scale();
    a.oy = (margin + h + tail) * cv.scale();
    return a;
}

}  // namespace

void add_hud_painters(PainterTable& t) {
    t["hud_bar"] = hud_bar;
    t["hud_slot"] = hud_slot;
    t["hud_icon"] = hud_icon;
    t["mood_frame"] = mood_frame;
    t["tooltip"] = tooltip;
    t["fx_counting"] = fx_counting;
    t["fx_falling"] = fx_falling;
    t["fx_unlock"] = fx_unlock;
    t["walkthrough_bubble"] = walkthrough_bubble;
}

}  // namespace baker
