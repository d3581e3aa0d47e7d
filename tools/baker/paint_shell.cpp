// The loader, the studio's marks and the title screen.
#include <cmath>

#include "landscape.h"
#include "painters.h"
#include "style.h"
#include "text.h"

namespace baker {

namespace {

const Rgba kWhite{1, 1, 1, 1};

// Painted strictly from back to front: sky, stars, glows, lattice, light spots, hills, fireflies,
// vignette. Moving a step changes what covers what.
Art loader_backdrop(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h;
    cairo_rectangle(cr, 0, 0, w, h);
    set_linear(cr, 0, 0, 0, h, {{0, rgb(0x1c1238)}, {0.4, rgb(0x3c1c52)}, {0.72, rgb(0x7a2e5a)}, {1, rgb(0xc0504a)}});
    cairo_fill(cr);
    starfield(cr, 0, 0, w, h * 0.55, 140, 13, h * 0.5);
    // Warm light rising from below the logo.
    set_radial2(cr, w / 2, h * 0.95, 0, w / 2, h * 0.7, w * 0.65,
                {{0, rgb(0xffa24a, 0.55)}, {0.4, rgb(0xe0603a, 0.25)}, {1, rgb(0xe0603a, 0)}});
    // Painting the whole canvas leaves no visible rim, because the gradient's last stop has alpha
    // 0 and carries on outside its radius.
    cairo_paint(cr);
    set_radial(cr, w / 2, h * 0.45, 0, w * 0.42, {{0, rgb(0xffd9a0, 0.16)}, {1, rgb(0xffd9a0, 0)}});
    cairo_paint(cr);
    // A faint lattice of little stars, fading away from the middle.
    {
        // The stars are drawn on a layer of their own so that the whole lattice can be faded by
        // one mask when it is laid over the sky.
        Canvas pat = cv.layer();
        cairo_t* pc = pat.cr();
        // Every second row is shifted by half a step: y 18 gives row 0, starting at x 0, and y 54
        // gives row 1, starting at 18. Running to w + 20 lets stars be cut by the right edge
        // instead of stopping short of it.
        for (double y = 18; y < h; y += 36)
            for (double x = (int(y / 36) % 2 ? 18 : 0); x < w + 20; x += 36) {
                star_path(pc, x, y, 4, 4.2, 1.2, 0, 0.1);
                // Drops the current point so that no line joins one star to the next; all of them
                // are filled as a single path.
                cairo_new_sub_path(pc);
            }
        set_colour(pc, rgb(0xffd890, 0.5));
        cairo_fill(pc);
        // Stronger towards the edges, so the middle stays calm for the logo.
        const double k = cv.scale();
        cairo_pattern_t* mask =
            cairo_pattern_create_radial(w / 2 * k, h / 2 * k, 0, w / 2 * k, h / 2 * k, w * 0.62 * k);
        // Only the alpha of a mask counts, so the stops are plain black. Multiplied by the stars'
        // own 0.5, the lattice has about 0.015 at the centre and 0.1 from 0.62 of the width
        // outwards, where the last stop carries on.
        cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, 0.03);
        cairo_pattern_add_color_stop_rgba(mask, 0.5, 0, 0, 0, 0.08);
        cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, 0.2);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, pat.surface(), 0, 0);
        cairo_mask(cr, mask);
        cairo_restore(cr);
        cairo_pattern_destroy(mask);
    }
    bokeh(cv, 0, h * 0.1, w, h * 0.8, 34,
          {rgb(0xffc46a, 0.4), rgb(0xff8a5a, 0.32), rgb(0x7fd8c8, 0.24), rgb(0xb89cff, 0.3)}, 8, 30, 11, 2.5);
    // Dusk hills along the bottom, their crests lit by the last light.
    Ridge far{h * 0.8, 12, 320, 14, w * 0.2, 26, 60};
    // A hill is filled down to h, so each nearer one covers the foot of the one behind it. The
    // castle has to come between the two hills.
    hill_layer(cv, far, h, rgb(0x5a2a58), rgb(0x3a1a40), rgb(0xffa070, 0.6), 3);
    // Asks the ridge for its height at the castle's own x, so the two w * 0.2 must change
    // together. The extra 3 sinks the foot into the hill and hides any gap on the slope.
    castle_silhouette(cr, w * 0.2, far.y(w * 0.2) + 3, 46, rgb(0x4a2250), rgb(0xffd080, 0.9));
    Ridge near{h * 0.9, 14, 260, 15};
    hill_layer(cv, near, h, rgb(0x34163a), rgb(0x1e0c24), rgb(0xff9a6a, 0.55), 3);
    fireflies(cv, 0, h * 0.55, w, h * 0.4, 26, rgb(0xffd890, 0.8), 16);
    // Last, so that the darkening of the edges also falls on the hills and the fireflies.
    vignette(cv, 0.5, rgb(0x0c0610));
    return cv.finish(s.origin);
}

