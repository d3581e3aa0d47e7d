// The final bonus: a temple courtyard at dusk seen from above, the stone turtle idol that
// shoots, the six rolling stones with their carved signs, the pit at the end of the groove,
// the aiming line and the two bursts.
#include <algorithm>
#include <cmath>

#include "draw.h"
#include "game/chain/bezier.h"
#include "game/chain/static_vars.h"
#include "painters.h"
#include "style.h"

namespace baker {

namespace {

double ease_out(double t) {
    t = clamp01(t);
    return 1 - (1 - t) * (1 - t);
}

// ------------------------------------------------------------------ the courtyard

static void cut_groove(const Canvas& cv);

// Worn sandstone flagstones in the last warm light, a violet dusk creeping in from the edges,
// moss in the joints and torch glow in the corners.
Art chain_backdrop(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h;
    set_linear(cr, 0, 0, w, h, {{0, rgb(0xc99a68)}, {0.55, rgb(0xa9774e)}, {1, rgb(0x6e4a3c)}});
    cairo_paint(cr);
    // Flagstones: rows of slabs of uneven width, each its own tone, with dark joints.
    Rng rng(4711);
    const double row_h = 48;
    for (int row = 0; row * row_h < h + row_h; ++row) {
        double x = -rng.range(0, 60);
        const double y = row * row_h;
        while (x < w) {
            const double sw = rng.range(60, 120);
            const double tone = rng.range(-0.12, 0.1);
            Rgba c = rgb(0xc0905e);
            c = tone < 0 ? c.darker(-tone) : c.lighter(tone);
            rounded_rect(cr, x + 2, y + 2, sw - 4, row_h - 4, 5);
            set_linear(cr, x, y, x + sw, y + row_h, {{0, c.lighter(0.08).alpha(0.55)}, {1, c.darker(0.1).alpha(0.55)}});
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 1.2);
            set_colour(cr, rgb(0xf0d2a4, 0.25));
            cairo_stroke(cr);
            // Moss in some joints.
            if (rng.uniform() < 0.25)
                soft_dot(cr, x + rng.range(0, sw), y + row_h - 2, rng.range(5, 10), rgb(0x5f7a3a, 0.45));
            x += sw;
        }
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
        cairo_set_line_width(cr, 2.5);
        set_colour(cr, rgb(0x4a2e20, 0.45));
        cairo_stroke(cr);
    }
    apply_grain(cv.surface(), 0.12, 6, 913);
    // Carved glyph rings worn into a few slabs, half lost.
    for (auto [gx, gy] : {std::pair{140.0, 150.0}, {700.0, 200.0}, {450.0, 520.0}, {640.0, 330.0}}) {
        cairo_arc(cr, gx, gy, 26, 0, 2 * kPi);
        cairo_set_line_width(cr, 3);
        set_colour(cr, rgb(0x5a3a26, 0.25));
        cairo_stroke(cr);
        star_path(cr, gx, gy, 6, 16, 7, 0.3);
        set_colour(cr, rgb(0x5a3a26, 0.18));
        cairo_fill(cr);
    }
    // A raised dais under the idol.
    cairo_arc(cr, 398.5, 214, 66, 0, 2 * kPi);
    set_radial(cr, 398.5, 205, 10, 66, {{0, rgb(0xe2bf8c)}, {0.8, rgb(0xb88a5c)}, {1, rgb(0x7a5238)}});
    cairo_fill(cr);
    cairo_arc(cr, 398.5, 214, 58, 0, 2 * kPi);
    cairo_set_line_width(cr, 2);
    set_colour(cr, rgb(0xf6dcae, 0.5));
    cairo_stroke(cr);
    // Dusk: warm light from the top left, violet shade toward the far corner.
    set_linear(cr, 0, 0, w, h, {{0, rgb(0xffc27a, 0.22)}, {0.5, rgb(0xff9a5a, 0.0)}, {1, rgb(0x3a2a6a, 0.38)}});
    cairo_paint(cr);
    for (auto [tx, ty] : {std::pair{0.0, 0.0}, {w, 0.0}, {0.0, h}, {w, h}})
        soft_dot(cr, tx, ty, 130, rgb(0xffa040, 0.28));
    vignette(cv, 0.45, rgb(0x1e1030));
    cut_groove(cv);
    return cv.finish(Origin::TopLeft);
}

// The groove cut in the flagstones along the game's own path table, from its start off stage to
// the pit: a soft shadow, the worn lip, the light on the far edge, the dark cut and its floor,
// and a faint inlay along the middle. Cut into the courtyard itself, so the two are one opaque
// picture on the stage.
static void cut_groove(const Canvas& cv) {
    using game::chain::staticVars;
    cairo_t* cr = cv.cr();
    const auto table = game::chain::sample_path(staticVars::default_map(), staticVars::STEP_LENGTH);
    const size_t end = std::min(staticVars::hole_of(table.size()), table.empty() ? 0 : table.size() - 1);
    if (end == 0) return;
    auto groove = [&](cairo_t* k, double dy) {
        cairo_new_path(k);
        cairo_move_to(k, table[0].x, table[0].y + dy);
        for (size_t i = 1; i <= end; ++i) cairo_line_to(k, table[i].x, table[i].y + dy);
    };
    auto stroke = [&](cairo_t* k, double dy, double width, const Rgba& c) {
        groove(k, dy);
        cairo_set_line_width(k, width);
        cairo_set_line_cap(k, CAIRO_LINE_CAP_SQUARE);
        cairo_set_line_join(k, CAIRO_LINE_JOIN_ROUND);
        set_colour(k, c);
        cairo_stroke(k);
    };
    Canvas bed = cv.layer();
    stroke(bed.cr(), 0, 44, rgb(0x000000));
    cv.shadow(bed, 0, 3, 1.2, rgb(0x1a0f08, 0.85));
    stroke(cr, 0, 42, rgb(0xb89a78));
    stroke(cr, -1.5, 38, rgb(0xe2cba6));
    stroke(cr, 0, 36, rgb(0x4a3322));
    stroke(cr, 2.5, 31, rgb(0x6b4c33));
    stroke(cr, 3.5, 24, rgb(0x7d5b3e));
    stroke(cr, 0, 2, rgb(0xd8b06a, 0.45));
}

// The pit at the end of the groove: a dark shaft with a faint ember glow deep inside.
Art chain_hole(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 6);
    cairo_t* cr = cv.cr();
    const double c = s.w / 2, r = s.w / 2;
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    set_radial(cr, c, c + 2, 0, r,
               {{0, rgb(0x5a1c08)}, {0.3, rgb(0x2a0c06)}, {0.8, rgb(0x0c0504)}, {1, rgb(0x000000)}});
    cairo_fill(cr);
    soft_dot(cr, c, c + 3, r * 0.45, rgb(0xff6a1a, 0.45));
    return cv.finish(Origin::Centre);
}

