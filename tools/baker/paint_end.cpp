// The end of the game: the celebration behind the final score, its value panels, the five rank
// badges (plain and lit), the confetti, the next-game popup, the share popup and the three
// cards of the more-games screen. Every word on them is written by the game at run time.
#include <cmath>

#include "draw.h"
#include "painters.h"
#include "style.h"

namespace baker {

namespace {

const Rgba kWhite{1, 1, 1, 1};

// The values fill PanelColours by position, so their order has to match the order of its fields.
// The result panel, the next-game popup and the share popup take their frame from here, and a
// change to one colour shows in all three.
PanelColours house_panel(const Palette& p) {
    return {p("honey_light"), p("amber"), p("brown"), p("cream"), p("parchment"), p("honey_deep")};
}

// Rays of warm light fanning from a point, on the current context.
void rays(cairo_t* cr, double cx, double cy, double r, int count, const Rgba& c, double turn = 0) {
    // A ray starts at each step of 2*pi/count but covers only 0.55 of half a step. With count 18
    // the step is 20 degrees, the ray 5.5 and the gap 14.5. turn shifts the whole fan.
    for (int i = 0; i < count; ++i) {
        const double a0 = turn + 2 * kPi * i / count, a1 = a0 + kPi / count * 0.55;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
        cairo_line_to(cr, cx + r * std::cos(a1), cy + r * std::sin(a1));
        cairo_close_path(cr);
    }
    // The triangles are gathered into one path and share one fill. Each ends in a straight chord
    // just inside r, where the gradient is almost clear, so the flat end does not show.
    set_radial(cr, cx, cy, 0, r, {{0, c}, {1, c.alpha(0)}});
    cairo_fill(cr);
}

// Draws one piece about its own origin, with size as roughly half its extent. The backdrop
// scatters these and end_confetti bakes single ones, so a shape changed here changes in both.
void confetti_piece(cairo_t* cr, int shape, double x, double y, double size, double angle, const Rgba& c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // The remainder lets a caller pass a number past the last shape: 4 draws the strip again.
    // Anything but 0, 1 or 2 ends in the curl.
    switch (shape % 4) {
        case 0:
            rounded_rect(cr, -size, -size * 0.45, size * 2, size * 0.9, size * 0.2);
            break;
        case 1:
            cairo_arc(cr, 0, 0, size * 0.7, 0, 2 * kPi);
            break;
        case 2:
            cairo_move_to(cr, 0, -size);
            cairo_line_to(cr, size * 0.9, size * 0.7);
            cairo_line_to(cr, -size * 0.9, size * 0.7);
            cairo_close_path(cr);
            break;
        default:
            // The curl is an open line, and a fill would close it into a blob. It is therefore
            // stroked and leaves early, which means it must undo the cairo_save itself.
            cairo_move_to(cr, -size, 0);
            cairo_curve_to(cr, -size * 0.4, -size, size * 0.4, size, size, 0);
            cairo_set_line_width(cr, size * 0.5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            set_colour(cr, c);
            cairo_stroke(cr);
            cairo_restore(cr);
            return;
    }
    set_colour(cr, c);
    // The path has to survive the fill, because the thin darker rim is stroked along the same
    // outline.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.6);
    set_colour(cr, c.darker(0.3).alpha(0.6));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The order matters to the bunting, which walks through these seven in turn and wraps by size().
// Colours can be added or taken away without touching the callers, as long as one is left.
std::vector<Rgba> festive(const Palette& p) {
    return {p("gold"), p("terracotta"), p("teal_light"), p("violet"), p("leaf"), p("amber_bright"), p("cream")};
}

// ------------------------------------------------------------------ the final score

// A festival evening: a warm glow behind the panel, rays, strings of bunting across the top and
// confetti already fallen and falling.
Art end_backdrop(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h;
    set_linear(cr, 0, 0, 0, h, {{0, p("violet_dark")}, {0.55, p("plum")}, {1, p("night")}});
    cairo_paint(cr);
    // The two glows and the rays share the centre (w/2, 0.48h). Move them together, or the rays
    // will no longer seem to come out of the light.
    soft_dot(cr, w / 2, h * 0.48, w * 0.62, p("amber_bright").alpha(0.55));
    soft_dot(cr, w / 2, h * 0.48, w * 0.3, p("gold_light").alpha(0.45));
    rays(cr, w / 2, h * 0.48, w * 0.75, 18, p("gold_light").alpha(0.22), 0.1);
    bokeh(cv, 0, 0, w, h, 26, {p("gold").alpha(0.5), p("teal_light").alpha(0.35), p("cream").alpha(0.4)}, 6, 22, 1201,
          2.5);
    // Bunting: two sagging strings of pennants.
    const auto colours = festive(p);
    for (int row = 0; row < 2; ++row) {
        const double y0 = 10 + row * 26, sag = 34 + row * 10;
        // A parabola that is y0 at both edges and y0 + sag in the middle, since 4 * 0.5 * 0.5 is
        // 1. The first string runs from 10 down to 44, the second from 36 down to 80.
        auto at = [&](double x) { return y0 + sag * 4 * (x / w) * (1 - x / w); };
        cairo_move_to(cr, -10, at(-10));
        // The line starts 10 before the left edge and its last point lies more than 2 past the
        // right one, so no loose end shows. Steps of 8 are short enough for the straight pieces to
        // read as a curve.
        for (double x = 0; x <= w + 10; x += 8) cairo_line_to(cr, x, at(x));
        cairo_set_line_width(cr, 1.6);
        set_colour(cr, p("cream").alpha(0.7));
        cairo_stroke(cr);
        // The second string starts three colours further on, with violet instead of gold, so the
        // two rows do not repeat each other.
        int k = row * 3;
        // Pennants are 26 wide and 44 apart, which leaves gaps of 18. The second row is shifted by
        // 22, half a step, so its pennants hang between those above.
        for (double x = 14 + row * 22; x < w; x += 44, ++k) {
            // Both upper corners are taken from the curve, so a pennant tilts with the string. Its
            // tip hangs 30 below the middle of the two.
            const double y = at(x), y2 = at(x + 26);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + 26, y2);
            cairo_line_to(cr, x + 13, (y + y2) / 2 + 30);
            cairo_close_path(cr);
            const Rgba c = colours[size_t(k) % colours.size()];
            set_linear(cr, x, y, x + 13, y + 30, {{0, c.lighter(0.2)}, {1, c.darker(0.15)}});
            cairo_fill(cr);
        }
    }
    Rng rng(88);
    for (int i = 0; i < 90; ++i) {
        // The position is drawn before the call because y also picks the opacity. Pieces in the
        // lowest 15 percent count as fallen and are nearly solid, the rest are fainter. At h = 600
        // the change comes at y = 510.
        const double x = rng.range(0, w), y = rng.range(h * 0.3, h);
        confetti_piece(cr, int(rng.range(0, 4)), x, y, rng.range(2.5, 5), rng.range(0, 2 * kPi),
                       colours[size_t(i) % colours.size()].alpha(y > h * 0.85 ? 0.85 : 0.45));
    }
    // Comes last so that it darkens the bunting and confetti near the edges too, not just the sky.
    vignette(cv, 0.5, p("night"));
    return cv.finish(Origin::TopLeft);
}

// The final score's own panel: parchment in the house frame, a crest, a laurel at each side of
// the title and a ribbon band across the top where the player's name is written.
Art end_celebration(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 24);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h;
    parchment_panel(cv, 0, 0, w, h, 30, house_panel(p), 515);
    // The title band.
    const double by = 34, bh = 58;
    // The band is drawn on the context handed to the lambda, k, and not on cr. The fine outline
    // that follows goes straight onto the canvas and so adds no shadow of its own.
    with_shadow(
        cv,
        [&](cairo_t* k) {
            rounded_rect(k, 40, by, w - 80, bh, 14);
            set_linear(k, 0, by, 0, by + bh, {{0, p("gold_light")}, {1, p("honey")}});
            cairo_fill(k);
        },
        0, 2, 3, rgb(0x3b2212, 0.35));
    // Inset by 6 on each side of the band, with the corner radius cut from 14 to 10 so that the
    // two curves stay roughly parallel.
    rounded_rect(cr, 46, by + 6, w - 92, bh - 12, 10);
    cairo_set_line_width(cr, 1.2);
    set_colour(cr, p("honey_deep").alpha(0.7));
    cairo_stroke(cr);
    // Laurels at the band's ends.
    for (int side : {-1, 1}) {
        // This gives x = 22 on the left and w - 22 on the right, in the 40 wide strips that the
        // band leaves free.
        const double cx = w / 2 + side * (w / 2 - 22), cy = by + bh / 2;
        for (int i = 0; i < 6; ++i) {
            // Angles are measured from straight up and open outwards, from 0.35 to 1.85 radians.
            // Multiplying by side mirrors the branch, so both laurels come from the same numbers.
            const double a = -kPi / 2 + side * (0.35 + i * 0.3);
            const double lx = cx + side * 4 + 20 * std::cos(a) * 0.6, ly = cy + 22 * std::sin(a) * 0.9 + 8;
            cairo_save(cr);
            cairo_translate(cr, lx, ly);
            // The leaf is drawn upright, and turning it by a + pi/2 makes its upper end point
            // outwards along a. Without the quarter turn it would lie across the branch.
            cairo_rotate(cr, a + kPi / 2);
            ellipse(cr, 0, 0, 3.2, 7.5);
            set_linear(cr, 0, -7, 0, 7, {{0, p("leaf")}, {1, p("leaf_dark")}});
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
    crest(cv, w / 2, 0, 62, p("gold"), p("teal"));
    // A wash of light where the values stand, and sparkles in the corners.
    soft_dot(cr, w / 2, h * 0.55, w * 0.35, kWhite.alpha(0.25));
    // The first entry sets the type for the others, so its numbers must be written as doubles; a
    // plain 30 would make that field an int. The right and lower sparkles are measured from w and
    // h and keep to their corners when the panel is resized.
    for (auto [x, y, r] :
         {std::tuple{30.0, 120.0, 8.0}, {w - 34, 140.0, 10.0}, {44.0, h - 60, 7.0}, {w - 50, h - 48, 9.0}})
        sparkle(cr, x, y, r, p("gold"));
    return cv.finish(Origin::Centre);
}

// A value panel: a dark enamel plate in a gold rim, with a medallion on its corner showing
// what it counts.
Art end_value_panel(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 16);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h;
    const Rgba base = s.colour("colour");
    with_shadow(
        cv,
        [&](cairo_t* k) {
            rounded_rect(k, 0, 0, w, h, 18);
            set_linear(k, 0, 0, 0, h, {{0, p("gold_light")}, {0.5, p("gold")}, {1, p("honey_deep")}});
            cairo_fill(k);
        },
        0, 4, 6, rgb(0x1e1424, 0.5));
    // The inset of 5 is what leaves the gold rim visible. The sheen's clip below repeats this same
    // rectangle, so change both together.
    rounded_rect(cr, 5, 5, w - 10, h - 10, 14);
    set_linear(cr, 0, 5, 0, h - 5, {{0, base.lighter(0.18)}, {1, base.darker(0.25)}});
    cairo_fill(cr);
    // The enamel's sheen.
    cairo_save(cr);
    rounded_rect(cr, 5, 5, w - 10, h - 10, 14);
    cairo_clip(cr);
    // The ellipse reaches from -0.2w to 0.9w and above the plate's top, so it needs the clip. The
    // restore after it must come before the medallion, which also reaches outside the plate.
    ellipse(cr, w * 0.35, 2, w * 0.55, h * 0.32);
    set_colour(cr, kWhite.alpha(0.12));
    cairo_fill(cr);
    cairo_restore(cr);
    // A thin line under the caption.
    cairo_move_to(cr, 24, 38);
    cairo_line_to(cr, w - 24, 38);
    cairo_set_line_width(cr, 1);
    set_colour(cr, p("gold_light").alpha(0.45));
    cairo_stroke(cr);
    // The corner medallion.
    const std::string icon = s.str("icon");
    // With a radius of 15 around (8, 8) the disc runs from -7 to 23, so it overhangs the panel's
    // corner by 7 on both axes.
    const double mx = 8, my = 8, mr = 15;
    glossy_disc(cv, mx, my, mr, {p("gold_light"), p("gold"), p("honey_deep")});
    const Rgba ink = p("brown");
    // An icon name that is not coin, star or clock gets the rank crown, with no error, so a
    // misspelt name shows up as a crown.
    if (icon == "coin") {
        cairo_arc(cr, mx, my, 7.5, 0, 2 * kPi);
        set_colour(cr, ink.alpha(0.8));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_move_to(cr, mx, my - 5);
        cairo_line_to(cr, mx, my + 5);
        cairo_stroke(cr);
    } else if (icon == "star") {
        star_path(cr, mx, my, 5, 9, 4, -kPi / 2, 0.2);
        set_colour(cr, ink.alpha(0.85));
        cairo_fill(cr);
    } else if (icon == "clock") {
        cairo_arc(cr, mx, my, 8, 0, 2 * kPi);
        cairo_set_line_width(cr, 2);
        set_colour(cr, ink.alpha(0.85));
        cairo_stroke(cr);
        // Both hands are one line: from the tip of the long hand down to the centre, then out to
        // the tip of the short one.
        cairo_move_to(cr, mx, my - 5);
        cairo_line_to(cr, mx, my);
        cairo_line_to(cr, mx + 4, my + 2);
        cairo_stroke(cr);
    } else {  // laurel crown for the rank
        star_path(cr, mx, my - 1, 3, 8, 4, -kPi / 2, 0.1);
        set_colour(cr, ink.alpha(0.85));
        cairo_fill(cr);
        cairo_rectangle(cr, mx - 7, my + 3, 14, 3.5);
        cairo_fill(cr);
    }
    return cv.finish(Origin::Centre);
}

// The five rank badges: a medallion whose metal rises with the rank, a ribbon below it and, in
// its middle, the rank's sign (a sprout, a feather, a key, a lens, a crown) under as many small
// stars as its place. The lit frame glows and shines; the plain one is matte.
Art rank_badge(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 14);
    cairo_t* cr = cv.cr();
    const int tier = int(s.num("tier"));
    const bool lit = s.num("lit", 0) > 0;
    const double c = s.w / 2, cy = s.h / 2 - 2, r = s.w * 0.38;
    struct metal {
        int light, mid, dark;
    };
    // One row for each rank, lowest first, as light, middle and dark tones in 0xRRGGBB form for
    // rgb().
    static constexpr metal METALS[] = {{0xe0b38a, 0xb07a4a, 0x6e4424},
                                       {0xf2b48a, 0xc8714a, 0x7e3a22},
                                       {0xf4f4f8, 0xb8bcc8, 0x6a6e7e},
                                       {0xfff0a8, 0xffc83d, 0xb07a1a},
                                       {0xfff6c8, 0xffd24a, 0xc07a10}};
    // Ranks count from 1 and rows from 0. The clamp keeps the index inside the table: 0 takes the
    // first row and 7 the last.
    const metal m = METALS[std::clamp(tier, 1, 5) - 1];
    // This half of the lit look must lie behind the ribbon and the metal. The shine and sparkles,
    // which belong on top, are added at the end under the same flag.
    if (lit) {
        soft_dot(cr, c, cy, r * 1.7, p("gold_light").alpha(0.9));
        rays(cr, c, cy, r * 1.75, 12, p("gold_light").alpha(0.7));
    }
    // Ribbon tails.
    for (int side : {-1, 1}) {
        // The upper corners lie inside the medallion's circle, the first at about 0.65r from the
        // centre, so the disc drawn later hides where the tails begin. The point at 1.3r, between
        // tips at 1.45r and 1.5r, cuts the notch.
        cairo_move_to(cr, c + side * r * 0.25, cy + r * 0.6);
        cairo_line_to(cr, c + side * r * 0.75, cy + r * 1.45);
        cairo_line_to(cr, c + side * r * 0.45, cy + r * 1.3);
        cairo_line_to(cr, c + side * r * 0.3, cy + r * 1.5);
        cairo_line_to(cr, c + side * r * 0.02, cy + r * 0.7);
        cairo_close_path(cr);
        const Rgba rib = tier >= 4 ? p("terracotta") : p("teal");
        set_linear(cr, c, cy, c, cy + r * 1.5, {{0, rib.lighter(0.1)}, {1, rib.darker(0.25)}});
        cairo_fill(cr);
    }
    const Rgba light = rgb(m.light), mid = rgb(m.mid), dark = rgb(m.dark);
    with_shadow(
        cv,
        [&](cairo_t* k) {
            // The highest rank gets a twelve-pointed edge that swings between 0.94r and 1.08r, the
            // others a plain circle. The gradient runs out to 1.08r so that it spans the points as
            // well.
            if (tier == 5)
                star_path(k, c, cy, 12, r * 1.08, r * 0.94, 0, 0.4);
            else
                cairo_arc(k, c, cy, r, 0, 2 * kPi);
            // The inner centre is moved up and to the left of the disc's own, which makes the
            // metal look lit from that side.
            set_radial2(k, c - r * 0.3, cy - r * 0.35, 0, c, cy, r * 1.08, {{0, light}, {0.55, mid}, {1, dark}});
            cairo_fill(k);
        },
        0, 2, 2.5, rgb(0x1e1424, 0.45));
    // The sunken middle stops at 0.74r and leaves a metal rim about a quarter of the radius wide.
    cairo_arc(cr, c, cy, r * 0.74, 0, 2 * kPi);
    set_radial(cr, c, cy - r * 0.2, 0, r * 0.8, {{0, mid.lighter(0.15)}, {1, mid.darker(0.2)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    set_colour(cr, light.alpha(0.8));
    cairo_stroke(cr);
    // Small stars along the top: one for each place.
    for (int i = 0; i < tier; ++i) {
        // Centres the row on the top of the badge. Three stars sit at -0.38, 0 and 0.38 radians,
        // four at -0.57, -0.19, 0.19 and 0.57. Dividing by 2.0 matters: whole-number division
        // would push an even row to one side.
        const double a = -kPi / 2 + (i - (tier - 1) / 2.0) * 0.38;
        star_path(cr, c + r * 0.56 * std::cos(a), cy + r * 0.56 * std::sin(a), 5, 3.2, 1.4, -kPi / 2);
        set_colour(cr, dark.darker(0.3));
        cairo_fill(cr);
    }
    // The sign.
    const Rgba ink = dark.darker(0.35);
    cairo_save(cr);
    // The sign sits a little below the centre to leave room for the stars. Its shapes are written
    // in units of u, so they grow with the badge: r = 50 gives u = 18 and a pen of about 4.
    cairo_translate(cr, c, cy + r * 0.12);
    const double u = r * 0.36;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, u * 0.22);
    set_colour(cr, ink);
    switch (tier) {
        case 1:  // a sprout
            cairo_move_to(cr, 0, u * 0.8);
            cairo_line_to(cr, 0, -u * 0.1);
            cairo_stroke(cr);
            ellipse(cr, -u * 0.45, -u * 0.25, u * 0.45, u * 0.22);
            ellipse(cr, u * 0.45, -u * 0.45, u * 0.45, u * 0.22);
            cairo_fill(cr);
            break;
        case 2:  // a feather
            cairo_move_to(cr, -u * 0.6, u * 0.8);
            cairo_curve_to(cr, -u * 0.2, 0, u * 0.2, -u * 0.5, u * 0.7, -u * 0.9);
            cairo_curve_to(cr, u * 0.5, -u * 0.1, u * 0.1, u * 0.4, -u * 0.6, u * 0.8);
            cairo_fill(cr);
            break;
        case 3:  // a key
            // The ring's right edge is at -0.45u + 0.38u = -0.07u, exactly where the shaft begins.
            // Change the ring and the shaft's start has to follow.
            cairo_arc(cr, -u * 0.45, 0, u * 0.38, 0, 2 * kPi);
            cairo_stroke(cr);
            cairo_move_to(cr, -u * 0.07, 0);
            cairo_line_to(cr, u * 0.85, 0);
            cairo_move_to(cr, u * 0.6, 0);
            cairo_line_to(cr, u * 0.6, u * 0.35);
            cairo_move_to(cr, u * 0.85, 0);
            cairo_line_to(cr, u * 0.85, u * 0.35);
            cairo_stroke(cr);
            break;
        case 4:  // a lens
            cairo_arc(cr, -u * 0.15, -u * 0.15, u * 0.5, 0, 2 * kPi);
            cairo_stroke(cr);
            cairo_move_to(cr, u * 0.22, u * 0.22);
            cairo_line_to(cr, u * 0.8, u * 0.8);
            // Cairo reads the line width when it strokes, so setting it after the path still
            // thickens the handle. The ring above was already stroked with the thinner pen.
            cairo_set_line_width(cr, u * 0.32);
            cairo_stroke(cr);
            break;
        default:  // a crown
            cairo_move_to(cr, -u * 0.85, u * 0.55);
            cairo_line_to(cr, -u * 0.85, -u * 0.35);
            cairo_line_to(cr, -u * 0.4, u * 0.05);
            cairo_line_to(cr, 0, -u * 0.7);
            cairo_line_to(cr, u * 0.4, u * 0.05);
            cairo_line_to(cr, u * 0.85, -u * 0.35);
            cairo_line_to(cr, u * 0.85, u * 0.55);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
    }
    // Takes away the shift to the sign's centre. The shine and sparkles below use whole-canvas
    // coordinates and would land in the wrong place without it.
    cairo_restore(cr);
    if (lit) {
        cairo_arc(cr, c, cy, r, 0, 2 * kPi);
        // The highlight is centred up and to the left, like the metal's light. The circle keeps it
        // on the badge, and being drawn after the sign it passes over that as well, like a polish.
        set_radial(cr, c - r * 0.35, cy - r * 0.45, 0, r * 0.9, {{0, kWhite.alpha(0.55)}, {1, kWhite.alpha(0)}});
        cairo_fill(cr);
        sparkle(cr, c + r * 0.75, cy - r * 0.7, r * 0.35, kWhite);
        sparkle(cr, c - r * 0.85, cy + r * 0.35, r * 0.22, kWhite);
    }
    return cv.finish(Origin::Centre);
}

Art end_confetti(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 2);
    // A 20 by 20 picture gives size 9, so the strip is 18 wide and 8.1 high. Basing it on the
    // shorter side keeps the piece from outgrowing a narrow picture.
    confetti_piece(cv.cr(), int(s.num("shape")), s.w / 2, s.h / 2, std::min(s.w, s.h) * 0.45, 0, s.colour("colour"));
    return cv.finish(Origin::Centre);
}

// ------------------------------------------------------------------ popups

// The next-game popup: the house panel with, on its left, a wrapped gift under our studio's
// lantern, as a promise of the next story.
Art next_game_panel(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 24);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h;
    parchment_panel(cv, 0, 0, w, h, 28, house_panel(p), 717);
    crest(cv, w / 2, 0, 56, p("gold"), p("teal"));
    // The gift's parts are placed from this point in fixed units. It keeps its distance from the
    // left edge and moves with the panel's height, but does not grow with the panel.
    const double gx = 96, gy = h / 2 + 22;
    soft_dot(cr, gx, gy - 10, 80, p("gold_light").alpha(0.7));
    // The gift.
    with_shadow(
        cv,
        [&](cairo_t* k) {
            rounded_rect(k, gx - 42, gy - 20, 84, 62, 6);
            set_linear(k, 0, gy - 20, 0, gy + 42, {{0, p("teal_light")}, {1, p("teal_dark")}});
            cairo_fill(k);
            // The lid overhangs the box by 6 on each side and overlaps it by 4, so no gap opens
            // between them. Both are drawn in one call and cast their shadow together.
            rounded_rect(k, gx - 48, gy - 36, 96, 20, 5);
            set_linear(k, 0, gy - 36, 0, gy - 16, {{0, p("teal_light").lighter(0.2)}, {1, p("teal")}});
            cairo_fill(k);
        },
        0, 3, 4, rgb(0x3b2212, 0.4));
    // A height of 78 runs from the lid's top at gy - 36 to the box's foot at gy + 42. It has to
    // change with either of them.
    cairo_rectangle(cr, gx - 7, gy - 36, 14, 78);
    set_linear(cr, gx - 7, 0, gx + 7, 0, {{0, p("gold")}, {0.5, p("gold_light")}, {1, p("honey_deep")}});
    cairo_fill(cr);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, gx, gy - 36);
        // The loop leaves the knot, swings up and outwards, and returns 6 beside its start. Side
        // mirrors it for the other half of the bow.
        cairo_curve_to(cr, gx + side * 10, gy - 66, gx + side * 40, gy - 58, gx + side * 6, gy - 36);
        cairo_set_line_width(cr, 6);
        set_colour(cr, p("gold"));
        cairo_stroke(cr);
    }
    sparkle(cr, gx + 44, gy - 52, 9, p("gold"));
    sparkle(cr, gx - 50, gy - 30, 6, p("gold"));
    fern_lantern_mark(cv, gx - 60, gy + 10, 52);
    return cv.finish(Origin::Centre);
}