// Title text: outlined, gold-filled, with a shine; `size` is the font size.
void gold_text(const Canvas& cv, const char* font, double size, const std::string& text, double cx, double baseline,
               double outline, const Rgba& dark, double tracking = 0) {
    cairo_t* cr = cv.cr();
    // The box is measured with the same tracking as the path below, as the gradients and the shine
    // are placed from it. Its top and bottom are offsets from the baseline.
    TextBox box = text_box(cr, font, size, text, tracking);
    // Rebuilds the letters for each step, because cairo's stroke and fill use up the current path.
    // The 0.5 centres the text on cx.
    auto path = [&](cairo_t* c) {
        cairo_new_path(c);
        text_path(c, font, size, text, cx, baseline, 0.5, tracking);
    };
    with_shadow(
        cv,
        [&](cairo_t* c) {
            cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
            path(c);
            // A stroke lies half inside the letter's edge, so the width is doubled to show
            // `outline` units outside it. With outline 5 the dark stroke reaches 5 out, and the
            // golden one after it, 4.5 wide, reaches 2.25 and leaves a dark border. The fill comes
            // last and covers the inner halves.
            cairo_set_line_width(c, outline * 2);
            set_colour(c, dark);
            cairo_stroke(c);
            path(c);
            cairo_set_line_width(c, outline * 0.9);
            set_linear(c, 0, baseline + box.top, 0, baseline + box.bottom, {{0, rgb(0xffe9a0)}, {1, rgb(0xb86a18)}});
            cairo_stroke(c);
            path(c);
            set_linear(c, 0, baseline + box.top, 0, baseline + box.bottom,
                       {{0, rgb(0xfffbe0)}, {0.3, rgb(0xffe27a)}, {0.62, rgb(0xf6b334)}, {1, rgb(0xd47a1c)}});
            cairo_fill(c);
            // Shine on the upper part of the letters.
            cairo_save(c);
            path(c);
            cairo_clip(c);
            // The shine ends 45% of the way down the box: with top -40 and bottom 10 that is 17.5
            // above the baseline. The curve below bends around this height, so the lower edge is a
            // wave rather than a straight cut.
            const double mid = baseline + box.top + (box.bottom - box.top) * 0.45;
            cairo_move_to(c, cx - box.width, baseline + box.top - 10);
            cairo_line_to(c, cx + box.width, baseline + box.top - 10);
            cairo_line_to(c, cx + box.width, mid - 4);
            cairo_curve_to(c, cx + box.width * 0.3, mid + 3, cx - box.width * 0.3, mid - 8, cx - box.width, mid);
            cairo_close_path(c);
            set_linear(c, 0, baseline + box.top, 0, mid, {{0, kWhite.alpha(0.55)}, {1, kWhite.alpha(0.12)}});
            cairo_fill(c);
            cairo_restore(c);
        },
        0, size * 0.05, size * 0.04, rgb(0x2a1206, 0.55));
}