// The pit's carved rim, drawn over the balls so they sink into it.
Art chain_hole_lip(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 10);
    cairo_t* cr = cv.cr();
    const double c = s.w / 2, ro = s.w / 2, ri = ro - 9;
    auto ring = [&](cairo_t* k) {
        cairo_new_path(k);
        cairo_arc(k, c, c, ro, 0, 2 * kPi);
        cairo_new_sub_path(k);
        cairo_arc_negative(k, c, c, ri, 2 * kPi, 0);
    };
    glow_of(cv, ring, 6, rgb(0xff8a2a, 0.8));
    ring(cr);
    set_radial(cr, c - 5, c - 6, ri * 0.5, ro, {{0, rgb(0xe8c08a)}, {0.7, rgb(0x9a6a44)}, {1, rgb(0x5a3a26)}});
    cairo_fill(cr);
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        cairo_move_to(cr, c + std::cos(a) * (ri + 1.5), c + std::sin(a) * (ri + 1.5));
        cairo_line_to(cr, c + std::cos(a) * (ro - 1.5), c + std::sin(a) * (ro - 1.5));
    }
    cairo_set_line_width(cr, 1.4);
    set_colour(cr, rgb(0x4a2a18, 0.7));
    cairo_stroke(cr);
    cairo_arc(cr, c, c, ri, 0, 2 * kPi);
    cairo_set_line_width(cr, 1.5);
    set_colour(cr, rgb(0xffb060, 0.9));
    cairo_stroke(cr);
    return cv.finish(Origin::Centre);
}