// The share popup: the house panel with two speech bubbles meeting over a heart in its corner.
Art share_panel(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 24);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h;
    parchment_panel(cv, 0, 0, w, h, 28, house_panel(p), 919);
    crest(cv, w / 2, 0, 56, p("gold"), p("teal"));
    // The sign of tail picks the side: a positive one puts the tip at 0.9 of the width, otherwise
    // at 0.1. The tip hangs 12 below the body, so leave that much room under a bubble.
    auto bubble = [&](double bx, double by, double bw, double bh, int tail, const Rgba& c) {
        with_shadow(
            cv,
            [&](cairo_t* k) {
                rounded_rect(k, bx, by, bw, bh, bh * 0.4);
                cairo_move_to(k, bx + bw * (tail > 0 ? 0.7 : 0.3), by + bh - 1);
                cairo_line_to(k, bx + bw * (tail > 0 ? 0.9 : 0.1), by + bh + 12);
                cairo_line_to(k, bx + bw * (tail > 0 ? 0.5 : 0.5), by + bh - 1);
                set_linear(k, 0, by, 0, by + bh, {{0, c.lighter(0.2)}, {1, c.darker(0.1)}});
                cairo_fill(k);
            },
            0, 2, 2.5, rgb(0x3b2212, 0.35));
    };
    // The order sets the depth. The teal bubble goes first and the terracotta one covers its lower
    // right corner, an overlap of 26 by 16. The heart's position below is worked out for the
    // second bubble.
    bubble(w - 104, 20, 58, 36, -1, p("teal"));
    bubble(w - 72, 40, 52, 32, 1, p("terracotta"));
    // A heart on the front bubble.
    const double hx = w - 46, hy = 57;
    // Two mirrored curves, from the lower point up to the notch and back down, make a closed heart
    // without a straight edge.
    cairo_move_to(cr, hx, hy + 7);
    cairo_curve_to(cr, hx - 12, hy - 2, hx - 6, hy - 11, hx, hy - 4);
    cairo_curve_to(cr, hx + 6, hy - 11, hx + 12, hy - 2, hx, hy + 7);
    set_colour(cr, p("cream"));
    cairo_fill(cr);
    for (auto [x, y] : {std::pair{30.0, 40.0}, {w - 30, h - 34}}) sparkle(cr, x, y, 8, p("gold"));
    return cv.finish(Origin::Centre);
}