Art studio_logo(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 16);
    const double w = s.w, h = s.h;
    // The mark takes the left part of the picture, about 0.9 of the height wide; the words are
    // centred in what remains to its right.
    fern_lantern_mark(cv, h * 0.42, h * 0.5, h * 0.9);
    const std::string name = s.str("text"), sub = s.str("subtext");
    cairo_t* cr = cv.cr();
    double size = h * 0.48;
    const double text_left = h * 0.9, room = w - text_left - 4;
    TextBox box = text_box(cr, kTitleFont, size, name);
    // Only ever shrinks: a name 400 wide in a room of 300 gets 0.75 of the size, while a short
    // name keeps the full one.
    if (box.width > room) size *= room / box.width;
    // Measured again after the shrinking, because the rules beside the small word end at the
    // name's edges.
    box = text_box(cr, kTitleFont, size, name);
    const double cx = text_left + room / 2;
    gold_text(cv, kTitleFont, size, name, cx, h * 0.6, size * 0.07, rgb(0x3a1a0c));
    // The small word under the name, spaced out.
    const double sub_size = h * 0.16;
    with_shadow(
        cv,
        [&](cairo_t* c) {
            // The tracking of 0.55 of the size must match the one used to measure this word for
            // the rules, or they would run into its letters or start too far off.
            text_path(c, kUiFont, sub_size, sub, cx, h * 0.84, 0.5, sub_size * 0.55);
            set_colour(c, rgb(0x8fe6d6));
            cairo_fill(c);
        },
        0, 1, 1, rgb(0x0a0a14, 0.7));
    // Thin rules either side of the small word.
    TextBox sb = text_box(cr, kUiFont, sub_size, sub, sub_size * 0.55);
    // Each rule runs from 8 units outside the small word to 4 units inside the end of the name.
    // With widths of 100 and 240 that is from 58 to 116 on either side of cx. Both go into one
    // path and are stroked together.
    for (int side : {-1, 1}) {
        double x0 = cx + side * (sb.width / 2 + 8), x1 = cx + side * (box.width / 2 - 4);
        // Raised from the baseline by 0.35 of the size, so that the rule runs beside the letters
        // and not under them.
        cairo_move_to(cr, x0, h * 0.84 - sub_size * 0.35);
        cairo_line_to(cr, x1, h * 0.84 - sub_size * 0.35);
    }
    cairo_set_line_width(cr, 1.2);
    set_colour(cr, rgb(0x8fe6d6, 0.6));
    cairo_stroke(cr);
    return cv.finish(s.origin);
}

Art studio_badge(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 8);
    const double w = s.w, h = s.h;
    with_shadow(
        cv,
        [&](cairo_t* cr) {
            // Nested pills build the badge from the outside in: an amber body, then a cream face
            // inset by 3 that leaves the amber as a rim.
            pill(cr, 0, 0, w, h);
            set_linear(cr, 0, 0, 0, h, {{0, p("honey_light")}, {1, p("amber")}});
            cairo_fill(cr);
            pill(cr, 3, 3, w - 6, h - 6);
            set_linear(cr, 0, 3, 0, h - 3, {{0, p("cream")}, {1, p("parchment")}});
            cairo_fill(cr);
            // The inset of 0.6 is just over half the 1.1 line width, so the outline stays within
            // the badge's w by h.
            pill(cr, 0.6, 0.6, w - 1.2, h - 1.2);
            cairo_set_line_width(cr, 1.1);
            set_colour(cr, p("brown"));
            cairo_stroke(cr);
            // A gloss over the upper half only. For h 40 it runs from 4 to 20 and fades to nothing
            // at its lower end, so no edge shows across the face.
            pill(cr, 4.2, 4, w - 8.4, (h - 8) * 0.5);
            set_linear(cr, 0, 4, 0, 4 + (h - 8) * 0.5, {{0, kWhite.alpha(0.6)}, {1, kWhite.alpha(0)}});
            cairo_fill(cr);
        },
        0, 2.5, 2.5, rgb(0x3a1c08, 0.45));
    fern_lantern_mark(cv, h * 0.5, h * 0.5, h * 0.72);
    cairo_t* cr = cv.cr();
    const std::string name = s.str("text");
    double size = h * 0.44;
    // Leaves 0.3 of the height free at the rounded right end. For 200 by 40 the text starts at
    // 34.4 and has 153.6 of room.
    const double left = h * 0.86, room = w - left - h * 0.3;
    TextBox box = text_box(cr, kTitleFont, size, name);
    // No second measuring is needed here: the text is centred, and the box is not used again.
    if (box.width > room) size *= room / box.width;
    text_path(cr, kTitleFont, size, name, left + room / 2, h * 0.64, 0.5);
    set_colour(cr, p("ink"));
    cairo_fill(cr);
    return cv.finish(s.origin);
}