// ------------------------------------------------------------------ the idol

// A stone turtle seen from above, head toward +y: a muzzle ring in its beak holds the ball
// it fires, a socket on the back of its shell the ball after it.
Art chain_idol(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 14);
    cairo_t* cr = cv.cr();
    const double cx = s.w / 2, cy = s.h / 2;
    const Rgba stone = rgb(0x8a9a8a), stone_dark = rgb(0x4a5a52), stone_light = rgb(0xcfdcc8);
    const Rgba gold = rgb(0xe0b04a);
    auto stone_fill = [&](cairo_t* k, double x0, double y0, double r) {
        set_radial2(k, x0 - r * 0.35, y0 - r * 0.4, r * 0.1, x0, y0, r,
                    {{0, stone_light}, {0.6, stone}, {1, stone_dark}});
    };
    // Legs and tail under the shell.
    contact_shadow(cv, cx + 3, cy + 6, 50, 52, 0.45);
    for (auto [lx, ly] : {std::pair{-30.0, -26.0}, {30.0, -26.0}, {-32.0, 14.0}, {32.0, 14.0}}) {
        ellipse(cr, cx + lx, cy + ly, 13, 11);
        stone_fill(cr, cx + lx, cy + ly, 13);
        cairo_fill(cr);
        for (int t = -1; t <= 1; ++t) soft_dot(cr, cx + lx * 1.25 + t * 4, cy + ly + (ly < 0 ? -7 : 7), 2, stone_dark);
    }
    cairo_move_to(cr, cx - 7, cy - 44);
    cairo_line_to(cr, cx, cy - 58);
    cairo_line_to(cr, cx + 7, cy - 44);
    cairo_close_path(cr);
    set_colour(cr, stone_dark);
    cairo_fill(cr);
    // Head and beak around the muzzle.
    ellipse(cr, cx, cy + 28, 24, 22);
    stone_fill(cr, cx, cy + 28, 24);
    cairo_fill(cr);
    for (double ex : {-17.0, 17.0}) {
        soft_dot(cr, cx + ex, cy + 34, 4.5, rgb(0x1a1410));
        soft_dot(cr, cx + ex, cy + 34, 2.4, rgb(0xffc060));
    }
    // The shell: a dome with carved plates and a gold band.
    auto shell = [&](cairo_t* k) { ellipse(k, cx, cy - 10, 38, 36); };
    with_shadow(
        cv,
        [&](cairo_t* k) {
            shell(k);
            stone_fill(k, cx, cy - 10, 38);
            cairo_fill(k);
        },
        0, 3, 4, rgb(0x1a1410, 0.5));
    for (int i = 0; i < 6; ++i) {
        const double a = i * kPi / 3 + kPi / 6;
        star_path(cr, cx + std::cos(a) * 24, cy - 10 + std::sin(a) * 22, 6, 9, 8, 0);
        cairo_set_line_width(cr, 1.3);
        set_colour(cr, stone_dark.alpha(0.7));
        cairo_stroke(cr);
    }
    shell(cr);
    cairo_set_line_width(cr, 2.5);
    set_colour(cr, gold.alpha(0.9));
    cairo_stroke(cr);
    // The back socket for the next ball.
    cairo_arc(cr, cx, cy - 26, 18, 0, 2 * kPi);
    set_radial(cr, cx, cy - 24, 4, 18, {{0, rgb(0x241a14)}, {1, rgb(0x4a3a2e)}});
    cairo_fill(cr);
    cairo_arc(cr, cx, cy - 26, 18, 0, 2 * kPi);
    cairo_set_line_width(cr, 2);
    set_colour(cr, gold);
    cairo_stroke(cr);
    // The muzzle ring in the beak.
    cairo_arc(cr, cx, cy + 25, 20, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy + 25, 16.5, 2 * kPi, 0);
    set_radial(cr, cx - 5, cy + 19, 4, 21, {{0, rgb(0xffe39a)}, {0.6, gold}, {1, rgb(0x8a5a1a)}});
    cairo_fill(cr);
    cairo_arc(cr, cx, cy + 25, 16.5, 0, 2 * kPi);
    set_colour(cr, rgb(0x1a1410, 0.85));
    cairo_fill(cr);
    return cv.finish(Origin::Centre);
}