// The glow under a share button: a soft dark halo the shape of the button.
Art share_button_glow(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 14);
    Canvas body = cv.layer();
    // The inset of 8 leaves a margin in which the halo can fade out before the picture's edge.
    pill(body.cr(), 8, 8, s.w - 16, s.h - 16);
    set_colour(body.cr(), rgb(0x000000));
    cairo_fill(body.cr());
    // Only the shadow of body reaches the canvas. The layer itself is never painted, so what is
    // baked is the halo without a hard pill on top.
    cv.shadow(body, 0, 0, 5, rgb(0x000000, 0.85));
    return cv.finish(Origin::Centre);
}

// ------------------------------------------------------------------ more games

Art more_games_backdrop(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h;
    set_linear(cr, 0, 0, 0, h, {{0, p("teal_dark").darker(0.35)}, {0.6, p("violet_dark")}, {1, p("night")}});
    cairo_paint(cr);
    soft_dot(cr, w / 2, 70, 320, p("gold_light").alpha(0.35));
    rays(cr, w / 2, 40, w * 0.8, 16, p("gold_light").alpha(0.12), 0.2);
    bokeh(cv, 0, 0, w, h, 34, {p("gold").alpha(0.45), p("teal_light").alpha(0.35), p("violet").alpha(0.5)}, 5, 20, 3301,
          2.5);
    // A wooden shelf the cards stand on.
    rounded_rect(cr, 40, 478, w - 80, 22, 6);
    set_linear(cr, 0, 478, 0, 500, {{0, p("wood_light")}, {1, p("wood_dark")}});
    cairo_fill(cr);
    rounded_rect(cr, 40, 498, w - 80, 8, 3);
    set_colour(cr, p("wood_edge").alpha(0.8));
    cairo_fill(cr);
    vignette(cv, 0.5, p("night"));
    return cv.finish(Origin::TopLeft);
}

