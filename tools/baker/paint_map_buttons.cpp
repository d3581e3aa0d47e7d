// The world pages' buttons and badges: level medallions, locks, checks, stars, the bonus
// medallions, the small round buttons and the final bonus panel.
#include <cmath>

#include "map_art.h"
#include "painters.h"
#include "style.h"

namespace baker {

namespace {

const Rgba kWhite{1, 1, 1, 1};
// Common tint for the drop shadows here; each use sets its own opacity, 0.45 or 0.5. The bonus
// emblem and the crest's key mix their own shadow colours instead.
const Rgba kShadow = rgb(0x3a1c08);

// The order is positional: top, bottom, rim. A recipe for restart_button or back_button therefore
// has to supply all three colours, plus the "ink" those painters read for the symbol.
GlossColours gloss_of(const Recipe& s) { return {s.colour("top"), s.colour("bottom"), s.colour("rim")}; }

// Five colours by position: the rim from light to dark, then the face from light to dark.
// bonus_stop and key_crest build the same list by hand, so a change to the order of MedalColours
// must reach all three places.
MedalColours honey_medal(const Palette& p) {
    return {p("gold_light"), p("honey"), p("honey_deep").darker(0.1), rgb(0xfffdf6), rgb(0xf2dcae)};
}

Art level_stop(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 10);
    // The radius comes from the shorter side, so the medallion stays round in an oblong box, and 2
    // units are held back at the edge. An 84 by 84 recipe gives r = 40, a face of 28.8 and a
    // printed ring at 24.8.
    const double cx = s.w / 2, cy = s.h / 2, r = std::min(s.w, s.h) / 2 - 2;
    medallion(cv, cx, cy, r, r * 0.72, honey_medal(p), 12);
    // A fine printed ring inside the face frames the number the game writes there.
    cairo_t* cr = cv.cr();
    cairo_arc(cr, cx, cy, r * 0.72 - 4, 0, 2 * kPi);
    cairo_set_line_width(cr, 1);
    set_colour(cr, p("honey_deep").alpha(0.4));
    cairo_stroke(cr);
    return cv.finish(s.origin);
}

Art lock_badge(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 8);
    const double w = s.w, h = s.h, cx = w / 2;
    // The body fills the lower 58 per cent of the box and stops 1 unit short of the bottom, which
    // leaves room for the outer half of its 1.3 outline. The shackle's half-width, sr, is measured
    // from the width alone.
    const double body_y = h * 0.42, body_h = h - body_y - 1, sr = w * 0.27;
    with_shadow(
        cv,
        [&](cairo_t* cr) {
            // The shackle: a steel hoop, outlined so it reads on any face.
            cairo_new_path(cr);
            cairo_move_to(cr, cx - sr, body_y + 2);
            cairo_line_to(cr, cx - sr, body_y - h * 0.12);
            // From pi to 2 pi the arc runs over the top, because y grows downwards. It joins the
            // two straight legs, whose ends reach 2 units below body_y so that the body painted
            // later hides them.
            cairo_arc(cr, cx, body_y - h * 0.12, sr, kPi, 2 * kPi);
            cairo_line_to(cr, cx + sr, body_y + 2);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, w * 0.19);
            set_colour(cr, rgb(0x3a3440));
            // Keeping the path lets the same hoop be stroked twice, wide and dark, then narrow and
            // steel. With w = 40 the strokes are 7.6 and 5.2 wide, so 1.2 units of outline show on
            // each side; swapping the two would bury the steel.
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, w * 0.13);
            set_linear(cr, cx - sr, 0, cx + sr, 0, {{0, rgb(0xf4f6fa)}, {0.45, rgb(0xb8bcc8)}, {1, rgb(0x6a6e7c)}});
            cairo_stroke(cr);
            rounded_rect(cr, 1, body_y, w - 2, body_h, w * 0.18);
            set_linear(cr, 0, body_y, 0, body_y + body_h,
                       {{0, p("gold_light")}, {0.35, p("gold")}, {0.8, p("amber")}, {1, p("honey_deep")}});
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 1.3);
            set_colour(cr, p("brown"));
            cairo_stroke(cr);
            // The gloss is a smaller plate inset 3 units from the sides, over the top 42 per cent
            // of the body. It must follow the body's fill and outline to lie on top of them.
            rounded_rect(cr, 3, body_y + 2, w - 6, body_h * 0.42, w * 0.14);
            set_linear(cr, 0, body_y + 2, 0, body_y + 2 + body_h * 0.42,
                       {{0, kWhite.alpha(0.6)}, {1, kWhite.alpha(0.05)}});
            cairo_fill(cr);
            const double ky = body_y + body_h * 0.46;
            cairo_arc(cr, cx, ky, w * 0.1, 0, 2 * kPi);
            cairo_move_to(cr, cx - w * 0.05, ky);
            cairo_line_to(cr, cx - w * 0.08, ky + body_h * 0.34);
            cairo_line_to(cr, cx + w * 0.08, ky + body_h * 0.34);
            cairo_line_to(cr, cx + w * 0.05, ky);
            cairo_close_path(cr);
            set_colour(cr, p("ink"));
            cairo_fill(cr);
        },
        0, 2, 2, kShadow.alpha(0.5));
    return cv.finish(s.origin);
}

