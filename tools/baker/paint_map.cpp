// The world map: the three islands and the final gate of the overview, and the trail
// overlays of the world pages.
#include <algorithm>
#include <array>
#include <cmath>

#include "landscape.h"
#include "map_art.h"
#include "painters.h"
#include "style.h"

namespace baker {

namespace {

const Rgba kWhite{1, 1, 1, 1};
const Rgba kShadow = rgb(0x3a1c08);

// Positional aggregate: look_of fills it by brace order, so a reordered field silently swaps
// colours. The halo colours the glow beneath the island, each light and dark pair feeds one
// gradient, and seed goes to blob, which shapes the outline.
struct IslandLook {
    Rgba halo, top_light, top_dark, cliff_light, cliff_dark;
    RibbonColours ribbon;
    uint64_t seed;
};

// Throws on an unlisted theme before any drawing starts. map_island relies on that: its last scene
// branch treats whatever is neither meadow nor harbour as the forest, so a new theme needs an
// entry here and a branch there.
IslandLook look_of(const std::string& theme) {
    if (theme == "meadow")
        return {rgb(0xffb347),
                rgb(0xf8e488),
                rgb(0x9cbc52),
                rgb(0xd08a4c),
                rgb(0x7a3f1c),
                {rgb(0xffb060), rgb(0xe0702e), rgb(0xa8401e), rgb(0xffe2a0)},
                11};
    if (theme == "harbour")
        return {rgb(0x3cc8c0),
                rgb(0xfbe6b4),
                rgb(0xe3b878),
                rgb(0xc99a66),
                rgb(0x6e4a2a),
                {rgb(0x6fe0d4), rgb(0x22a39a), rgb(0x13716f), rgb(0xffe2a0)},
                23};
    if (theme == "forest")
        return {rgb(0xa07cf0),
                rgb(0x8a6cc8),
                rgb(0x3e2b78),
                rgb(0x6e55a8),
                rgb(0x2a1a52),
                {rgb(0xb89af0), rgb(0x7b5bc2), rgb(0x4b3380), rgb(0xffe2a0)},
                37};
    throw std::runtime_error("unknown island theme \"" + theme + "\"");
}

// The y of the island's back edge at x, for planting rows along it.
double back_edge(double x, double cx, double cy, double rx, double ry) {
    // The clamp keeps 1 - u * u from going negative. An x beyond either end of the island
    // therefore yields cy instead of NaN.
    double u = std::clamp((x - cx) / rx, -1.0, 1.0);
    // Upper half of a plain ellipse, with y growing downwards, so it ignores the wobble of the
    // drawn outline. At the centre u is 0 and the result is cy - ry; at u = 0.6 it is cy - 0.8 *
    // ry.
    return cy - ry * std::sqrt(1 - u * u);
}

// Little tufts and specks over a grassy top, so it reads as ground rather than a flat fill.
void speckle(cairo_t* cr, double x, double y, double w, double h, int count, const Rgba& dark, const Rgba& lit,
             uint64_t seed) {
    // The tufts depend on the seed and on the order of the draws: x, y, then size for each one. An
    // extra draw in the loop would move every tuft after it. Nothing here clips, so callers
    // confine the tufts themselves.
    Rng rng(seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        double px = x + rng.range(0, w), py = y + rng.range(0, h), k = rng.range(1.6, 3.4);
        // Three blades fan out from nearly one root, the middle one tallest. For k = 2 the roots
        // sit 0.6 apart, the tips 1.4 apart, and the heights are 1.6, 2.2 and 1.6.
        for (int b = -1; b <= 1; ++b) {
            cairo_move_to(cr, px + b * k * 0.3, py);
            cairo_line_to(cr, px + b * k * 0.7, py - k * (b == 0 ? 1.1 : 0.8));
        }
        cairo_set_line_width(cr, 0.7);
        set_colour(cr, (i % 2 ? dark : lit).alpha(0.55));
        // Stroking inside the loop empties the path, which lets neighbouring tufts alternate
        // between the lit and the dark colour.
        cairo_stroke(cr);
    }
}

// Nearly everything is placed at fixed offsets from cx and cy, so the village does not grow with
// the island; only the start of the lane uses ry. Paint order is the only depth there is: fields,
// lane, then the props.
void meadow_village(const Canvas& cv, const EmojiBook& e, double cx, double cy, double ry) {
    cairo_t* cr = cv.cr();
    // A patchwork of fields, skewed as if seen from above at an angle.
    cairo_matrix_t skew;
    // Maps x to x - 0.55 * y and leaves y alone, so the lower edge of a 21 high field slides about
    // 11.5 to the left.
    cairo_matrix_init(&skew, 1, 0, -0.55, 1, 0, 0);
    const Rgba fields[] = {rgb(0xf2b640), rgb(0x8cc04e), rgb(0xe08a3a), rgb(0x9ccc5a)};
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and the integer i / 2 the row. Field 3 lands at cx + 50, cy + 28.
        // The 14 shift per row roughly follows the skew over 24 units, which keeps the patchwork's
        // slanted edges in line.
        const double fx = cx + 28 + (i % 2) * 36 - (i / 2) * 14, fy = cy + 4 + (i / 2) * 24;
        cairo_save(cr);
        cairo_translate(cr, fx, fy);
        cairo_transform(cr, &skew);
        rounded_rect(cr, 0, 0, 33, 21, 4);
        // The path keeps its skewed shape after the restore, because cairo transforms points as
        // they are added. Gradient and outline width are then set in unskewed units.
        cairo_restore(cr);
        set_linear(cr, fx, fy, fx + 20, fy + 21, {{0, fields[i].lighter(0.08)}, {1, fields[i].darker(0.1)}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.8);
        set_colour(cr, rgb(0x4e7a2a, 0.85));
        cairo_stroke(cr);
        // Furrows.
        cairo_save(cr);
        cairo_translate(cr, fx, fy);
        cairo_transform(cr, &skew);
        // Gives five furrows, at 4, 7.6, 11.2, 14.8 and 18.4; the next would fall outside the 21
        // high field.
        for (double k = 4; k < 21; k += 3.6) {
            cairo_move_to(cr, 3, k);
            cairo_line_to(cr, 30, k);
        }
        cairo_restore(cr);
        cairo_set_line_width(cr, 0.7);
        set_colour(cr, fields[i].darker(0.3).alpha(0.5));
        cairo_stroke(cr);
    }
    // A dirt lane through the village.
    cairo_move_to(cr, cx - 4, cy + ry + 4);
    cairo_curve_to(cr, cx - 10, cy + 30, cx - 40, cy + 22, cx - 40, cy + 2);
    cairo_curve_to(cr, cx - 40, cy - 14, cx - 20, cy - 22, cx - 6, cy - 26);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 8);
    set_colour(cr, rgb(0xb8884a, 0.55));
    // Keeps the path so that the 5 wide stroke runs down the middle of the 8 wide one, leaving a
    // 1.5 verge on each side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 5);
    set_colour(cr, rgb(0xf4d9a0));
    cairo_stroke(cr);
    // Back to front.
    prop(cv, e, "tree", cx - 88, cy - 10, 34);
    prop(cv, e, "tree", cx - 66, cy - 26, 28);
    prop(cv, e, "map_cottage", cx - 2, cy - 24, 34, 0, true);
    round_tree(cr, cx + 30, cy - 28, 7, rgb(0x5f9a48), rgb(0xc8e07a));
    round_tree(cr, cx + 44, cy - 24, 6, rgb(0x5f9a48), rgb(0xc8e07a));
    windmill(cv, cx + 76, cy - 8, 64);
    prop(cv, e, "map_house", cx - 42, cy + 6, 44);
    prop(cv, e, "map_cottage", cx - 82, cy + 26, 30);
    prop(cv, e, "map_sheep", cx - 16, cy + 46, 20);
    prop(cv, e, "map_sheaf", cx - 64, cy + 54, 24, -0.08);
    prop(cv, e, "map_sunflower", cx + 30, cy + 52, 24, -0.06);
    prop(cv, e, "map_sunflower", cx + 48, cy + 58, 27, 0.04);
    prop(cv, e, "map_sunflower", cx + 66, cy + 52, 22, 0.1);
}

// Grass and water are confined to the island through top, the same outline the island body was
// filled with. The jetty and props come afterwards without a clip, so boats and gulls may reach
// past the edge.
void harbour_town(const Canvas& cv, const EmojiBook& e, double cx, double cy, double rx, double ry, const PathFn& top) {
    cairo_t* cr = cv.cr();
    // Grass behind the beach, with a soft edge.
    {
        // The grass gets its own layer because the blur must soften the patch without touching the
        // sand already painted.
        Canvas l = cv.layer();
        closed_curve(l.cr(), blob(cx - 28, cy - 18, rx * 0.7, ry * 0.6, 0.08, 71));
        set_linear(l.cr(), 0, cy - ry, 0, cy + ry * 0.4, {{0, rgb(0xb8e080)}, {1, rgb(0x6cae58)}});
        cairo_fill(l.cr());
        speckle(l.cr(), cx - rx, cy - ry, rx * 1.4, ry * 1.2, 60, rgb(0x3e8a40), rgb(0xe0f8a0), 72);
        l.blur(0.6);
        cairo_save(cr);
        // Clipping happens when the layer is painted, after the blur, so the island's edge stays
        // crisp while the grass edge inside it is soft.
        top(cr);
        cairo_clip(cr);
        cv.paint(l);
        cairo_restore(cr);
    }
    // The harbour bay opens to the sea at the front of the island.
    auto bay = [&](cairo_t* c) { closed_curve(c, blob(cx + 26, cy + 42, rx * 0.62, ry * 0.56, 0.05, 73)); };
    // Two clips nest here: this save holds the island outline, and the inner one adds the bay for
    // the foam and ripples. Each needs its own restore, or the jetty and props would be cut off as
    // well.
    cairo_save(cr);
    top(cr);
    cairo_clip(cr);
    bay(cr);
    set_linear(cr, 0, cy + 10, 0, cy + ry + 20, {{0, rgb(0x8ff0e4)}, {0.4, rgb(0x3cc8c0)}, {1, rgb(0x1a8a8a)}});
    cairo_fill(cr);
    cairo_save(cr);
    bay(cr);
    cairo_clip(cr);
    // The bay is traced again because cairo_clip consumed the path. With that clip active only the
    // inner half of the 7 wide stroke shows, a band of pale shallows 3.5 wide.
    bay(cr);
    cairo_set_line_width(cr, 7);
    set_colour(cr, rgb(0xc8fff4, 0.55));
    cairo_stroke(cr);
    Rng rng(74);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 9; ++i) {
        double wx = cx - 10 + rng.range(0, 80), wy = cy + 30 + rng.range(0, 28), k = rng.range(4, 7);
        cairo_move_to(cr, wx - k, wy);
        // A shallow arc whose control points rise 0.45 * k, which lifts the curve itself by three
        // quarters of that: for k = 4 the crest is 1.35 high. All nine ripples collect in one path
        // and share the stroke below.
        cairo_curve_to(cr, wx - k * 0.4, wy - k * 0.45, wx + k * 0.4, wy - k * 0.45, wx + k, wy);
    }
    cairo_set_line_width(cr, 1.1);
    set_colour(cr, kWhite.alpha(0.7));
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_restore(cr);
    inner_shadow(cv, bay, 0, 2, 2.5, rgb(0x0a4a4a, 0.35));
    // A wooden jetty out into the bay.
    cairo_save(cr);
    cairo_translate(cr, cx - 18, cy + 16);
    // Positive angles turn clockwise here because y points down. The 46 long deck therefore runs
    // down and to the right, ending near cx + 21, cy + 40.
    cairo_rotate(cr, 0.55);
    rounded_rect(cr, 0, -4, 46, 8, 1.5);
    set_linear(cr, 0, -4, 0, 4, {{0, rgb(0xd8a868)}, {1, rgb(0x8a5a2a)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.7);
    set_colour(cr, rgb(0x4a2a12));
    cairo_stroke(cr);
    // Nine plank joints, from 5 to 45. Their stroke sets only a width and reuses the dark brown
    // left by the deck's outline.
    for (double k = 5; k < 46; k += 5) {
        cairo_move_to(cr, k, -4);
        cairo_line_to(cr, k, 4);
    }
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    // Posts hang from the front edge of the deck, y 4 to 7 in the rotated frame, so they tilt with
    // the jetty.
    for (double k : {12.0, 28.0, 44.0}) {
        cairo_rectangle(cr, k - 1.2, 4, 2.4, 3);
        set_colour(cr, rgb(0x5a3618));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    prop(cv, e, "tree", cx - 100, cy - 2, 26);
    prop(cv, e, "map_house", cx - 36, cy - 22, 36);
    prop(cv, e, "map_cottage", cx - 2, cy - 16, 28, 0, true);
    prop(cv, e, "map_cottage", cx - 72, cy - 8, 32);
    prop(cv, e, "map_shell", cx - 62, cy + 40, 13, 0.2);
    prop(cv, e, "map_crab", cx - 40, cy + 50, 14);
    lighthouse(cv, cx + 86, cy + 2, 84);
    // The rocks come after the lighthouse, one to each side of its base point, so they lie in
    // front wherever they overlap it.
    prop(cv, e, "map_rock", cx + 74, cy + 8, 18, -0.1);
    prop(cv, e, "map_rock", cx + 98, cy + 10, 15, 0.1, true);
    prop(cv, e, "map_sailboat", cx + 42, cy + 54, 38);
    prop(cv, e, "map_sailboat", cx, cy + 60, 26, 0, true);
    gull(cr, cx + 12, cy - ry - 8, 7, 0.1);
    gull(cr, cx + 34, cy - ry + 2, 5.5, -0.15);
    gull(cr, cx - 70, cy - ry - 2, 5, 0.05);
}

// Builds up from the back: a violet glow clipped to the island, pines, crystals, mist, then
// mushrooms and fireflies. The mist veils what was drawn before it, and the mushrooms stay clear
// of it because they come later.
void misty_forest(const Canvas& cv, const EmojiBook& e, double cx, double cy, double rx, double ry, const PathFn& top) {
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    top(cr);
    cairo_clip(cr);
    set_radial(cr, cx - 6, cy + 14, 0, rx * 0.7, {{0, rgb(0xc8b0ff, 0.3)}, {1, rgb(0xc8b0ff, 0)}});
    cairo_paint(cr);
    cairo_restore(cr);
    Rng rng(92);
    // Rows of dark pines along the back, lit faintly from the left.
    const Rgba pine[] = {rgb(0x2b2560), rgb(0x342c72), rgb(0x3e3482)};
    const Rgba lit[] = {rgb(0x6a5cb4), rgb(0x8070cc), rgb(0x9a88e0)};
    // Row 0 is the furthest back. Each later row starts 9 further right, stands 13 lower, is 5
    // shorter and uses a lighter pair of colours.
    for (int row = 0; row < 3; ++row) {
        for (double x = cx - rx + 12 + row * 9; x < cx + rx - 10; x += rng.range(17, 24)) {
            // Leaves a gap of 40 either side of the centre in the front row, where the large
            // crystal cluster will stand. The loop step still runs after continue, so x keeps
            // advancing.
            if (row == 2 && std::abs(x - cx) < 40) continue;
            // Follows the curve of the back edge so the rows bend with the island. In row 1 at x =
            // cx the base is cy - ry + 27, give or take the jitter of -2 to 3.
            double base = back_edge(x, cx, cy, rx, ry) + 14 + row * 13 + rng.range(-2, 3);
            double h = rng.range(30, 50) - row * 5;
            conifer(cr, x, base, h, pine[row], lit[row]);
        }
    }
    crystal_cluster(cv, cx - 2, cy + 30, 72);
    crystal_cluster(cv, cx + 70, cy + 34, 30);
    crystal_cluster(cv, cx - 78, cy + 30, 24);
    // Mist drifting between the trees.
    {
        Canvas l = cv.layer();
        cairo_t* lc = l.cr();
        // Only the first entry names its type; the loop deduces the element type from it and the
        // other brace lists convert to it. The four numbers go to ellipse in order.
        for (auto m :
             {std::array<double, 4>{cx - 50, cy + 6, 70, 9}, {cx + 50, cy + 12, 60, 8}, {cx, cy + 46, 110, 9}}) {
            ellipse(lc, m[0], m[1], m[2], m[3]);
            set_colour(lc, rgb(0xf0e8ff, 0.34));
            cairo_fill(lc);
        }
        l.blur(5);
        cv.paint(l);
    }
    prop(cv, e, "mushroom", cx - 52, cy + 56, 26, -0.08);
    prop(cv, e, "mushroom", cx - 34, cy + 60, 17, 0.12, true);
    prop(cv, e, "mushroom", cx + 44, cy + 58, 21, 0.06);
    fireflies(cv, cx - rx * 0.9, cy - ry * 0.8, rx * 1.8, ry * 1.6, 16, rgb(0xd8ff9a, 0.85), 93);
}

// Paints strictly from the bottom up: halo, body with its drop shadow, light on the top, the
// theme's scene, then the ribbon. An unknown theme throws in look_of before the canvas is created.
Art map_island(const Job& job) {
    const Recipe& s = job.recipe;
    const std::string theme = s.str("theme");
    const IslandLook look = look_of(theme);
    Canvas cv(s.w, s.h, 18);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h;
    // All sizes are shares of the picture. The front foot of the cliff lies at 0.44 + 0.3 + 0.085
    // = 0.825 of the height, before the outline's wobble: 165 for a height of 200, with the ribbon
    // then centred at 181.
    const double cx = w / 2, cy = h * 0.44, rx = w * 0.44, ry = h * 0.3, depth = h * 0.085;
    // Computed once and shared by the halo, cliff, strata, clip and rim, so they all follow the
    // same coast.
    const Points outline = blob(cx, cy, rx, ry, 0.11, look.seed, 22);
    auto top = [&](cairo_t* c) { closed_curve(c, outline); };
    // Extrudes the island by stacking copies of the outline every 1.5 units down to depth: 12
    // copies for a depth of 17. They all wind the same way, so cairo's default winding rule fills
    // their union without holes. An even-odd rule would leave stripes.
    auto solid = [&](cairo_t* c) {
        for (double k = 0; k <= depth; k += 1.5) {
            cairo_save(c);
            cairo_translate(c, 0, k);
            closed_curve(c, outline);
            cairo_restore(c);
        }
    };
    // A halo of the world's colour on the paper, like shallows around an island.
    {
        Canvas l = cv.layer();
        cairo_save(l.cr());
        // Read from the last transform to the first: move the centre to the origin, enlarge, then
        // place it depth lower. Without the final translate the scaling would also push the
        // outline away from the island.
        cairo_translate(l.cr(), cx, cy + depth);
        cairo_scale(l.cr(), 1.1, 1.22);
        cairo_translate(l.cr(), -cx, -cy);
        closed_curve(l.cr(), outline);
        cairo_restore(l.cr());
        set_colour(l.cr(), look.halo.alpha(0.45));
        cairo_fill(l.cr());
        l.blur(7);
        cv.paint(l);
    }
    // The body draws through the context it is handed, never through cr, so with_shadow can choose
    // the target.
    with_shadow(
        cv,
        [&](cairo_t* c) {
            solid(c);
            set_linear(
                c, 0, cy, 0, cy + ry + depth,
                {{0, look.cliff_light}, {0.6, look.cliff_light.mix(look.cliff_dark, 0.5)}, {1, look.cliff_dark}});
            cairo_fill(c);
            // Strata in the cliff.
            for (double k : {0.42, 0.72}) {
                cairo_save(c);
                cairo_translate(c, 0, depth * k);
                closed_curve(c, outline);
                cairo_restore(c);
                cairo_set_line_width(c, 0.9);
                set_colour(c, look.cliff_dark.alpha(0.35));
                cairo_stroke(c);
            }
            top(c);
            set_linear(c, cx - rx * 0.6, cy - ry, cx + rx * 0.5, cy + ry, {{0, look.top_light}, {1, look.top_dark}});
            cairo_fill(c);
        },
        3, 8, 8, kShadow.alpha(0.45));
    // Sunlight on the upper-left of the top.
    cairo_save(cr);
    // This clip holds both the sunlight and the tufts, since speckle scatters over a full
    // rectangle and would otherwise spill past the coast.
    top(cr);
    cairo_clip(cr);
    set_radial(cr, cx - rx * 0.5, cy - ry * 0.8, 0, rx * 1.1, {{0, kWhite.alpha(0.3)}, {1, kWhite.alpha(0)}});
    cairo_paint(cr);
    if (theme == "meadow") speckle(cr, cx - rx, cy - ry, rx * 2, ry * 2, 110, rgb(0x8a7a20), rgb(0xfff4b0), 5);
    // Starts just above the middle rather than at the back edge, leaving the back to the rows of
    // pines.
    if (theme == "forest") speckle(cr, cx - rx, cy - ry * 0.2, rx * 2, ry * 1.3, 60, rgb(0x2a1a5a), rgb(0xc0a8ff), 91);
    cairo_restore(cr);
    // A rim light along the lit edge of the top, under whatever stands on it.
    cairo_save(cr);
    top(cr);
    cairo_set_line_width(cr, 1.6);
    // The gradient fades to nothing past the middle, so although the whole outline is stroked, the
    // rim shows only towards the upper left.
    set_linear(cr, cx - rx, cy - ry, cx + rx * 0.3, cy + ry * 0.2, {{0, kWhite.alpha(0.85)}, {1, kWhite.alpha(0)}});
    cairo_stroke(cr);
    cairo_restore(cr);
    if (theme == "meadow")
        meadow_village(cv, job.emoji, cx, cy, ry);
    else if (theme == "harbour")
        harbour_town(cv, job.emoji, cx, cy, rx, ry, top);
    else
        misty_forest(cv, job.emoji, cx, cy, rx, ry, top);
    ribbon_label(cv, cx, h - 19, 140, 36, s.str("text"), look.ribbon);
    return cv.finish(s.origin);
}

// A keyhole in a gold setting, centred on x, y.
void keyhole(cairo_t* cr, double x, double y, double r) {
    // cairo_arc draws a line from any current point, so the path must be empty on entry. The
    // plate's gold_fill ends in a stroke, which ensures that, and each fill here clears it for the
    // next shape. This first disc sits 0.12 * r lower and shows as a dark lip under the gold.
    cairo_arc(cr, x, y + r * 0.12, r, 0, 2 * kPi);
    set_colour(cr, rgb(0x5a3410));
    cairo_fill(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    set_radial2(cr, x - r * 0.4, y - r * 0.45, 0, x, y, r,
                {{0, rgb(0xfff6c8)}, {0.45, rgb(0xffcc48)}, {1, rgb(0xc07818)}});
    cairo_fill(cr);
    cairo_arc(cr, x, y, r * 0.72, 0, 2 * kPi);
    // Runs dark to light downwards, the reverse of the usual light from above, so the ring looks
    // cut into the gold.
    set_linear(cr, 0, y - r, 0, y + r, {{0, rgb(0xb06a14)}, {1, rgb(0xffe08a)}});
    cairo_set_line_width(cr, r * 0.12);
    cairo_stroke(cr);
    cairo_arc(cr, x, y - r * 0.18, r * 0.26, 0, 2 * kPi);
    cairo_move_to(cr, x - r * 0.14, y - r * 0.1);
    cairo_line_to(cr, x - r * 0.24, y + r * 0.48);
    cairo_line_to(cr, x + r * 0.24, y + r * 0.48);
    cairo_line_to(cr, x + r * 0.14, y - r * 0.1);
    cairo_close_path(cr);
    set_colour(cr, rgb(0x2a1208));
    cairo_fill(cr);
}

// Paints the light behind the gate first, then the ground shadow, then the whole structure in a
// single with_shadow call so that it casts one joint shadow. Sparkles and ribbon follow on top.
// Inside the structure the order matters too: the pillars hide the feet of the arch, and the lock
// plate lies across the doors.
Art final_gate(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 18);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h, cx = w / 2;
    const Rgba gold_hi = rgb(0xfff4c0), gold = rgb(0xffc83d), gold_lo = rgb(0xb86e14), gold_ink = rgb(0x6a3a0c);
    const double pw = w * 0.15, px = w * 0.05, ptop = h * 0.38, pbot = h * 0.77;
    // The radius comes from the width, the centre height from h, so a wider picture raises the
    // crown. For 200 by 300, outer_r is 84, arch_r 73 and the crown at y 36, with the star's disc
    // reaching up to 22. The band's outer edge lands a fifth of a pillar's width inside the
    // pillar.
    const double spring = h * 0.4, outer_r = cx - px - pw * 0.2, band = 11, arch_r = outer_r - band;
    // Light from beyond the gate: a warm glow and soft rays, all inside the picture.
    {
        Canvas l = cv.layer();
        cairo_t* lc = l.cr();
        for (int i = 0; i < 16; ++i) {
            // Negative angles point up. The 16 rays run from -1.0625 pi to 0.0625 pi, so the
            // outermost pair dips just below the horizontal. Odd rays are narrower and shorter;
            // half is half the ray's opening angle.
            double a = -kPi * 1.1 + kPi * 1.2 * (i + 0.5) / 16, half = i % 2 ? 0.05 : 0.08;
            double len = w * (i % 2 ? 0.52 : 0.62);
            cairo_move_to(lc, cx, spring);
            cairo_line_to(lc, cx + std::cos(a - half) * len, spring + std::sin(a - half) * len);
            cairo_line_to(lc, cx + std::cos(a + half) * len, spring + std::sin(a + half) * len);
            cairo_close_path(lc);
        }
        // Reaches full transparency at w * 0.62, the length of the longer rays, so their tips fade
        // out rather than end in a hard edge.
        set_radial(lc, cx, spring, 0, w * 0.62,
                   {{0, rgb(0xfff0a0, 0.9)}, {0.5, rgb(0xffc850, 0.45)}, {1, rgb(0xffc850, 0)}});
        cairo_fill(lc);
        l.blur(2.5);
        // This glow goes straight onto the canvas before the layer is painted, which puts the
        // blurred rays on top of it.
        set_radial(cr, cx, spring, 0, w * 0.6,
                   {{0, rgb(0xffe27a, 0.9)}, {0.45, rgb(0xffc040, 0.4)}, {1, rgb(0xffb030, 0)}});
        cairo_arc(cr, cx, spring, w * 0.6, 0, 2 * kPi);
        cairo_fill(cr);
        cv.paint(l);
    }
    contact_shadow(cv, cx, pbot + h * 0.1, w * 0.52, h * 0.05, 0.5);
    // With y pointing down, the arc from pi to 2 pi passes over the top and joins both jambs. It
    // is called once to fill and again to clip, since each use consumes the path.
    auto door_shape = [&](cairo_t* c) {
        cairo_move_to(c, cx - arch_r, pbot);
        cairo_line_to(c, cx - arch_r, spring);
        cairo_arc(c, cx, spring, arch_r, kPi, 2 * kPi);
        cairo_line_to(c, cx + arch_r, pbot);
        cairo_close_path(c);
    };
    // Needs the shape as the current path, with y0 and y1 as its top and bottom so the highlight
    // fits it. It leaves an empty path, a 0.9 line width and the ink colour behind, so later
    // strokes set their own.
    auto gold_fill = [&](cairo_t* c, double y0, double y1) {
        set_linear(c, 0, y0, 0, y1, {{0, gold_hi}, {0.45, gold}, {1, gold_lo}});
        cairo_fill_preserve(c);
        cairo_set_line_width(c, 0.9);
        set_colour(c, gold_ink);
        cairo_stroke(c);
    };
    with_shadow(
        cv,
        [&](cairo_t* c) {
            cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
            // Two steps of pale stone.
            for (int i = 0; i < 2; ++i) {
                // Step 0 is the lower, wider one and step 1 rests on it with its top at pbot. For
                // 200 by 200, they cover y 165 to 176 at a width of 192, and 154 to 165 at 164.
                double sx = w * (0.02 + 0.07 * i), sh = h * 0.055, sy = pbot + sh * (1 - i), sw = w - 2 * sx;
                rounded_rect(c, sx, sy, sw, sh, 3);
                set_linear(c, 0, sy, 0, sy + sh, {{0, rgb(0xfaf0dc)}, {1, rgb(0xc8ac84)}});
                cairo_fill_preserve(c);
                cairo_set_line_width(c, 0.9);
                set_colour(c, rgb(0x6a4a2a, 0.7));
                cairo_stroke(c);
            }
            // The doors: deep teal leaves with light leaking through the seam.
            door_shape(c);
            set_linear(c, 0, spring - arch_r, 0, pbot, {{0, rgb(0x2f9a96)}, {0.6, rgb(0x17605e)}, {1, rgb(0x0e3e48)}});
            cairo_fill(c);
            cairo_save(c);
            door_shape(c);
            cairo_clip(c);
            for (int side : {-1, 1}) {
                cairo_save(c);
                cairo_translate(c, cx, 0);
                // Side -1 mirrors the drawing about the seam, so one set of coordinates serves
                // both leaves, with x measured outwards from the centre.
                cairo_scale(c, side, 1);
                // A panel following the arch, filled with a gold lattice.
                auto panel = [&] {
                    cairo_move_to(c, 5, pbot - 7);
                    cairo_line_to(c, 5, spring - arch_r + 14);
                    // Centred 5 off the seam with radius arch_r - 14, the arc ends at x = arch_r -
                    // 9, exactly where the next line starts down the outer side.
                    cairo_arc(c, 5, spring, arch_r - 14, -kPi / 2, 0);
                    cairo_line_to(c, arch_r - 9, pbot - 7);
                    cairo_close_path(c);
                };
                cairo_save(c);
                panel();
                cairo_clip(c);
                const double step = 10;
                // Each step adds one diagonal in either direction, 10 apart. They reach 140 below
                // the top of the arch whatever the door's height, and the panel clip trims them.
                for (double d = -140; d < 120; d += step) {
                    cairo_move_to(c, d, spring - arch_r);
                    cairo_line_to(c, d + 140, spring - arch_r + 140);
                    cairo_move_to(c, d + 140, spring - arch_r);
                    cairo_line_to(c, d, spring - arch_r + 140);
                }
                cairo_set_line_width(c, 1.1);
                set_colour(c, gold.alpha(0.55));
                cairo_stroke(c);
                cairo_restore(c);
                panel();
                cairo_set_line_width(c, 1.7);
                set_colour(c, gold.alpha(0.95));
                cairo_stroke(c);
                cairo_restore(c);
            }
            cairo_move_to(c, cx, spring - arch_r);
            cairo_line_to(c, cx, pbot);
            cairo_set_line_width(c, 3);
            set_colour(c, rgb(0xfff6c8, 0.95));
            cairo_stroke(c);
            cairo_restore(c);
            // The arch band, with carved rays and pearls.
            cairo_new_path(c);
            cairo_arc(c, cx, spring, outer_r, kPi, 2 * kPi);
            // Returns along the inner edge in the opposite direction, so the two arcs form one
            // closed band rather than two overlapping half discs.
            cairo_arc_negative(c, cx, spring, arch_r, 2 * kPi, kPi);
            cairo_close_path(c);
            gold_fill(c, spring - outer_r, spring);
            // Seventeen rays at 10 degree spacing, leaving out both ends. With a band of 11 each
            // is 4 long, which keeps it clear of the pearls near the outer rim.
            for (int i = 1; i < 18; ++i) {
                double a = kPi + kPi * i / 18;
                cairo_move_to(c, cx + std::cos(a) * (arch_r + 2), spring + std::sin(a) * (arch_r + 2));
                cairo_line_to(c, cx + std::cos(a) * (outer_r - 5), spring + std::sin(a) * (outer_r - 5));
            }
            cairo_set_line_width(c, 0.8);
            set_colour(c, gold_lo.alpha(0.7));
            cairo_stroke(c);
            for (int i = 0; i <= 12; ++i) {
                double a = kPi + kPi * i / 12, rr = outer_r - 2.6;
                cairo_arc(c, cx + std::cos(a) * rr, spring + std::sin(a) * rr, 1.6, 0, 2 * kPi);
                set_colour(c, rgb(0xfffbe6));
                cairo_fill(c);
            }
            // Pillars of pale stone with gold capitals, a gem and a glowing orb.
            for (int side : {-1, 1}) {
                double x = side < 0 ? px : w - px - pw;
                rounded_rect(c, x, ptop, pw, pbot - ptop, 2);
                set_linear(c, x, 0, x + pw, 0, {{0, rgb(0xfffaf0)}, {0.5, rgb(0xeedcbc)}, {1, rgb(0xb89868)}});
                cairo_fill_preserve(c);
                cairo_set_line_width(c, 0.9);
                set_colour(c, rgb(0x5a3a1a, 0.75));
                cairo_stroke(c);
                for (double k : {0.3, 0.7}) {
                    cairo_move_to(c, x + pw * (0.3 + (k - 0.3) * 1.0), ptop + 10);
                    cairo_line_to(c, x + pw * (0.3 + (k - 0.3) * 1.0), pbot - 8);
                }
                cairo_set_line_width(c, 0.8);
                set_colour(c, rgb(0x8a6a44, 0.45));
                cairo_stroke(c);
                // Each gold band is 9 high and straddles an end of the pillar: from 5 above the
                // top to 4 below it, and from 7 above the foot to 2 below.
                for (double y : {ptop - 5, pbot - 7}) {
                    rounded_rect(c, x - 3, y, pw + 6, 9, 2);
                    gold_fill(c, y, y + 9);
                }
                const double gy = ptop + (pbot - ptop) * 0.62, gx = x + pw / 2;
                cairo_move_to(c, gx, gy - 7);
                cairo_line_to(c, gx + 5, gy);
                cairo_line_to(c, gx, gy + 7);
                cairo_line_to(c, gx - 5, gy);
                cairo_close_path(c);
                set_linear(c, gx - 5, gy - 7, gx + 5, gy + 7,
                           {{0, rgb(0xff9aa0)}, {0.5, rgb(0xd8283a)}, {1, rgb(0x7a0e1e)}});
                cairo_fill_preserve(c);
                cairo_set_line_width(c, 1.1);
                set_colour(c, gold_lo);
                cairo_stroke(c);
                // The ornament starts level with the top of the capital and narrows to a point 12
                // above it.
                cairo_move_to(c, gx - 5, ptop - 5);
                cairo_curve_to(c, gx - 4, ptop - 11, gx - 1, ptop - 13, gx, ptop - 17);
                cairo_curve_to(c, gx + 1, ptop - 13, gx + 4, ptop - 11, gx + 5, ptop - 5);
                cairo_close_path(c);
                gold_fill(c, ptop - 17, ptop - 5);
            }
            // The plate of three keyholes across the doors.
            const double ky = spring + (pbot - spring) * 0.42;
            rounded_rect(c, cx - arch_r + 3, ky - 14, 2 * arch_r - 6, 28, 12);
            gold_fill(c, ky - 14, ky + 14);
            for (int i = -1; i <= 1; ++i) keyhole(c, cx + i * arch_r * 0.6, ky, 10);
            // The crowning star over the arch, between two gold curls.
            const double sy = spring - outer_r - 2;
            for (int side : {-1, 1}) {
                // side multiplies only the x offsets, which mirrors the curl. It begins about 11.7
                // from the star's centre, so the disc of radius 12 drawn next covers its inner
                // end.
                cairo_move_to(c, cx + side * 10, sy + 6);
                cairo_curve_to(c, cx + side * 20, sy - 6, cx + side * 34, sy - 2, cx + side * 32, sy + 8);
                cairo_curve_to(c, cx + side * 30, sy + 13, cx + side * 24, sy + 10, cx + side * 26, sy + 6);
            }
            cairo_set_line_width(c, 2.6);
            set_colour(c, gold_lo);
            cairo_stroke(c);
            cairo_arc(c, cx, sy, 12, 0, 2 * kPi);
            gold_fill(c, sy - 12, sy + 12);
            shiny_star(c, cx, sy, 9);
        },
        2.5, 5, 5, kShadow.alpha(0.5));
    // These go directly onto the canvas after with_shadow has returned, so they are not part of
    // the gate's shadow.
    sparkle(cr, w * 0.13, h * 0.1, 8, rgb(0xfff6d0), 0.2);
    sparkle(cr, w * 0.9, h * 0.14, 10, rgb(0xfff6d0));
    sparkle(cr, w * 0.97, h * 0.56, 6, rgb(0xffe9a0), 0.3);
    sparkle(cr, w * 0.02, h * 0.5, 6, rgb(0xffe9a0));
    ribbon_label(cv, cx, h - 15, 156, 34, s.str("text"), {rgb(0xf27a62), rgb(0xcc3a3a), rgb(0x861a26), rgb(0xffe2a0)});
    return cv.finish(s.origin);
}

}  // namespace

// The painters above have internal linkage, so this table is how the rest of the program reaches
// them. The string keys must stay as they are for recipes that use them, and two further groups
// add their own entries to the same table.
void add_map_painters(PainterTable& t) {
    t["map_island"] = map_island;
    t["final_gate"] = final_gate;
    add_map_button_painters(t);
    add_map_path_painters(t);
}

}  // namespace baker
