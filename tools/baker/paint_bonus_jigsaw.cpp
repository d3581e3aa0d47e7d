// The world-1 jigsaw: a lake village at sunset to cut into pieces (busy enough that every piece
// shows something of its own), the work table it is assembled on, and the board.
#include <algorithm>
#include <cmath>

#include "landscape.h"
#include "painters.h"
#include "style.h"

namespace baker {

namespace {

// Paints the three pictures of the jigsaw, each by its own painter: take sizes from the job's
// recipe, draw on a Canvas in back-to-front order, and return what its finish gives. The village
// is a function apart because it is needed twice, once as the puzzle picture and once, shrunk, on
// the box lid lying on the table. Later paint covers earlier paint throughout, so the order of the
// calls is part of the picture. Random detail comes from fixed seeds, and the function at the end
// enters the painters in the table by name.
const Rgba kWhite{1, 1, 1, 1};

// A hot-air balloon: an envelope of coloured gores over a wicker basket.
void hot_air_balloon(cairo_t* cr, double cx, double cy, double r, const Rgba& a, const Rgba& b) {
    // The measures hang on r and cy. With r = 24 and cy = 48 the neck is at 80.4, the basket's top
    // at 90.48 and its foot at about 98.2, so a balloon needs some 2.1 r of room below its centre.
    const double neck = cy + 1.35 * r;
    // Half the envelope's width at height y: a circle down to the centre, then a smooth taper to
    // 0.28 r at the neck. Both parts give r at y = cy, so the outline has no step there. The max
    // keeps rounding at the very top from putting a negative number under the root.
    auto half = [&](double y) {
        if (y <= cy) return r * std::sqrt(std::max(0.0, 1 - (y - cy) * (y - cy) / (r * r)));
        return r * (1 - 0.72 * smoothstep(cy, neck, y));
    };
    auto envelope = [&] {
        // The outline is sampled at 41 heights, down the right side and back up the left. The
        // first point is set at cx itself, since the width at the top is zero.
        const int n = 40;
        for (int k = 0; k <= n; ++k) {
            double y = cy - r + (neck - (cy - r)) * k / n;
            if (k == 0)
                cairo_move_to(cr, cx, y);
            else
                cairo_line_to(cr, cx + half(y), y);
        }
        for (int k = n; k >= 0; --k) {
            double y = cy - r + (neck - (cy - r)) * k / n;
            cairo_line_to(cr, cx - half(y), y);
        }
        cairo_close_path(cr);
    };
    // Ropes and basket first, so the envelope's neck sits over them.
    const double bw = r * 0.42, by = neck + r * 0.42, bh = r * 0.32;
    cairo_set_line_width(cr, std::max(0.5, r * 0.035));
    set_colour(cr, rgb(0x4a2a18, 0.8));
    // The ropes start half a unit above the neck, inside the envelope, so their upper ends are
    // hidden once it is painted.
    cairo_move_to(cr, cx - half(neck - 0.5), neck - 0.5);
    cairo_line_to(cr, cx - bw / 2, by);
    cairo_move_to(cr, cx + half(neck - 0.5), neck - 0.5);
    cairo_line_to(cr, cx + bw / 2, by);
    cairo_stroke(cr);
    rounded_rect(cr, cx - bw / 2, by, bw, bh, bh * 0.25);
    set_linear(cr, 0, by, 0, by + bh, {{0, rgb(0xc8864a)}, {1, rgb(0x7a4522)}});
    cairo_fill(cr);

    // The clip holds until the restore at the end of the function. The gores, the band and the
    // light may therefore run over the outline, and the plain paint call fills only the balloon.
    cairo_save(cr);
    envelope();
    cairo_clip(cr);
    const int gores = 8;
    for (int g = 0; g < gores; ++g) {
        // A gore lies between two fractions of a quarter turn, and their sines give its edges, as
        // on a round body seen from the side. Gore 0 runs from -1 to -0.75, so its edges are at -1
        // and -0.92 of the half width; gore 3 runs from -0.25 to 0, giving -0.38 and 0. The strips
        // thus narrow towards the rim.
        const double f0 = -1 + 2.0 * g / gores, f1 = -1 + 2.0 * (g + 1) / gores;
        const int n = 30;
        for (int k = 0; k <= n; ++k) {
            // The gores go two units past the neck, so the clip and not their own lower edge ends
            // the colour there.
            double y = cy - r + (neck + 2 - (cy - r)) * k / n;
            double x = cx + std::sin(f0 * kPi / 2) * half(y);
            if (k == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        for (int k = n; k >= 0; --k) {
            double y = cy - r + (neck + 2 - (cy - r)) * k / n;
            cairo_line_to(cr, cx + std::sin(f1 * kPi / 2) * half(y), y);
        }
        cairo_close_path(cr);
        set_colour(cr, g % 2 ? a : b);
        cairo_fill(cr);
    }
    // A band round its waist, and the round light of the low sun on it.
    cairo_rectangle(cr, cx - r, cy + r * 0.28, 2 * r, r * 0.16);
    set_colour(cr, rgb(0xffe9a0, 0.85));
    cairo_fill(cr);
    // Light and shade in one gradient: a pale spot up on the left, almost gone at 0.35, turning to
    // violet shadow towards the outer circle. It goes on after the gores and the band so that it
    // tints both.
    set_radial2(
        cr, cx - r * 0.35, cy - r * 0.45, r * 0.05, cx, cy + r * 0.2, r * 1.5,
        {{0, kWhite.alpha(0.55)}, {0.35, kWhite.alpha(0.08)}, {0.75, rgb(0x2a1040, 0.1)}, {1, rgb(0x2a1040, 0.45)}});
    cairo_paint(cr);
    cairo_restore(cr);
}

// `draw` mirrored in the water below `line`, faded.
template <class F>
void reflected(cairo_t* cr, double line, double alpha, F draw) {
    // Drawing into a group first lets the whole mirrored picture fade as one. Fading shape by
    // shape would let overlapping parts show through each other. `draw` has to use this same cr,
    // or its output misses both the group and the flip.
    cairo_push_group(cr);
    cairo_save(cr);
    // Together with the flip this sends y to 2 * line - y. With the line at 207, a point at 172
    // lands at 242, and a point on the line stays put.
    cairo_translate(cr, 0, 2 * line);
    cairo_scale(cr, 1, -1);
    draw();
    cairo_restore(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// Heights in scene units, growing downwards. The 20 units between them hold the far shore; most of
// the scene's heights are reckoned from these two, but the things on the water and the near bank
// have fixed numbers.
constexpr double kHorizon = 186, kShore = 206;

// Fills and scattered detail follow the canvas size, but the named things stand at fixed places
// that suit about 524 x 346. Another size crops the scene or leaves parts bare; it does not
// rescale it.
void village_scene(const Canvas& cv, const EmojiBook& em) {
    cairo_t* cr = cv.cr();
    const double w = cv.w(), h = cv.h();
    const double sun_x = 318, sun_y = kHorizon - 30;

    // The sky, deep violet down to gold at the hills.
    cairo_rectangle(cr, 0, 0, w, kHorizon + 20);
    // The colours end at the horizon, while the rectangle goes on to 206. The lake starts at 194,
    // so the two overlap and no bare strip can show between them.
    set_linear(
        cr, 0, 0, 0, kHorizon,
        {{0, rgb(0x2e2466)}, {0.3, rgb(0x7a3f8e)}, {0.58, rgb(0xe0667a)}, {0.8, rgb(0xff9a5a)}, {1, rgb(0xffd27a)}});
    cairo_fill(cr);
    starfield(cr, 0, 0, w, 70, 40, 301, 70);
    set_radial(
        cr, sun_x, sun_y, 0, 260,
        {{0, rgb(0xfff4c8, 0.95)}, {0.12, rgb(0xffd890, 0.6)}, {0.45, rgb(0xff9a6a, 0.18)}, {1, rgb(0xff9a6a, 0)}});
    cairo_rectangle(cr, 0, 0, w, kHorizon + 20);
    cairo_fill(cr);
    sun_rays(cv, sun_x, sun_y, 14, 300, rgb(0xfff0c0, 0.1), 0.05, 302);
    cairo_arc(cr, sun_x, sun_y, 21, 0, 2 * kPi);
    set_radial(cr, sun_x, sun_y - 4, 0, 21, {{0, rgb(0xfffbe8)}, {0.7, rgb(0xffe6a0)}, {1, rgb(0xffc870)}});
    cairo_fill(cr);

    const Rgba lit = rgb(0xffd0b0, 0.95), shade = rgb(0x9a5a9a, 0.9);
    cloud(cv, 250, 74, 150, 26, lit, shade, 303);
    cloud(cv, 60, 122, 130, 20, rgb(0xffc0a0, 0.9), rgb(0xb06088, 0.85), 304);
    cloud(cv, 470, 118, 120, 18, rgb(0xffc8a0, 0.9), rgb(0xb06088, 0.85), 305);
    cloud(cv, 160, 24, 90, 14, rgb(0xe8b0d0, 0.7), rgb(0x6a4a9a, 0.7), 306);

    hot_air_balloon(cr, 62, 48, 24, rgb(0xe8423a), rgb(0xffc83d));
    hot_air_balloon(cr, 468, 44, 20, rgb(0x22a39a), rgb(0xfff0d8));
    hot_air_balloon(cr, 168, 96, 11, rgb(0x7b5bc2), rgb(0xff9a3c));
    em.draw_centre(cr, "jigsaw_kite", 372, 50, 40, 0.25);
    // The kite's tail in the wind.
    cairo_move_to(cr, 360, 66);
    cairo_curve_to(cr, 352, 84, 370, 96, 356, 118);
    cairo_set_line_width(cr, 0.9);
    set_colour(cr, rgb(0x4a2a50, 0.7));
    cairo_stroke(cr);
    em.draw_centre(cr, "jigsaw_dove", 292, 118, 22, -0.15);
    em.draw_centre(cr, "jigsaw_balloon", 420, 150, 26, 0.1);
    em.draw_centre(cr, "jigsaw_balloon", 432, 140, 20, -0.2);
    // Birds far off.
    Rng rng(307);
    // One generator serves the birds, the sun's road and the glints in turn. Adding or dropping a
    // draw here also changes the water further down.
    for (int i = 0; i < 7; ++i) {
        double bx = 96 + rng.range(0, 120), by = 60 + rng.range(0, 50), k = rng.range(2.5, 4.5);
        // A bird is two arched curves meeting at (bx, by), with the wing tips 0.3 k higher. All
        // seven go into one path and are stroked together after the loop.
        cairo_move_to(cr, bx - k, by - k * 0.3);
        cairo_curve_to(cr, bx - k * 0.5, by - k * 0.7, bx - k * 0.2, by - k * 0.5, bx, by);
        cairo_curve_to(cr, bx + k * 0.2, by - k * 0.5, bx + k * 0.5, by - k * 0.7, bx + k, by - k * 0.3);
    }
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set_colour(cr, rgb(0x3a2050, 0.65));
    cairo_stroke(cr);

    // Far mountains, then the wooded hills of the far shore.
    Ridge far{kHorizon - 18, 16, 210, 308, 250, 34, 90};
    hill_layer(cv, far, kHorizon + 30, rgb(0x8a5a9e), rgb(0xd48a9a), rgb(0xffd8a0, 0.7), 2.5);
    Ridge hills{kHorizon, 8, 160, 309};
    hill_layer(cv, hills, kShore + 10, rgb(0x5a4a7a), rgb(0x8a5a7a), rgb(0xffc890, 0.6), 2);

    // The lake: the sky again, darker, with the sun's road of light across it.
    cairo_rectangle(cr, 0, kShore - 12, w, h - kShore + 12);
    // The lake covers whatever the hills left below 194, which gives the far shore its straight
    // waterline; it must come after them.
    set_linear(cr, 0, kShore - 12, 0, 300,
               {{0, rgb(0xf8a878)}, {0.25, rgb(0xd86a7a)}, {0.65, rgb(0x7a4a8e)}, {1, rgb(0x3a2e6a)}});
    cairo_fill(cr);
    for (int i = 0; i < 60; ++i) {
        // t runs from 0 to just under 1, from the far shore towards the viewer. At the top a
        // streak reaches 6 to either side at y = 196; the last, near y = 284, reaches about 24 to
        // 41. Streaks also grow thicker, fainter and more scattered, so each needs a stroke of its
        // own.
        double t = i / 60.0, y = kShore - 10 + t * 90, half = 6 + t * 30 * rng.range(0.6, 1.2);
        double x = sun_x + rng.range(-8, 8) * (1 + t * 2);
        cairo_move_to(cr, x - half, y);
        cairo_line_to(cr, x + half, y);
        cairo_set_line_width(cr, 0.9 + t);
        set_colour(cr, rgb(0xfff0b0, 0.75 * (1 - t * 0.7)));
        cairo_stroke(cr);
    }
    for (int i = 0; i < 90; ++i) {
        double x = rng.range(0, w), y = rng.range(kShore, 296), len = rng.range(4, 16);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + len, y);
        cairo_set_line_width(cr, 0.7);
        set_colour(cr, rng.uniform() < 0.5 ? rgb(0xffd8c0, 0.35) : rgb(0x2a1a4a, 0.25));
        cairo_stroke(cr);
    }

    // The village on its hill on the left shore, and its picture in the water.
    auto village = [&] {
        // This lambda runs twice, mirrored and upright, so it takes nothing from rng: the hill has
        // its own fixed seed, and both runs draw the same shapes.
        Ridge hill{kShore - 30, 10, 130, 310, 70, 26, 120};
        ridge_path(cr, hill, -10, 250, kShore + 2);
        set_linear(cr, 0, kShore - 60, 0, kShore, {{0, rgb(0x6a9a4a)}, {1, rgb(0x3a6a3a)}});
        cairo_fill(cr);
        em.draw_bottom(cr, "pine", 14, kShore - 22, 34);
        em.draw_bottom(cr, "jigsaw_church", 62, kShore - 34, 46);
        em.draw_bottom(cr, "tree", 100, kShore - 30, 30);
        em.draw_bottom(cr, "map_house", 128, kShore - 22, 32);
        em.draw_bottom(cr, "jigsaw_houses", 172, kShore - 14, 34);
        em.draw_bottom(cr, "map_cottage", 30, kShore - 6, 26);
        em.draw_bottom(cr, "pine", 214, kShore - 6, 26);
        em.draw_bottom(cr, "map_cottage", 236, kShore - 2, 20);
    };
    // The reflection goes first, so the real shore then covers the join at the waterline.
    reflected(cr, kShore + 1, 0.3, village);
    village();
    // The right shore: a fair on the point, with its wheel.
    auto fair = [&] {
        Ridge point{kShore - 16, 6, 90, 311};
        ridge_path(cr, point, 390, w + 10, kShore + 3);
        set_linear(cr, 0, kShore - 30, 0, kShore, {{0, rgb(0x7aa24a)}, {1, rgb(0x3a6a3a)}});
        cairo_fill(cr);
        em.draw_bottom(cr, "jigsaw_ferris", 470, kShore - 8, 64);
        em.draw_bottom(cr, "tree", 410, kShore - 10, 26);
        em.draw_bottom(cr, "pine", 516, kShore - 10, 36);
    };
    reflected(cr, kShore + 2, 0.3, fair);
    fair();

    // On the water.
    auto boats = [&] {
        em.draw_bottom(cr, "map_sailboat", 388, 262, 54);
        em.draw_bottom(cr, "jigsaw_swan", 116, 262, 30);
        em.draw_bottom(cr, "jigsaw_duck", 236, 250, 18, 0);
    };
    // The sailboat and the swan have their base at 262, just under this line. Their mirrored base
    // comes out at 260, so the image tucks in beneath them with no gap.
    reflected(cr, 261, 0.28, boats);
    boats();

    // A little wooden jetty out from the near bank.
    for (int k = 0; k < 7; ++k) {
        // The posts stand from x = 286 to 372.5, inside the deck's 280 to 384. They begin at y =
        // 270, and the deck, painted next, hides their tops.
        double x = 286 + k * 14;
        cairo_rectangle(cr, x, 270, 2.5, 22);
        set_colour(cr, rgb(0x4a2a18));
        cairo_fill(cr);
    }
    rounded_rect(cr, 280, 266, 104, 9, 2);
    set_linear(cr, 0, 266, 0, 275, {{0, rgb(0xd6a068)}, {1, rgb(0x8a5228)}});
    cairo_fill(cr);
    for (int k = 1; k < 9; ++k) {
        // Eight seams make nine boards: the last seam is at 372, leaving a final board of 12
        // beside the others' 11.5. They stop half a unit short of the deck's edges.
        cairo_move_to(cr, 280 + k * 11.5, 266.5);
        cairo_line_to(cr, 280 + k * 11.5, 274.5);
    }
    cairo_set_line_width(cr, 0.6);
    set_colour(cr, rgb(0x5a3018, 0.7));
    cairo_stroke(cr);
    em.draw_bottom(cr, "jigsaw_canoe", 214, 286, 22, 0.05);
    em.draw_bottom(cr, "lantern", 370, 268, 18);

    // The near bank: grass, flowers, a sheep and a butterfly.
    Ridge bank{300, 10, 200, 312};
    hill_layer(cv, bank, h + 2, rgb(0x7ab84a), rgb(0x3a7a34), rgb(0xffe0a0, 0.8), 3);
    meadow(cr, bank, 0, w, h, 110, rgb(0x2f6b3a), rgb(0xa8e063), 313);
    bush(cr, 20, h + 8, 120, 56, rgb(0x2f5a34), rgb(0x8ac060), 314, true);
    bush(cr, 508, h + 8, 110, 60, rgb(0x2f5a34), rgb(0x8ac060), 315, true);
    em.draw_bottom(cr, "map_sheep", 150, 330, 30);
    em.draw_bottom(cr, "jigsaw_tulip", 96, 338, 24, -0.1);
    em.draw_bottom(cr, "jigsaw_tulip", 112, 342, 20, 0.15);
    em.draw_bottom(cr, "map_sunflower", 262, 340, 36);
    em.draw_bottom(cr, "jigsaw_blossom", 304, 336, 18);
    em.draw_bottom(cr, "jigsaw_tulip", 330, 342, 22, 0.05);
    em.draw_bottom(cr, "map_sunflower", 424, 338, 30, 0.1);
    em.draw_bottom(cr, "jigsaw_blossom", 196, 340, 16);
    em.draw_centre(cr, "butterfly", 360, 310, 20, 0.3);
    fireflies(cv, 0, 230, w, 110, 16, rgb(0xfff0b0, 0.65), 316);
    // Last, so that the darkened edges lie over everything in the scene.
    vignette(cv, 0.22, rgb(0x2a1030));
}

Art jigsaw_scene(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 0);
    village_scene(cv, job.emoji);
    return cv.finish(s.origin);
}

// The table the puzzle is made on, seen from above: warm planks under a lamp, the box lid with
// the finished picture, and a few things of the one doing the puzzle round the edges.
Art jigsaw_table(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h, plank = 96;
    const Rgba tones[] = {rgb(0xa86a36), rgb(0x9a5e2e), rgb(0xb07440), rgb(0x94582a), rgb(0xa4683a), rgb(0x9c6032)};
    Rng rng(401);
    // The last plank may run past the lower edge: at a height of 600, plank 6 starts at 576 and
    // only its top 24 units show. The six tones repeat from there on.
    for (int k = 0; k * plank < h; ++k) {
        const double y = k * plank;
        const Rgba c = tones[k % 6];
        cairo_rectangle(cr, 0, y, w, plank);
        set_linear(cr, 0, y, 0, y + plank, {{0, c.lighter(0.08)}, {0.5, c}, {1, c.darker(0.1)}});
        cairo_fill(cr);
        // Grain: long wavy lines along the plank, and a knot now and then.
        for (int g = 0; g < 16; ++g) {
            double gy = y + rng.range(4, plank - 4), amp = rng.range(0.6, 2.4), ph = rng.range(0, 6.28);
            cairo_move_to(cr, 0, gy);
            // The divisor is drawn afresh for each point, so the unevenness grows along the plank:
            // at x = 600 the angle varies between 9.84 and 10, near the left edge hardly at all.
            // The number of draws depends on the width, so a new width or step also changes the
            // later grain and knots.
            for (double x = 8; x <= w; x += 8) cairo_line_to(cr, x, gy + amp * std::sin(x / rng.range(60, 61) + ph));
            cairo_set_line_width(cr, rng.range(0.4, 1.2));
            set_colour(cr, c.darker(rng.range(0.15, 0.35)).alpha(0.35));
            cairo_stroke(cr);
        }
        if (k % 2 == 0) {
            double kx = rng.range(60, w - 60), ky = y + rng.range(30, plank - 30);
            for (int ring = 4; ring > 0; --ring) {
                ellipse(cr, kx, ky, ring * 4.5, ring * 2);
                // Rings go from the outside in and get stronger: alpha 0.18 for the outer one, 18
                // x 8, up to 0.42 for the inner one, 4.5 x 2.
                set_colour(cr, c.darker(0.3).alpha(0.18 + 0.08 * (4 - ring)));
                cairo_set_line_width(cr, 0.9);
                cairo_stroke(cr);
            }
        }
        // The seam between planks.
        cairo_rectangle(cr, 0, y + plank - 1.5, w, 1.5);
        set_colour(cr, rgb(0x3a1c08, 0.55));
        cairo_fill(cr);
        cairo_rectangle(cr, 0, y + plank, w, 1);
        set_colour(cr, rgb(0xffd8a0, 0.18));
        cairo_fill(cr);
    }
    // The grain is worked into the bare planks, before the light and the objects, which stay
    // smooth.
    apply_grain(cv.surface(), 0.1, 6, 402);
    // The lamp's pool of warm light over the middle.
    set_radial(cr, w * 0.5, h * 0.46, 0, w * 0.62,
               {{0, rgb(0xffe6b0, 0.3)}, {0.6, rgb(0xffd090, 0.08)}, {1, rgb(0xffd090, 0)}});
    cairo_paint(cr);

    // The box lid on the left, showing the picture to make.
    Canvas scene(524, 346, 0, 1);
    village_scene(scene, job.emoji);
    // The picture is fitted to the lid's width less a border of 6 on each side: k = 138 / 524,
    // about 0.263, which makes the lid about 103 high. The height follows from the picture's
    // proportions, so change lid_w alone to resize it.
    const double lid_w = 150, k = (lid_w - 12) / 524.0, lid_h = 346 * k + 12;
    const double lx = 14, ly = 150;
    with_shadow(
        cv,
        [&](cairo_t* c) {
            cairo_save(c);
            // Moving the origin to the lid's centre before turning makes it tilt in place, about
            // 3.4 degrees anticlockwise.
            cairo_translate(c, lx + lid_w / 2, ly + lid_h / 2);
            cairo_rotate(c, -0.06);
            rounded_rect(c, -lid_w / 2, -lid_h / 2, lid_w, lid_h, 4);
            set_linear(c, 0, -lid_h / 2, 0, lid_h / 2, {{0, p("cream")}, {1, p("parchment")}});
            cairo_fill(c);
            // From the centre to the inner corner of the border, still in the turned frame, so the
            // picture tilts with the lid. The scene canvas was made at scale 1, so k alone brings
            // its pixels to size.
            cairo_translate(c, -lid_w / 2 + 6, -lid_h / 2 + 6);
            cairo_scale(c, k, k);
            cairo_set_source_surface(c, scene.surface(), 0, 0);
            cairo_paint(c);
            cairo_restore(c);
        },
        2, 4, 5, rgb(0x2a1206, 0.55));
    job.emoji.draw_centre(cr, "bonus_puzzle", lx + lid_w - 10, ly + 4, 30, 0.3);

    // Things round the edges, away from the board and the scattered pieces.
    contact_shadow(cv, 86, 482, 46, 14, 0.35);
    job.emoji.draw_centre(cr, "jigsaw_tea", 86, 458, 84);
    job.emoji.draw_centre(cr, "jigsaw_pencil", 104, 66, 70, 0.6);
    job.emoji.draw_centre(cr, "jigsaw_plant", 800, 92, 110);
    job.emoji.draw_centre(cr, "jigsaw_glasses", 790, 330, 78, -0.35);
    vignette(cv, 0.45, rgb(0x2a1206));
    return cv.finish(s.origin);
}

// The board: a wooden tray with a gold inlay; the puzzle is laid into its dark recess.
Art jigsaw_board(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 16);
    const double w = s.w, h = s.h, pad = s.num("pad"), r = 12;
    auto outer = [&](cairo_t* c) { rounded_rect(c, 0, 0, w, h, r); };
    // The recess is one unit larger on each side than the opening that pad leaves: for a width of
    // 564 and a pad of 20 it runs from 19 to 545. It takes the context as an argument because the
    // base colour, the felt and the inner shadow must share the same shape on different surfaces.
    auto recess = [&](cairo_t* c) { cairo_rectangle(c, pad - 1, pad - 1, w - 2 * pad + 2, h - 2 * pad + 2); };
    with_shadow(
        cv,
        [&](cairo_t* c) {
            outer(c);
            set_linear(c, 0, 0, 0, h, {{0, p("wood_light")}, {0.5, p("wood")}, {1, p("wood_dark")}});
            cairo_fill(c);
        },
        0, 6, 9, rgb(0x2a1206, 0.55));
    cairo_t* cr = cv.cr();
    rounded_rect(cr, 1.2, 1.2, w - 2.4, h - 2.4, r - 1);
    cairo_set_line_width(cr, 1.8);
    set_linear(cr, 0, 0, 0, h * 0.5, {{0, rgb(0xffe0b0, 0.8)}, {1, rgb(0xffe0b0, 0.05)}});
    cairo_stroke(cr);
    // The inlay lies at 0.4 of the rim's width. Its corner radius is 12 - 0.3 * pad, which is 6
    // for a pad of 20 and would reach zero at a pad of 40.
    rounded_rect(cr, pad * 0.4, pad * 0.4, w - pad * 0.8, h - pad * 0.8, r - pad * 0.3);
    cairo_set_line_width(cr, 1.2);
    set_colour(cr, p("gold").alpha(0.75));
    cairo_stroke(cr);
    recess(cr);
    set_linear(cr, 0, pad, 0, h - pad, {{0, rgb(0x5a3a2a)}, {1, rgb(0x3e2618)}});
    cairo_fill(cr);
    // The felt gets a layer of its own so that the grain touches it and not the wood. At half
    // strength it lets the recess's gradient show through.
    Canvas felt = cv.layer();
    recess(felt.cr());
    set_colour(felt.cr(), rgb(0x4a3020));
    cairo_fill(felt.cr());
    apply_grain(felt.surface(), 0.15, 3, 501);
    cv.paint(felt, 0.5);
    // After the felt, so that the rim's shadow falls on it too.
    inner_shadow(cv, recess, 0, 2.5, 4, rgb(0x000000, 0.6));
    return cv.finish(s.origin);
}

}  // namespace

// The painters are local to this source file, so this table is how other code reaches them; the
// keys must match the names it looks up.
void add_bonus_jigsaw_painters(PainterTable& t) {
    t["jigsaw_scene"] = jigsaw_scene;
    t["jigsaw_table"] = jigsaw_table;
    t["jigsaw_board"] = jigsaw_board;
}

}  // namespace baker