Art mark_completed(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 8);
    const double cx = s.w / 2, cy = s.h / 2, r = std::min(s.w, s.h) / 2;
    // A white ring lifts the badge off the gold rim it sits on.
    with_shadow(
        cv,
        [&](cairo_t* cr) {
            cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
            set_linear(cr, 0, cy - r, 0, cy + r, {{0, rgb(0xffffff)}, {1, rgb(0xe4e8d8)}});
            cairo_fill(cr);
        },
        0, 1.5, 1.5, kShadow.alpha(0.45));
    // The green disc is 2.4 units smaller than the white one, and that difference is the visible
    // ring. The width is fixed, so it looks heavier on a small badge than on a large one.
    glossy_disc(cv, cx, cy, r - 2.4, {rgb(0xa8e063), rgb(0x48a838), rgb(0x2a7228)});
    embossed(
        cv,
        [&](cairo_t* cr) {
            // The tick is laid out for a badge of radius 20 and scaled by k; at r = 10 each number
            // halves. It sets no source colour of its own, leaving that to embossed.
            const double k = r / 20;
            cairo_move_to(cr, cx - 8.5 * k, cy - 0.5 * k);
            cairo_line_to(cr, cx - 2.5 * k, cy + 5.5 * k);
            cairo_line_to(cr, cx + 9 * k, cy - 7 * k);
            cairo_set_line_width(cr, 4.4 * k);
            cairo_stroke(cr);
        },
        rgb(0x1a4a18));
    return cv.finish(s.origin);
}

Art map_star(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 5);
    const double cx = s.w / 2, cy = s.h / 2 + 0.5, r = std::min(s.w, s.h) / 2;
    const std::string state = s.str("state");
    // The lit star is finished here and returns early, so all the code below deals with the empty
    // one. Any state other than "on" or "off" stops the bake with an error naming the picture.
    if (state == "on") {
        with_shadow(
            cv, [&](cairo_t* cr) { shiny_star(cr, cx, cy, r); }, 0, 1.2, 1.2, kShadow.alpha(0.5));
        return cv.finish(s.origin);
    }
    if (state != "off") throw std::runtime_error("picture \"" + s.name + "\": state is \"on\" or \"off\"");
    // An empty star pressed into the paper: dark inside, lit along its lower edges.
    auto shape = [&](cairo_t* cr) { star_path(cr, cx, cy, 5, r * 0.92, r * 0.46, 0, 0.28); };
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    // A pale copy goes down first, 0.9 units lower. The brown star then covers all but a thin
    // sliver along the lower edges, which reads as light catching the rim of a hollow. Drawn
    // afterwards, the pale copy would wash out the dark inside.
    cairo_translate(cr, 0, 0.9);
    shape(cr);
    cairo_restore(cr);
    set_colour(cr, rgb(0xfff6e0, 0.8));
    cairo_fill(cr);
    // cairo_fill uses up the current path, so the star has to be traced again for every fill and
    // stroke. Keeping it in one lambda makes the copies and the inner shadow agree exactly.
    shape(cr);
    set_linear(cr, 0, cy - r, 0, cy + r, {{0, p("brown").alpha(0.55)}, {1, p("brown").alpha(0.32)}});
    cairo_fill(cr);
    inner_shadow(cv, shape, 0, 1.2, 1.2, p("ink").alpha(0.6));
    shape(cr);
    cairo_set_line_width(cr, 0.9);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    set_colour(cr, p("brown").alpha(0.6));
    cairo_stroke(cr);
    return cv.finish(s.origin);
}