Art title_logo(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 20);
    const double w = s.w, h = s.h;
    cairo_t* cr = cv.cr();
    const std::string word = s.str("text"), tagline = s.str("tagline");
    double size = h * 0.78;
    TextBox box = text_box(cr, kTitleFont, size, word);
    // Caps the word at 90% of the width by shrinking the font. It is then measured again because
    // the sparkles are placed from the box.
    if (box.width > w * 0.9) size *= w * 0.9 / box.width;
    box = text_box(cr, kTitleFont, size, word);
    const double baseline = h * 0.66;
    // A warm halo so the word lifts off any backdrop.
    glow_of(
        cv,
        [&](cairo_t* c) {
            text_path(c, kTitleFont, size, word, w / 2, baseline);
            cairo_set_source_rgb(c, 0, 0, 0);
            cairo_fill(c);
        },
        14, rgb(0xfff0b0, 0.55));
    // Uses the same size, centre and baseline as the halo before it; if they differed, the glow
    // would slip out from behind the letters.
    gold_text(cv, kTitleFont, size, word, w / 2, baseline, size * 0.06, rgb(0x4a1f0c));
    // Sparkles on the first letter's top and at the word's end.
    const double left = w / 2 - box.width / 2, top = baseline + box.top;
    // Sparkle positions are shares of the measured word, so they follow a changed text or size.
    // With w 600 and a word 400 wide, the first sits at 124 and the second at 488.
    sparkle(cr, left + box.width * 0.06, top + 6, 20, rgb(0xfff6d0), 0.1);
    sparkle(cr, left + box.width * 0.97, top + (box.bottom - box.top) * 0.38, 12, rgb(0xfff6d0), 0.3);
    sparkle(cr, left + box.width * 0.9, top - 2, 7, rgb(0xffe9a0), 0);
    // The tagline on a slim dark band.
    const double tsize = h * 0.13, ty = h * 0.93;
    TextBox tb = text_box(cr, kUiFont, tsize, tagline, 1.2);
    with_shadow(
        cv,
        [&](cairo_t* c) {
            // The band is sized from the tagline: 18 units of padding at each side and 7 above and
            // below, hence the 36 and the 14. The thin golden line is the same pill drawn one unit
            // further in.
            pill(c, w / 2 - tb.width / 2 - 18, ty + tb.top - 7, tb.width + 36, tb.bottom - tb.top + 14);
            set_linear(c, 0, ty + tb.top - 7, 0, ty + tb.bottom + 7,
                       {{0, rgb(0x5a2a14, 0.82)}, {1, rgb(0x3a160a, 0.88)}});
            cairo_fill(c);
            pill(c, w / 2 - tb.width / 2 - 17, ty + tb.top - 6, tb.width + 34, tb.bottom - tb.top + 12);
            cairo_set_line_width(c, 1);
            set_colour(c, rgb(0xffd27a, 0.7));
            cairo_stroke(c);
            // Centred with the tracking of 1.2 that was used for measuring, so the text fills the
            // band evenly.
            text_path(c, kUiFont, tsize, tagline, w / 2, ty, 0.5, 1.2);
            set_linear(c, 0, ty + tb.top, 0, ty, {{0, rgb(0xfff8e0)}, {1, rgb(0xffd88a)}});
            cairo_fill(c);
        },
        0, 2, 2.5, rgb(0x1a0a04, 0.5));
    return cv.finish(s.origin);
}