// A card for one further game: a gilt frame, a painted window onto the game's world, and a
// ribbon and a pill where the game writes the title and "Play now".
Art more_games_card(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 18);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h;
    const std::string world = s.str("world");
    with_shadow(
        cv,
        [&](cairo_t* k) {
            rounded_rect(k, 0, 0, w, h, 20);
            set_linear(k, 0, 0, w, h, {{0, p("gold_light")}, {0.45, p("gold")}, {1, p("honey_deep")}});
            cairo_fill(k);
        },
        0, 6, 8, rgb(0x0c0814, 0.6));
    rounded_rect(cr, 7, 7, w - 14, h - 14, 15);
    set_linear(cr, 0, 0, 0, h, {{0, p("cream")}, {1, p("parchment")}});
    cairo_fill(cr);
    // The window onto the game's world.
    const double ix = 16, iy = 16, iw = w - 32, ih = h * 0.6;
    cairo_save(cr);
    rounded_rect(cr, ix, iy, iw, ih, 12);
    // The scenes below paint their sky with cairo_paint and let beams and ground run past the
    // window. This clip is what keeps them off the card's frame.
    cairo_clip(cr);
    if (world == "bay") {
        // The stops at 0.55 and 0.56 almost meet, which turns the blend into a sharp horizon. In a
        // window 200 high, sky changes to sea between 110 and 112.
        set_linear(cr, 0, iy, 0, iy + ih,
                   {{0, rgb(0x2a3a7a)}, {0.55, rgb(0xe88a5a)}, {0.56, rgb(0x23507a)}, {1, rgb(0x0f2a48)}});
        cairo_paint(cr);
        soft_dot(cr, ix + iw * 0.7, iy + ih * 0.52, 40, rgb(0xffd070, 0.8));
        // The lighthouse on its rock, its beam sweeping.
        const double lx = ix + iw * 0.3, base = iy + ih * 0.7;
        ellipse(cr, lx, base + 10, 46, 16);
        set_colour(cr, rgb(0x2a2230));
        cairo_fill(cr);
        cairo_move_to(cr, lx - 14, base);
        cairo_line_to(cr, lx - 9, base - 92);
        cairo_line_to(cr, lx + 9, base - 92);
        cairo_line_to(cr, lx + 14, base);
        cairo_close_path(cr);
        set_linear(cr, lx - 14, 0, lx + 14, 0, {{0, rgb(0xf4f0e8)}, {1, rgb(0xb8b0c0)}});
        cairo_fill(cr);
        for (int i = 0; i < 3; ++i) {
            // Each stripe is 3 narrower than the one below and starts 1.5 further right, so widths
            // of 26, 23 and 20 stay centred on the tapering tower.
            cairo_rectangle(cr, lx - 13 + i * 1.5, base - 30 - i * 26, 26 - i * 3, 9);
            set_colour(cr, rgb(0xc9583b));
            cairo_fill(cr);
        }
        // The beam ends at lx + iw, well beyond the window, and the clip cuts it at 0.7 of its
        // length. Its opacity there is still about 0.75 * 0.3 = 0.22, so it seems to go on outside
        // the picture.
        cairo_move_to(cr, lx, base - 100);
        cairo_line_to(cr, lx + iw, base - 140);
        cairo_line_to(cr, lx + iw, base - 80);
        cairo_close_path(cr);
        set_linear(cr, lx, 0, lx + iw, 0, {{0, rgb(0xfff0a8, 0.75)}, {1, rgb(0xfff0a8, 0)}});
        cairo_fill(cr);
        soft_dot(cr, lx, base - 98, 16, rgb(0xfff6c0));
        for (int i = 0; i < 5; ++i) {
            cairo_move_to(cr, ix + 10 + i * 40, iy + ih * 0.8 + (i % 2) * 10);
            cairo_rel_line_to(cr, 22, 0);
            cairo_set_line_width(cr, 1.5);
            set_colour(cr, rgb(0xffffff, 0.35));
            cairo_stroke(cr);
        }
    } else if (world == "manor") {
        set_linear(cr, 0, iy, 0, iy + ih, {{0, rgb(0x14183a)}, {1, rgb(0x4a3a6a)}});
        cairo_paint(cr);
        soft_dot(cr, ix + iw * 0.8, iy + 30, 26, rgb(0xfff6d8, 0.9));
        Rng rng(5);
        for (int i = 0; i < 14; ++i)
            soft_dot(cr, ix + rng.range(0, iw), iy + rng.range(0, ih * 0.5), 1.6, rgb(0xffffff));
        // The manor with its clock tower.
        const double mx = ix + iw / 2, ground = iy + ih - 16;
        // Walls, tower, spire and roof form one silhouette with a single fill. They overlap but
        // run the same way round, so Cairo's default winding rule keeps the overlaps solid; a part
        // drawn in the opposite direction could cut a hole.
        cairo_rectangle(cr, mx - 70, ground - 60, 140, 60);
        cairo_rectangle(cr, mx - 20, ground - 118, 40, 60);
        cairo_move_to(cr, mx - 26, ground - 118);
        cairo_line_to(cr, mx, ground - 150);
        cairo_line_to(cr, mx + 26, ground - 118);
        cairo_move_to(cr, mx - 78, ground - 60);
        cairo_line_to(cr, mx - 40, ground - 88);
        cairo_line_to(cr, mx + 40, ground - 88);
        cairo_line_to(cr, mx + 78, ground - 60);
        set_colour(cr, rgb(0x241a30));
        cairo_fill(cr);
        cairo_arc(cr, mx, ground - 94, 13, 0, 2 * kPi);
        set_colour(cr, rgb(0xfff0b8));
        cairo_fill(cr);
        cairo_move_to(cr, mx, ground - 94);
        cairo_line_to(cr, mx, ground - 103);
        cairo_move_to(cr, mx, ground - 94);
        cairo_line_to(cr, mx + 7, ground - 92);
        cairo_set_line_width(cr, 2);
        set_colour(cr, rgb(0x3b2212));
        cairo_stroke(cr);
        for (int i = 0; i < 4; ++i) {
            rounded_rect(cr, mx - 60 + i * 34, ground - 44, 16, 22, 6);
            // The third window is dimmer, so the row does not look uniform.
            set_colour(cr, rgb(0xffc85a, i == 2 ? 0.5 : 0.95));
            cairo_fill(cr);
        }
        // The strip is 20 high but starts 16 above the window's foot, so it runs 4 past it and
        // leaves no gap at the bottom.
        cairo_rectangle(cr, ix, ground, iw, 20);
        set_colour(cr, rgb(0x1a2a1a));
        cairo_fill(cr);
    } else {  // the ember-lit woodland trail
        set_linear(cr, 0, iy, 0, iy + ih, {{0, rgb(0x1f3a2a)}, {1, rgb(0x0e1a12)}});
        cairo_paint(cr);
        soft_dot(cr, ix + iw / 2, iy + ih * 0.45, 90, rgb(0xff9a3c, 0.5));
        // The trail winding into the wood.
        cairo_move_to(cr, ix + iw * 0.35, iy + ih);
        // The left edge climbs to a top only 4 percent of the window wide, and the right edge
        // comes back down to a foot 35 percent wide. That narrowing gives the trail its depth.
        cairo_curve_to(cr, ix + iw * 0.45, iy + ih * 0.7, ix + iw * 0.62, iy + ih * 0.6, ix + iw * 0.5, iy + ih * 0.42);
        cairo_line_to(cr, ix + iw * 0.54, iy + ih * 0.42);
        cairo_curve_to(cr, ix + iw * 0.7, iy + ih * 0.62, ix + iw * 0.62, iy + ih * 0.75, ix + iw * 0.7, iy + ih);
        cairo_close_path(cr);
        set_linear(cr, 0, iy + ih * 0.4, 0, iy + ih, {{0, rgb(0xc98a4a)}, {1, rgb(0x7a4a22)}});
        cairo_fill(cr);
        for (int i = 0; i < 7; ++i) {
            // The first four trees stand at 4, 30, 56 and 82 from the left, the last three at 8,
            // 34 and 60 from the right, which keeps the middle open for the trail. i % 3 sets them
            // at three different depths.
            const double tx = ix + (i < 4 ? i * 26 + 4 : iw - (i - 4) * 26 - 8), ty = iy + ih * (0.35 + (i % 3) * 0.12);
            cairo_move_to(cr, tx, ty - 70);
            cairo_line_to(cr, tx - 22, ty + 20);
            cairo_line_to(cr, tx + 22, ty + 20);
            cairo_close_path(cr);
            set_colour(cr, rgb(i % 2 ? 0x16301e : 0x21442a));
            cairo_fill(cr);
        }
        Rng rng(17);
        for (int i = 0; i < 22; ++i)
            soft_dot(cr, ix + rng.range(10, iw - 10), iy + rng.range(10, ih - 10), rng.range(1.5, 3.5),
                     rgb(0xffb04a, 0.9));
    }
    // The clip must be gone before the frame is stroked, or the outer half of its 3 wide line
    // would be cut away.
    cairo_restore(cr);
    rounded_rect(cr, ix, iy, iw, ih, 12);
    cairo_set_line_width(cr, 3);
    set_colour(cr, p("honey_deep"));
    cairo_stroke(cr);
    // The title ribbon across the window's foot and the pill below.
    const double ry = iy + ih - 10;
    with_shadow(
        cv,
        [&](cairo_t* k) {
            rounded_rect(k, 4, ry, w - 8, 40, 8);
            set_linear(k, 0, ry, 0, ry + 40, {{0, p("terracotta")}, {1, p("terracotta_deep")}});
            cairo_fill(k);
        },
        0, 2, 3, rgb(0x3b2212, 0.45));
    rounded_rect(cr, 9, ry + 4, w - 18, 32, 6);
    cairo_set_line_width(cr, 1);
    set_colour(cr, p("gold_light").alpha(0.6));
    cairo_stroke(cr);
    glossy_pill(cv, w / 2 - 60, h - 46, 120, 32, {p("gold_light"), p("honey"), p("honey_deep")});
    return cv.finish(Origin::Centre);
}

}  // namespace

void add_end_painters(PainterTable& t) {
    // The painters are local to this source file, so this table is how the rest of the program
    // reaches them. A new painter needs a line here as well, and its key is the name to ask for it
    // by.
    t["end_backdrop"] = end_backdrop;
    t["end_celebration"] = end_celebration;
    t["end_value_panel"] = end_value_panel;
    t["rank_badge"] = rank_badge;
    t["end_confetti"] = end_confetti;
    t["next_game_panel"] = next_game_panel;
    t["share_panel"] = share_panel;
    t["share_button_glow"] = share_button_glow;
    t["more_games_backdrop"] = more_games_backdrop;
    t["more_games_card"] = more_games_card;
}

}  // namespace baker