Art restart_button(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 7);
    const double cx = s.w / 2, cy = s.h / 2, r = std::min(s.w, s.h) / 2;
    glossy_disc(cv, cx, cy, r, gloss_of(s));
    embossed(
        cv,
        [&](cairo_t* cr) {
            // Sizes are laid out for a radius of 17. The arc starts at -63 degrees, in the upper
            // right, and sweeps 279 degrees clockwise to 216, which leaves an 81 degree gap at the
            // top.
            const double k = r / 17, rr = 7.2 * k, a0 = -kPi * 0.35, a1 = a0 + kPi * 1.55;
            // cairo_arc would draw a line from any current point to its own start, so the path is
            // cleared first.
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy - 0.6 * k, rr, a0, a1);
            cairo_set_line_width(cr, 2.8 * k);
            cairo_stroke(cr);
            // The arrow head at the start of the arc, pointing along it backwards.
            const double hx = cx + std::cos(a0) * rr, hy = cy - 0.6 * k + std::sin(a0) * rr;
            cairo_save(cr);
            cairo_translate(cr, hx, hy);
            cairo_rotate(cr, a0 - kPi / 2 - 0.15);
            cairo_move_to(cr, -4.6 * k, 0);
            cairo_line_to(cr, 4.6 * k, 0);
            cairo_line_to(cr, 0, 5.2 * k);
            cairo_close_path(cr);
            cairo_restore(cr);
            cairo_set_line_width(cr, 1.2 * k);
            cairo_stroke_preserve(cr);
            cairo_fill(cr);
        },
        s.colour("ink"));
    return cv.finish(s.origin);
}

Art back_button(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 9);
    const double cx = s.w / 2, cy = s.h / 2, r = std::min(s.w, s.h) / 2;
    glossy_disc(cv, cx, cy, r, gloss_of(s));
    embossed(
        cv,
        [&](cairo_t* cr) {
            // Sizes are laid out for a radius of 30, and the whole arrow is raised by 1.5 of those
            // units above the disc's centre.
            const double k = r / 30, y = cy - 1.5 * k;
            cairo_move_to(cr, cx + 11 * k, y);
            // The shaft runs 3 units past the base of the head, which sits at -1, so the two
            // overlap without a seam. At that depth the head is still 8.25 units to each side,
            // well over the shaft's 3.25.
            cairo_line_to(cr, cx - 4 * k, y);
            cairo_set_line_width(cr, 6.5 * k);
            cairo_stroke(cr);
            cairo_move_to(cr, cx - 13 * k, y);
            cairo_line_to(cr, cx - 1 * k, y - 11 * k);
            cairo_line_to(cr, cx - 1 * k, y + 11 * k);
            cairo_close_path(cr);
            cairo_set_line_width(cr, 3 * k);
            cairo_stroke_preserve(cr);
            cairo_fill(cr);
        },
        s.colour("ink"));
    return cv.finish(s.origin);
}