Art title_backdrop(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h;
    // The glow, the rays and the disc all take their centre from here, so the sun is moved by
    // changing these two values only.
    const double sun_x = w * 0.5, sun_y = h * 0.58;
    cairo_rectangle(cr, 0, 0, w, h);
    set_linear(
        cr, 0, 0, 0, h * 0.62,
        {{0, rgb(0x4e64a8)}, {0.3, rgb(0x9b82b8)}, {0.58, rgb(0xefa79a)}, {0.82, rgb(0xffcf8e)}, {1, rgb(0xffe6a6)}});
    cairo_fill(cr);
    // The low sun and its wide glow.
    set_radial(
        cr, sun_x, sun_y, 0, w * 0.7,
        {{0, rgb(0xfff6d0, 0.95)}, {0.12, rgb(0xffe6a0, 0.7)}, {0.4, rgb(0xffb070, 0.25)}, {1, rgb(0xff9060, 0)}});
    cairo_paint(cr);
    sun_rays(cv, sun_x, sun_y, 14, w * 0.75, rgb(0xfff0c0, 0.16), 0.045, 21);
    cloud(cv, w * 0.16, h * 0.2, 220, 46, rgb(0xffe8d8, 0.92), rgb(0xd49ab2, 0.85), 31);
    cloud(cv, w * 0.86, h * 0.15, 200, 40, rgb(0xffe8d8, 0.88), rgb(0xc99ab8, 0.82), 32);
    cloud(cv, w * 0.7, h * 0.36, 130, 22, rgb(0xfff0d8, 0.75), rgb(0xe8a8a8, 0.7), 33);
    cloud(cv, w * 0.28, h * 0.4, 110, 18, rgb(0xfff0d8, 0.7), rgb(0xe8a8a8, 0.65), 34);
    // The sun's disc comes after the clouds, so no cloud can cover it, but before the hills, which
    // may.
    soft_dot(cr, sun_x, sun_y, 46, rgb(0xffffff, 0.95));
    cairo_arc(cr, sun_x, sun_y, 26, 0, 2 * kPi);
    set_colour(cr, rgb(0xfffdf0));
    cairo_fill(cr);

    // Far hills in haze, with a castle on the right-hand crest.
    Ridge far{h * 0.6, 14, 300, 41, w * 0.74, 34, 70};
    // From here each ridge is followed by the things standing on it and then by the next nearer
    // ridge, which hides their lower parts. Keep that order when adding something to a hill.
    hill_layer(cv, far, h, rgb(0xb49ac4), rgb(0xf0c0a8), rgb(0xffe0c0, 0.6), 3);
    castle_silhouette(cr, w * 0.74, far.y(w * 0.74) + 3, 58, rgb(0xa48cba));
    // A band of haze over the far hills and the castle, clear at both edges. Its strongest point
    // is at 0.52 + 0.6 * 0.14, about 0.604 of the height, close to the far ridge's own level of
    // 0.6.
    cairo_rectangle(cr, 0, h * 0.52, w, h * 0.14);
    set_linear(cr, 0, h * 0.52, 0, h * 0.66,
               {{0, rgb(0xffe6c0, 0)}, {0.6, rgb(0xffe6c0, 0.35)}, {1, rgb(0xffe6c0, 0)}});
    cairo_fill(cr);

    Ridge mid{h * 0.67, 12, 240, 42};
    hill_layer(cv, mid, h, rgb(0x8fb88a), rgb(0x6c9878), rgb(0xfff0a0, 0.85), 4);
    // A fixed seed makes the trees come out alike in each bake. The big near trees further down
    // draw from the same generator, so one more or one fewer call here moves those too.
    Rng rng(43);
    for (int i = 0; i < 16; ++i) {
        double x = rng.range(0, w);
        // Keeps trees off the spot where the path ends, near 0.515 of the width. A skipped tree is
        // not replaced, so 16 is an upper limit.
        if (std::abs(x - w * 0.52) < 60) continue;
        double base = mid.y(x) + 6;
        // About 55 of 100 trees are conifers. The type is drawn after the position check, so a
        // skipped tree uses up no further numbers.
        if (rng.uniform() < 0.55)
            conifer(cr, x, base, rng.range(16, 28), rgb(0x4f7a62), rgb(0x8fb27a));
        else
            round_tree(cr, x, base, rng.range(6, 10), rgb(0x5a8a5e), rgb(0xb8cf7a));
    }
    // The same fraction gives x and the ridge height at that x, which sets each cottage on the
    // slope; the 5 sinks its base a little.
    for (double fx : {0.3, 0.64, 0.86}) cottage(cr, w * fx, mid.y(w * fx) + 5, 15, rgb(0xf4e2c0), rgb(0xc0583a));
    meadow(cr, mid, 0, w, h * 0.8, 90, rgb(0x5a8a5a), rgb(0xa8c888), 48);
    Ridge near{h * 0.8, 24, 420, 44};
    hill_layer(cv, near, h, rgb(0x78b050), rgb(0x3e7a3a), rgb(0xfff2a0, 0.9), 5);
    meadow(cr, near, 0, w, h, 260, rgb(0x3a7a34), rgb(0xa8d870), 49);
    // The path winds from the viewer up into the valley.
    winding_path(cv, {w * 0.5, h + 4, w * 0.515, mid.y(w * 0.515) + 2, 230, 4, 70, 1.1, 0.6}, rgb(0xf6d8a0),
                 rgb(0xf0cfa0), rgb(0x3a5a22, 0.5));
    // The first three trees go to the left 30% and the other four to the right 30%, which keeps
    // the middle open for the path. Even numbers are conifers, so there are four of them and three
    // round trees.
    for (int i = 0; i < 7; ++i) {
        double x = i < 3 ? rng.range(10, w * 0.3) : rng.range(w * 0.7, w - 10);
        double base = near.y(x) + 10;
        if (i % 2 == 0)
            conifer(cr, x, base, rng.range(60, 90), rgb(0x2f6a48), rgb(0x6aa060));
        else
            round_tree(cr, x, base, rng.range(18, 26), rgb(0x3f7a44), rgb(0xa8d06a));
    }
    // Foreground bushes frame the bottom corners.
    bush(cr, w * 0.08, h + 6, 260, 80, rgb(0x2a5a30), rgb(0x7ab050), 45, true);
    // The base lies 6 units below the picture's lower edge, so that no gap shows under the bush.
    bush(cr, w * 0.94, h + 6, 280, 92, rgb(0x2a5a30), rgb(0x7ab050), 46, true);
    fireflies(cv, 20, h * 0.55, w - 40, h * 0.42, 40, rgb(0xffe690, 0.9), 47);
    vignette(cv, 0.4, rgb(0x2a1020));
    return cv.finish(s.origin);
}