// The aiming line: beads of light fading away from the idol.
Art chain_aim(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 4);
    cairo_t* cr = cv.cr();
    for (double y = 4; y < s.h; y += 12) {
        const double k = 1 - y / s.h;
        soft_dot(cr, s.w / 2, y, 3.2, rgb(0xfff2c0, 0.85 * k));
        soft_dot(cr, s.w / 2, y, 1.4, rgb(0xffffff, k));
    }
    return cv.finish(Origin::TopCentre);
}

// ------------------------------------------------------------------ the stones

// A sign carved into a stone, centred at 0,0, `r` its size.
void sign_path(cairo_t* cr, const std::string& sign, double r) {
    if (sign == "triangle") {
        for (int i = 0; i < 3; ++i) {
            const double a = -kPi / 2 + i * 2 * kPi / 3;
            if (i == 0)
                cairo_move_to(cr, std::cos(a) * r, std::sin(a) * r);
            else
                cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
        }
        cairo_close_path(cr);
    } else if (sign == "diamond") {
        cairo_move_to(cr, 0, -r);
        cairo_line_to(cr, r * 0.75, 0);
        cairo_line_to(cr, 0, r);
        cairo_line_to(cr, -r * 0.75, 0);
        cairo_close_path(cr);
    } else if (sign == "cross") {
        const double t = r * 0.36;
        cairo_rectangle(cr, -t, -r, 2 * t, 2 * r);
        cairo_rectangle(cr, -r, -t, 2 * r, 2 * t);
    } else if (sign == "star") {
        star_path(cr, 0, 0, 5, r * 1.1, r * 0.48, -kPi / 2);
    } else if (sign == "ring") {
        cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, 0, 0, r * 0.5, 2 * kPi, 0);
    } else {  // sun
        star_path(cr, 0, 0, 8, r * 1.05, r * 0.62, 0);
    }
}

// One frame of a rolling stone: a glossy sphere lit from the top left, its two signs turning
// over the top as it rolls along its +y axis (one full turn in 50 frames).
Art chain_ball(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 1);
    cairo_t* cr = cv.cr();
    const double c = s.w / 2, R = s.w / 2 - 0.5;
    const Rgba base = s.colour("colour");
    const std::string sign = s.str("sign");
    cairo_arc(cr, c, c, R, 0, 2 * kPi);
    set_radial2(cr, c - R * 0.35, c - R * 0.4, R * 0.05, c, c, R * 1.05,
                {{0, base.lighter(0.45)}, {0.45, base}, {0.85, base.darker(0.35)}, {1, base.darker(0.55)}});
    cairo_fill(cr);
    cairo_save(cr);
    cairo_arc(cr, c, c, R, 0, 2 * kPi);
    cairo_clip(cr);
    const double phase = 2 * kPi * job.frame / std::max(1, s.frames);
    for (int side = 0; side < 2; ++side) {
        const double a = phase + side * kPi;
        const double z = std::cos(a);
        if (z <= 0.02) continue;
        const double py = std::sin(a) * R * 0.78;
        cairo_save(cr);
        cairo_translate(cr, c, c + py);
        cairo_scale(cr, 1, z);
        const double fade = smoothstep(0.02, 0.45, z);
        sign_path(cr, sign, R * 0.42);
        set_colour(cr, base.darker(0.55).alpha(0.75 * fade));
        cairo_fill(cr);
        cairo_translate(cr, -0.8, -0.8);
        sign_path(cr, sign, R * 0.42);
        cairo_set_line_width(cr, 0.7);
        set_colour(cr, base.lighter(0.6).alpha(0.6 * fade));
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    // The highlight and the rim light stay put: the light does not roll.
    soft_dot(cr, c - R * 0.38, c - R * 0.42, R * 0.34, rgb(0xffffff, 0.75));
    soft_dot(cr, c - R * 0.42, c - R * 0.46, R * 0.12, rgb(0xffffff, 0.9));
    cairo_arc(cr, c, c, R - 0.6, 0.2 * kPi, 0.8 * kPi);
    cairo_set_line_width(cr, 1.2);
    set_colour(cr, base.lighter(0.5).alpha(0.45));
    cairo_stroke(cr);
    cairo_arc(cr, c, c, R, 0, 2 * kPi);
    cairo_set_line_width(cr, 0.8);
    set_colour(cr, rgb(0x1a1008, 0.55));
    cairo_stroke(cr);
    return cv.finish(Origin::Centre);
}