Art bonus_stop(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 8);
    cairo_t* cr = cv.cr();
    const double cx = s.w / 2, cy = s.h / 2, R = std::min(s.w, s.h) / 2;
    const Rgba glow = s.colour("glow"), face = s.colour("face");
    // Rays and a halo: the mark of something special on the map.
    {
        Canvas l = cv.layer();
        cairo_t* lc = l.cr();
        for (int i = 0; i < 16; ++i) {
            // Sixteen rays stand 22.5 degrees apart, shifted by half a step so that none points
            // straight along an axis. Even ones are wide and reach just past R; odd ones are
            // narrower and stop at 0.9 R. The widths, 0.24 and 0.14 radians, are below the 0.39
            // between centres, so gaps remain.
            double a = i * kPi / 8 + kPi / 16, half = i % 2 ? 0.07 : 0.12, len = R * (i % 2 ? 0.9 : 1.02);
            cairo_move_to(lc, cx, cy);
            cairo_line_to(lc, cx + std::cos(a - half) * len, cy + std::sin(a - half) * len);
            cairo_line_to(lc, cx + std::cos(a + half) * len, cy + std::sin(a + half) * len);
            cairo_close_path(lc);
        }
        // All the rays share one radial gradient that reaches zero at 1.02 R, so the long ones
        // fade out fully at their tips. They sit on their own layer so that the blur softens them
        // without touching the halo.
        set_radial(lc, cx, cy, R * 0.5, R * 1.02,
                   {{0, rgb(0xfff4c0, 0.95)}, {0.5, p("gold").alpha(0.55)}, {1, p("gold").alpha(0)}});
        cairo_fill(lc);
        l.blur(1.2);
        soft_dot(cr, cx, cy, R, glow.alpha(0.9));
        cv.paint(l);
    }
    // At 0.78 R the medallion covers the point where the rays meet and leaves their outer parts
    // showing.
    const double r = R * 0.78;
    medallion(cv, cx, cy, r, r * 0.74,
              {p("gold_light"), p("gold"), p("honey_deep"), face.lighter(0.35), face.darker(0.35)}, 10);
    // The emblem, with a soft shadow so it stands on the face.
    with_shadow(
        cv,
        [&](cairo_t* c) {
            const double size = r * 1.02;
            // "behind" is optional. With it, a slightly smaller emoji goes first, to the upper
            // left, and the main one overlaps it from the lower right, tilted the other way. For r
            // = 50 the sizes are about 41 and 43, against 51 for an emblem on its own.
            if (s.params.contains("behind")) {
                job.emoji.draw_centre(c, s.str("behind"), cx - r * 0.2, cy - r * 0.06, size * 0.8, -0.32);
                job.emoji.draw_centre(c, s.str("emoji"), cx + r * 0.16, cy + r * 0.04, size * 0.84, 0.16);
            } else {
                job.emoji.draw_centre(c, s.str("emoji"), cx, cy, size, -0.08);
            }
        },
        0, 2, 2, face.darker(0.6).alpha(0.6));
    sparkle(cr, cx - R * 0.62, cy - R * 0.6, R * 0.16, rgb(0xfff6d0), 0.2);
    sparkle(cr, cx + R * 0.7, cy - R * 0.38, R * 0.11, rgb(0xfff6d0));
    sparkle(cr, cx + R * 0.5, cy + R * 0.7, R * 0.09, rgb(0xffe9a0), 0.3);
    return cv.finish(s.origin);
}

// The crest of the final panel: a key on a crimson medallion between gold laurels.
void key_crest(const Canvas& cv, const EmojiBook& e, const std::string& key, double cx, double cy, double size,
               const Palette& p) {
    // Every measure of the crest hangs on this radius; final_panel's size of 78 gives about 28.
    // Laurels and crown points go down first, then the medallion over their inner ends, then the
    // key.
    const double r = size * 0.36;
    const Rgba gold = p("gold");
    with_shadow(
        cv,
        [&](cairo_t* cr) {
            for (int side : {-1, 1}) {
                for (int i = 0; i < 6; ++i) {
                    // Angles start from straight down and climb outwards: the first leaf is about
                    // 32 degrees from the bottom and the sixth about 126. With y pointing down,
                    // side 1 is the left branch. Leaves shrink by 6 per cent of the first one's
                    // length at each step.
                    double a = kPi / 2 + side * (0.55 + i * 0.33), rr = r * 1.32;
                    double lx = cx + std::cos(a) * rr, ly = cy + std::sin(a) * rr * 0.92;
                    cairo_save(cr);
                    cairo_translate(cr, lx, ly);
                    cairo_rotate(cr, a + side * kPi / 2 + side * 0.5);
                    ellipse(cr, 0, 0, r * 0.3 * (1 - i * 0.06), r * 0.12);
                    cairo_restore(cr);
                    // The gradient is set after cairo_restore, in the panel's own coordinates, so
                    // every leaf is lit from the upper left however it is turned. The leaf's path
                    // survives the restore, since cairo does not keep the path in the saved state.
                    set_linear(cr, lx - 5, ly - 5, lx + 5, ly + 5,
                               {{0, gold.lighter(0.5)}, {0.5, gold}, {1, gold.darker(0.3)}});
                    cairo_fill_preserve(cr);
                    cairo_set_line_width(cr, 0.8);
                    set_colour(cr, gold.darker(0.55));
                    cairo_stroke(cr);
                }
            }
            // Three little crown points above the medallion.
            for (int i = -1; i <= 1; ++i) {
                // The middle point is taller, 1.45 r against 1.3 r. The bases sit at 0.85 r, below
                // the top of the medallion that is painted next, so the points seem to rise from
                // behind it.
                double x = cx + i * r * 0.42, top = cy - r * (i == 0 ? 1.45 : 1.3);
                cairo_move_to(cr, x - r * 0.2, cy - r * 0.85);
                cairo_line_to(cr, x, top);
                cairo_line_to(cr, x + r * 0.2, cy - r * 0.85);
                cairo_close_path(cr);
                set_linear(cr, 0, top, 0, cy - r * 0.85, {{0, gold.lighter(0.5)}, {1, gold.darker(0.25)}});
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, 0.9);
                set_colour(cr, gold.darker(0.55));
                cairo_stroke(cr);
                cairo_arc(cr, x, top, r * 0.08, 0, 2 * kPi);
                set_colour(cr, rgb(0xfff6d0));
                cairo_fill(cr);
            }
        },
        0, 2, 2, kShadow.alpha(0.45));
    medallion(cv, cx, cy, r, r * 0.76, {p("gold_light"), gold, p("honey_deep"), rgb(0xe8505a), rgb(0x7a1426)}, 8);
    with_shadow(
        cv, [&](cairo_t* cr) { e.draw_centre(cr, key, cx, cy, r * 1.25, -0.5); }, 0, 1.5, 1.5, rgb(0x2a0608, 0.6));
    sparkle(cv.cr(), cx - r * 0.35, cy - r * 0.4, r * 0.3, rgb(0xfffbe8), 0.2);
}