Art title_hero(const Job& job) {
    const Recipe& s = job.recipe;
    const EmojiBook& e = job.emoji;
    Canvas cv(s.w, s.h, 10);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h;
    // Warm glow behind the pile, kept inside the picture so it never shows an edge.
    cairo_save(cr);
    // Scaling the axes turns the unit circle into an ellipse as wide as the picture. The gradient
    // reaches alpha 0 at radius 1, just where the ellipse touches the left and right edges.
    cairo_translate(cr, w / 2, h * 0.56);
    cairo_scale(cr, w * 0.5, h * 0.5);
    set_radial(
        cr, 0, 0, 0, 1,
        {{0, rgb(0xfff0b8, 0.85)}, {0.35, rgb(0xffd27a, 0.45)}, {0.7, rgb(0xffb060, 0.12)}, {1, rgb(0xffb060, 0)}});
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_restore(cr);
    // One broad shadow for the whole pile, painted first so that all the items stand on top of it.
    contact_shadow(cv, w / 2, h * 0.93, w * 0.46, h * 0.07, 0.35);
    // Sizes and positions are given as shares of w and h in the list below, so the pile keeps its
    // arrangement when the recipe's size changes.
    struct Item {
        const char* name;
        double cx, bottom, height, angle;
    };
    // Back to front; bottoms are where each rests on the pile.
    const Item items[] = {
        {"castle", w * 0.5, h * 0.68, h * 0.6, 0},         {"map", w * 0.3, h * 0.83, h * 0.34, -0.16},
        {"scroll", w * 0.71, h * 0.84, h * 0.4, 0.14},     {"lantern", w * 0.1, h * 0.9, h * 0.36, -0.08},
        {"crystal_ball", w * 0.87, h * 0.94, h * 0.34, 0}, {"key", w * 0.27, h * 0.97, h * 0.17, 1.15},
        {"compass", w * 0.67, h * 0.97, h * 0.23, 0.1},    {"magnifier", w * 0.47, h * 0.99, h * 0.36, -0.3},
    };
    // The order of the list is the order of painting. Each shadow comes just before its own item
    // and after the earlier ones, so it falls on the things behind.
    for (const Item& it : items) {
        double iw = e.width_at(it.name, it.height);
        // The shadow is as wide as the item and its depth grows with the height: a height of 100
        // gives 10. The fixed 3 keeps it visible under small items such as the key.
        contact_shadow(cv, it.cx, it.bottom - 2, iw * 0.5, it.height * 0.07 + 3, 0.5);
        e.draw_bottom(cr, it.name, it.cx, it.bottom, it.height, it.angle);
    }
    sparkle(cr, w * 0.3, h * 0.18, 12, rgb(0xfff6d0));
    sparkle(cr, w * 0.72, h * 0.12, 9, rgb(0xfff6d0), 0.3);
    sparkle(cr, w * 0.9, h * 0.5, 7, rgb(0xffe9a0));
    sparkle(cr, w * 0.12, h * 0.52, 8, rgb(0xffe9a0), 0.2);
    return cv.finish(s.origin);
}

}  // namespace

// These painters need nothing but the job, so plain functions are stored. Assigning to a key that
// is already in the table replaces its painter.
void add_shell_painters(PainterTable& t) {
    t["loader_backdrop"] = loader_backdrop;
    t["studio_logo"] = studio_logo;
    t["studio_badge"] = studio_badge;
    t["title_logo"] = title_logo;
    t["title_backdrop"] = title_backdrop;
    t["title_hero"] = title_hero;
}

}  // namespace baker