// ------------------------------------------------------------------ bursts

// A stone bursting, drawn in greys so the game can tint it with the stone's colour.
Art chain_burst(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double t = job.t(), c = s.w / 2, R = s.w / 2;
    const double fade = 1 - smoothstep(0.5, 1, t);
    soft_dot(cr, c, c, R * (0.25 + 0.45 * ease_out(t / 0.4)), rgb(0xffffff, 0.9 * (1 - smoothstep(0.1, 0.6, t))));
    cairo_arc(cr, c, c, R * (0.2 + 0.75 * ease_out(t)), 0, 2 * kPi);
    cairo_set_line_width(cr, 1 + 6 * (1 - t));
    set_colour(cr, rgb(0xf0f0f0, 0.8 * fade));
    cairo_stroke(cr);
    Rng rng(77);
    for (int i = 0; i < 10; ++i) {
        const double a = i * kPi / 5 + rng.range(-0.2, 0.2);
        const double d = R * (0.15 + 0.75 * ease_out(t * rng.range(0.9, 1.2)));
        const double sz = R * 0.12 * (1 - 0.7 * t);
        cairo_save(cr);
        cairo_translate(cr, c + std::cos(a) * d, c + std::sin(a) * d);
        cairo_rotate(cr, a + t * 4);
        cairo_move_to(cr, -sz, -sz * 0.5);
        cairo_line_to(cr, sz, 0);
        cairo_line_to(cr, -sz * 0.4, sz * 0.7);
        cairo_close_path(cr);
        set_colour(cr, (i % 2 ? rgb(0xd8d8d8) : rgb(0x9a9a9a)).alpha(fade));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    return cv.finish(Origin::Centre);
}

// The victory run along the groove: a golden flare with sparks.
Art chain_end_burst(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double t = job.t(), c = s.w / 2, R = s.w / 2;
    const double fade = 1 - smoothstep(0.45, 1, t);
    soft_dot(cr, c, c, R * (0.3 + 0.5 * ease_out(t / 0.3)), rgb(0xffd060, 0.8 * fade));
    soft_dot(cr, c, c, R * 0.25 * (1 - t), rgb(0xffffff, 0.95 * fade));
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6 + t * 0.8, l = R * (0.3 + 0.65 * ease_out(t / 0.5)) * (i % 2 ? 0.7 : 1);
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + std::cos(a - 0.06) * l, c + std::sin(a - 0.06) * l);
        cairo_line_to(cr, c + std::cos(a + 0.06) * l, c + std::sin(a + 0.06) * l);
        cairo_close_path(cr);
    }
    set_radial(cr, c, c, 0, R, {{0, rgb(0xfff4c0, 0.9 * fade)}, {1, rgb(0xffa020, 0)}});
    cairo_fill(cr);
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4 + 0.4, d = R * (0.2 + 0.7 * ease_out(t));
        sparkle(cr, c + std::cos(a) * d, c + std::sin(a) * d, R * 0.12 * (1 - t), rgb(0xfff0b0, fade), t);
    }
    return cv.finish(Origin::Centre);
}

}  // namespace

void add_chain_painters(PainterTable& t) {
    t["chain_backdrop"] = chain_backdrop;
    t["chain_hole"] = chain_hole;
    t["chain_hole_lip"] = chain_hole_lip;
    t["chain_idol"] = chain_idol;
    t["chain_aim"] = chain_aim;
    t["chain_ball"] = chain_ball;
    t["chain_burst"] = chain_burst;
    t["chain_end_burst"] = chain_end_burst;
}

}  // namespace baker