Art final_panel(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    // The crest is centred at y = 4 and its tallest point, with the bead on it, reaches about y =
    // -39, so this painter draws well above the panel's own box.
    Canvas cv(s.w, s.h, 44);
    const double w = s.w, h = s.h;
    parchment_panel(cv, 0, 0, w, h, 28,
                    {rgb(0xfff3b0), p("amber"), p("brown"), p("cream"), p("parchment"), p("honey_deep")},
                    uint32_t(std::hash<std::string>{}(s.name)));
    cairo_t* cr = cv.cr();
    // A second gold trim line and gold stars on the corners: the festive edition of our panel.
    rounded_rect(cr, 21, 21, w - 42, h - 42, 14);
    cairo_set_line_width(cr, 1.6);
    set_colour(cr, p("gold").darker(0.1).alpha(0.7));
    cairo_stroke(cr);
    for (double x : {11.0, w - 11})
        for (double y : {11.0, h - 11})
            with_shadow(
                cv, [&](cairo_t* c) { shiny_star(c, x, y, 8.5, x < w / 2 ? -0.2 : 0.2); }, 0, 1, 1, kShadow.alpha(0.5));
    // Garlands of tiny gold dots hanging from the top edge, either side of the crest.
    for (int side : {-1, 1}) {
        for (int k = 0; k < 2; ++k) {
            // Two swags of 80 units hang on each side, from 70 to 150 and from 150 to 230 units
            // off the centre, so the panel must be wider than 460 to hold them. Each dips 12 units
            // in the middle, and the larger dots fall at its ends and lowest point.
            double x0 = w / 2 + side * (70 + k * 80), x1 = x0 + side * 80;
            for (int i = 0; i <= 10; ++i) {
                double t = i / 10.0, x = x0 + (x1 - x0) * t, y = 22 + std::sin(t * kPi) * 12;
                cairo_arc(cr, x, y, i % 5 == 0 ? 2.2 : 1.3, 0, 2 * kPi);
                set_colour(cr, p("honey_deep").alpha(0.75));
                cairo_fill(cr);
            }
        }
    }
    key_crest(cv, job.emoji, s.str("emoji"), w / 2, 4, 78, p);
    sparkle(cr, w / 2 - 56, -10, 7, rgb(0xfff6d0), 0.2);
    sparkle(cr, w / 2 + 60, -4, 9, rgb(0xfff6d0));
    return cv.finish(s.origin);
}

}  // namespace

// The painters have internal linkage, so this table is how the rest of the program reaches them. A
// new one needs an entry here.
void add_map_button_painters(PainterTable& t) {
    t["level_stop"] = level_stop;
    t["lock_badge"] = lock_badge;
    t["mark_completed"] = mark_completed;
    t["map_star"] = map_star;
    t["restart_button"] = restart_button;
    t["back_button"] = back_button;
    t["bonus_stop"] = bonus_stop;
    t["final_panel"] = final_panel;
}

}  // namespace baker
