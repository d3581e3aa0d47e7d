// The three story pictures of the intro.
#include <cmath>

#include "landscape.h"
#include "painters.h"
#include "style.h"

namespace baker {

namespace {

// Paints three still scenes, each built back to front: backdrop, distant light, scenery, main
// subject, then fireflies and a vignette over the lot. The order of the calls is the depth of the
// picture, so moving one changes what hides what. Helpers draw straight on the context they are
// given, or on a separate layer when tint, grain or shadow must apply to one object alone.
// Scattered details come from fixed seeds, so a rebuild with the same size gives the same picture.
const Rgba kWhite{1, 1, 1, 1};

// Draws an emoji on its own layer and washes it with a colour, for night scenes.
void tinted_emoji(const Canvas& cv, const EmojiBook& e, const std::string& name, double cx, double bottom,
                  double height, const Rgba& wash) {
    // The wash below colours whatever its target already holds, so the emoji needs a layer of its
    // own; on the main canvas the whole scene behind it would be tinted.
    Canvas l = cv.layer();
    e.draw_bottom(l.cr(), name, cx, bottom, height);
    // ATOP keeps the alpha already in the layer, so painting the full surface colours the emoji's
    // pixels and leaves the empty ones empty.
    cairo_set_operator(l.cr(), CAIRO_OPERATOR_ATOP);
    cairo_save(l.cr());
    cairo_identity_matrix(l.cr());
    // The wash's alpha sets the mix: the castle's 0.55 leaves 45 percent of its own colours.
    set_colour(l.cr(), wash);
    cairo_paint(l.cr());
    cairo_restore(l.cr());
    cv.paint(l);
}

Art intro_night(const Job& job) {
    const Recipe& s = job.recipe;
    const EmojiBook& e = job.emoji;
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h;
    cairo_rectangle(cr, 0, 0, w, h);
    set_linear(cr, 0, 0, 0, h * 0.75,
               {{0, rgb(0x0a0e2a)}, {0.4, rgb(0x1c2256)}, {0.75, rgb(0x3c3478)}, {1, rgb(0x7a5a94)}});
    cairo_fill(cr);
    // The band of the galaxy, a soft diagonal haze thick with tiny stars.
    {
        Canvas band = cv.layer();
        cairo_t* bc = band.cr();
        cairo_save(bc);
        // Moving, turning and then scaling makes the unit circle below a slanted ellipse, 46 units
        // to either side of its long axis. The gradient is set under the same transform, so it
        // stretches along with the shape.
        cairo_translate(bc, w * 0.45, h * 0.3);
        cairo_rotate(bc, -0.38);
        cairo_scale(bc, w * 0.75, 46);
        set_radial(bc, 0, 0, 0, 1, {{0, rgb(0xb8a8ff, 0.32)}, {0.5, rgb(0x9a88e0, 0.14)}, {1, rgb(0x9a88e0, 0)}});
        cairo_arc(bc, 0, 0, 1, 0, 2 * kPi);
        cairo_fill(bc);
        cairo_restore(bc);
        // The grain breaks up the haze before the blur, which then softens the grain too. Both
        // stay on this layer, so the sky keeps its smooth gradient.
        apply_grain(band.surface(), 0.9, 18, 91, 4);
        band.blur(2);
        cv.paint(band);
        Rng rng(92);
        for (int i = 0; i < 260; ++i) {
            // The sum of two random numbers less 1 clusters around 0, so the stars are densest
            // along the middle of the band and thin out towards 40 units either side.
            double t = rng.range(-1, 1), off = (rng.uniform() + rng.uniform() - 1) * 40;
            // Turns the position along and across the band by hand. The angle and the centre must
            // match the haze above, or the stars leave it.
            double x = w * 0.45 + std::cos(-0.38) * t * w * 0.6 - std::sin(-0.38) * off;
            double y = h * 0.3 + std::sin(-0.38) * t * w * 0.6 + std::cos(-0.38) * off;
            cairo_arc(cr, x, y, rng.range(0.3, 0.8), 0, 2 * kPi);
            set_colour(cr, rgb(0xffffff, rng.range(0.3, 0.8)));
            cairo_fill(cr);
        }
    }
    starfield(cr, 0, 0, w, h * 0.7, 220, 93, h * 0.62);
    // The moon with its halo.
    soft_dot(cr, w * 0.85, h * 0.17, 110, rgb(0xfff0c0, 0.3));
    e.draw_centre(cr, "moon", w * 0.85, h * 0.17, 86, -0.3);
    // Far hills with the castle on the highest crest, its windows lit.
    // The castle goes in before its hill, so the crest hides the picture's flat base.
    Ridge far{h * 0.66, 10, 330, 94, w * 0.6, 44, 80};
    // Larger y is lower, so the added 24 sinks the base beneath the ridge line at the same x.
    // Reading the height from the ridge keeps the castle seated if the hill's shape changes.
    const double castle_base = far.y(w * 0.6) + 24;
    // The glow goes down before the castle, so it shows around the silhouette and not over it.
    soft_dot(cr, w * 0.6, castle_base - 60, 130, rgb(0xffd890, 0.3));
    tinted_emoji(cv, e, "castle", w * 0.6, castle_base, 136, rgb(0x1e2260, 0.55));
    hill_layer(cv, far, h, rgb(0x3a3a78), rgb(0x2a2a5a), rgb(0xb8b0ff, 0.55), 3);
    Ridge mid{h * 0.77, 12, 260, 95};
    hill_layer(cv, mid, h, rgb(0x2a2f5e), rgb(0x1e2248), rgb(0x9a9ae8, 0.45), 3);
    Rng rng(96);
    for (int i = 0; i < 14; ++i) {
        // Each tree takes its height from the ridge at its own x and stands 6 units into the hill,
        // so no foot hangs in the air on a slope.
        double x = rng.range(0, w), base = mid.y(x) + 6;
        conifer(cr, x, base, rng.range(22, 40), rgb(0x181c3c), rgb(0x2e3468));
    }
    Ridge near{h * 0.9, 16, 380, 97};
    hill_layer(cv, near, h, rgb(0x1a1e3e), rgb(0x10122a), rgb(0x8a8ad8, 0.4), 3);
    // The near end lies 4 units below the picture, out of sight. The far end is read from the
    // middle ridge at the same x, so the path still meets the hill if that ridge is altered.
    winding_path(cv, {w * 0.42, h + 4, w * 0.47, mid.y(w * 0.47) + 2, 150, 3, 50, 1.0, 2.2}, rgb(0x5a5a8a),
                 rgb(0x6a6a9a), rgb(0x10122a, 0.6));
    bush(cr, w * 0.06, h + 8, 220, 74, rgb(0x0e1026), rgb(0x2a2e5a), 98, false);
    bush(cr, w * 0.96, h + 8, 240, 84, rgb(0x0e1026), rgb(0x2a2e5a), 99, false);
    fireflies(cv, 0, h * 0.55, w, h * 0.42, 34, rgb(0xffe6a0, 0.9), 100);
    // Last, so the darkened edges cover the hills, bushes and fireflies alike.
    vignette(cv, 0.5, rgb(0x04040e));
    return cv.finish(s.origin);
}

// An old map sheet: parchment with torn edges, islands, a dotted route and a cross.
void old_map(const Canvas& cv, double cx, double cy, double w, double h, double angle) {
    Canvas l = cv.layer();
    cairo_t* cr = l.cr();
    cairo_save(cr);
    // From here the origin is the middle of the sheet, so positions on it run from -w/2 to w/2 and
    // -h/2 to h/2, whatever its place and tilt.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    Rng rng(111);
    auto sheet = [&](cairo_t* c) {
        const int n = 60;
        for (int i = 0; i < n * 4; ++i) {
            // The 240 points go clockwise from the top left, 60 to a side: i = 75 is side 1, the
            // right edge, a quarter of the way down. The jag moves a point only across its own
            // side.
            int side = i / n;
            double t = double(i % n) / n;
            double jag = rng.range(-2.2, 2.2);
            double x = 0, y = 0;
            if (side == 0) {
                x = -w / 2 + w * t;
                y = -h / 2 + jag;
            } else if (side == 1) {
                x = w / 2 + jag;
                y = -h / 2 + h * t;
            } else if (side == 2) {
                x = w / 2 - w * t;
                y = h / 2 + jag;
            } else {
                x = -w / 2 + jag;
                y = h / 2 - h * t;
            }
            if (i == 0)
                cairo_move_to(c, x, y);
            else
                cairo_line_to(c, x, y);
        }
        cairo_close_path(c);
    };
    sheet(cr);
    set_linear(cr, -w / 2, -h / 2, w / 2, h / 2, {{0, rgb(0xf6e2b6)}, {0.5, rgb(0xeed3a0)}, {1, rgb(0xd6b27a)}});
    cairo_fill(cr);
    cairo_save(cr);
    sheet(cr);
    cairo_clip(cr);
    // Folds: light and shade along a 3 x 2 grid.
    for (int i = 1; i < 3; ++i) {
        // The two vertical folds fall at -w/6 and w/6. A light strip ends at the crease and a dark
        // one starts there, which makes the paper look bent.
        double x = -w / 2 + w * i / 3;
        cairo_rectangle(cr, x - 10, -h / 2, 10, h);
        set_linear(cr, x - 10, 0, x, 0, {{0, rgb(0xffffff, 0)}, {1, rgb(0xffffff, 0.25)}});
        cairo_fill(cr);
        cairo_rectangle(cr, x, -h / 2, 14, h);
        set_linear(cr, x, 0, x + 14, 0, {{0, rgb(0x7a5020, 0.22)}, {1, rgb(0x7a5020, 0)}});
        cairo_fill(cr);
    }
    cairo_rectangle(cr, -w / 2, -2, w, 12);
    set_linear(cr, 0, -2, 0, 10, {{0, rgb(0x7a5020, 0.18)}, {1, rgb(0x7a5020, 0)}});
    cairo_fill(cr);
    // Islands in ink with a teal shallows edge.
    const double isl[][4] = {
        {-0.3, -0.2, 0.12, 0.1}, {0.05, 0.15, 0.16, 0.12}, {0.32, -0.22, 0.1, 0.12}, {-0.1, -0.32, 0.06, 0.05}};
    for (auto& is : isl) {
        // A row gives the centre and the two radii as fractions of the sheet, so the islands keep
        // their places when the map is resized.
        double ix = is[0] * w, iy = is[1] * h, rx = is[2] * w, ry = is[3] * h;
        std::vector<std::pair<double, double>> pts;
        // The fifteenth point repeats the first angle, which brings the outline back to its start
        // before it is closed.
        for (int k = 0; k <= 14; ++k) {
            double a = k * 2 * kPi / 14;
            // The radius varies between 0.66 and 1.34 of its base. The island's own position
            // serves as the phase, so the four coasts differ without any random numbers.
            double rr = 1 + 0.22 * std::sin(a * 3 + ix) + 0.12 * std::sin(a * 5 + iy);
            pts.push_back({ix + std::cos(a) * rx * rr, iy + std::sin(a) * ry * rr});
        }
        smooth_curve(cr, pts, true);
        cairo_close_path(cr);
        // The wide stroke comes first and the fill then covers its inner half, leaving 3 units of
        // shallows outside the coast. The thin ink line goes over both.
        cairo_set_line_width(cr, 6);
        set_colour(cr, rgb(0x6ab0a0, 0.35));
        cairo_stroke_preserve(cr);
        set_colour(cr, rgb(0xd8b878));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.4);
        set_colour(cr, rgb(0x6a4422, 0.8));
        cairo_stroke(cr);
    }
    // Sea waves between the islands.
    for (int i = 0; i < 22; ++i) {
        // The right limit is tighter than the left because a wave runs 27 units to the right of x,
        // as three humps of 9.
        double x = rng.range(-0.45, 0.4) * w, y = rng.range(-0.42, 0.42) * h;
        for (int k = 0; k < 3; ++k) {
            double wx = x + k * 9;
            cairo_move_to(cr, wx, y);
            cairo_curve_to(cr, wx + 2.5, y - 3, wx + 5.5, y - 3, wx + 9, y);
        }
    }
    // All the waves wait in one path and are stroked once, so places where they cross do not turn
    // darker.
    cairo_set_line_width(cr, 1.2);
    set_colour(cr, rgb(0x3a7a74, 0.4));
    cairo_stroke(cr);
    // The dotted route and its cross.
    const double dash[] = {6, 5};
    cairo_set_dash(cr, dash, 2, 0);
    // The route starts at the centre of the first island, passes over the second and ends at the
    // third, using the same fractions of the sheet; move an island and these must follow.
    cairo_move_to(cr, -0.3 * w, -0.2 * h);
    cairo_curve_to(cr, -0.15 * w, 0.1 * h, 0.0, -0.05 * h, 0.06 * w, 0.14 * h);
    cairo_curve_to(cr, 0.12 * w, 0.3 * h, 0.28 * w, 0.05 * h, 0.32 * w, -0.2 * h);
    cairo_set_line_width(cr, 2.2);
    set_colour(cr, rgb(0xb0402a, 0.85));
    cairo_stroke(cr);
    // Without this the dashes would carry over and break up the strokes of the cross.
    cairo_set_dash(cr, nullptr, 0, 0);
    for (int k : {-1, 1}) {
        // With k = 1 the stroke falls from left to right, with k = -1 it rises. The red set for
        // the route is still the source when both are drawn.
        cairo_move_to(cr, 0.32 * w - 7, -0.2 * h - 7 * k);
        cairo_line_to(cr, 0.32 * w + 7, -0.2 * h + 7 * k);
    }
    cairo_set_line_width(cr, 3.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_restore(cr);
    // Applied to the finished layer, so paper, ink and route share one texture.
    apply_grain(l.surface(), 0.12, 20, 112, 4);
    // The shadow is cast from the layer's shape and has to be down before the sheet is painted
    // over it.
    cv.shadow(l, 0, 8, 10, rgb(0x1a0a04, 0.6));
    cv.paint(l);
}

Art intro_keys(const Job& job) {
    const Recipe& s = job.recipe;
    const EmojiBook& e = job.emoji;
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h;
    // A dim study lit from above.
    cairo_rectangle(cr, 0, 0, w, h);
    set_colour(cr, rgb(0x24141c));
    cairo_fill(cr);
    set_radial2(cr, w / 2, h * 0.25, 0, w / 2, h * 0.45, w * 0.7,
                {{0, rgb(0x8a5a48)}, {0.45, rgb(0x4a2a30)}, {1, rgb(0x1a0e16)}});
    cairo_paint(cr);
    // Wood grain of the table, faint.
    cairo_rectangle(cr, 0, h * 0.42, w, h * 0.58);
    set_linear(cr, 0, h * 0.42, 0, h, {{0, rgb(0x5a3424, 0.9)}, {1, rgb(0x2a160e, 0.95)}});
    cairo_fill(cr);
    for (int i = 0; i < 18; ++i) {
        // The lines run from 0.44 h to 0.984 h, which keeps them all on the table top. Sines with
        // different rates bend the two halves by up to 4 units, so neighbours do not look copied.
        double y = h * 0.44 + i * h * 0.032;
        cairo_move_to(cr, 0, y);
        cairo_curve_to(cr, w * 0.3, y + std::sin(i * 1.7) * 4, w * 0.7, y - std::sin(i * 2.3) * 4, w, y);
    }
    cairo_set_line_width(cr, 0.8);
    set_colour(cr, rgb(0x1a0a04, 0.3));
    cairo_stroke(cr);
    // The table's far edge catches the light.
    cairo_rectangle(cr, 0, h * 0.415, w, 4);
    set_linear(cr, 0, h * 0.415, 0, h * 0.415 + 4, {{0, rgb(0xc89070, 0.8)}, {1, rgb(0x5a3424, 0)}});
    cairo_fill(cr);
    // A band of shade that deepens down to the table's edge, setting the wall back behind it.
    cairo_rectangle(cr, 0, h * 0.36, w, h * 0.055);
    set_linear(cr, 0, h * 0.36, 0, h * 0.415, {{0, rgb(0x000000, 0)}, {1, rgb(0x000000, 0.3)}});
    cairo_fill(cr);
    // The map lies under the rays and the keys, so it has to be painted before both.
    old_map(cv, w * 0.5, h * 0.7, w * 0.78, h * 0.46, -0.04);
    // Light falling on the keys from above.
    sun_rays(cv, w * 0.5, -h * 0.3, 9, h * 1.4, rgb(0xffe0a0, 0.06), 0.05, 113);
    // Centre and size are in picture units; the name picks the emoji and the angle tilts it.
    struct Key {
        const char* name;
        double cx, cy, size, angle;
    };
    const Key keys[] = {{"old_key", w * 0.27, h * 0.34, 120, -0.5},
                        {"key", w * 0.5, h * 0.26, 138, 0.25},
                        {"old_key", w * 0.73, h * 0.36, 120, 0.6}};
    for (const Key& k : keys) {
        // Shadow on the map below, soft because the key floats high.
        contact_shadow(cv, k.cx + 10, h * 0.74, k.size * 0.32, 12, 0.45);
        soft_dot(cr, k.cx, k.cy, k.size * 1.05, rgb(0xffd070, 0.55));
        // The halo is made from the key's own drawing, so this call and the one after it must use
        // the same position, size and angle. The key follows on top to stay sharp.
        glow_of(
            cv, [&](cairo_t* c) { e.draw_centre(c, k.name, k.cx, k.cy, k.size, k.angle); }, 8, rgb(0xffe08a, 0.9), 2);
        e.draw_centre(cr, k.name, k.cx, k.cy, k.size, k.angle);
        // Seeding from the whole part of the key's x gives keys at different places different
        // sparkles, yet the same ones on each run. Two keys with equal whole x would share a
        // pattern.
        Rng rng(uint64_t(k.cx));
        for (int i = 0; i < 6; ++i) {
            double a = rng.range(0, 2 * kPi), r = k.size * rng.range(0.45, 0.7);
            sparkle(cr, k.cx + std::cos(a) * r, k.cy + std::sin(a) * r, rng.range(4, 9), rgb(0xfff4c8),
                    rng.range(0, 1));
        }
    }
    fireflies(cv, 0, 0, w, h * 0.6, 30, rgb(0xffe0a0, 0.6), 114);
    vignette(cv, 0.6, rgb(0x0a0406));
    return cv.finish(s.origin);
}

// One leaf of the gate: bars, rails, spear tips and a scroll, for a leaf on the left; the right
// one is its mirror.
void gate_leaf(cairo_t* cr, double x0, double base, double w, double h, double arch) {
    const int bars = 6;
    const Rgba gold = rgb(0xf2b93a), gold_light = rgb(0xfff0a0), gold_dark = rgb(0x8a5410);
    auto top_at = [&](double x) {
        // The two leaves together form one arch rising to the middle.
        double t = (x - x0) / w;
        // At the outer edge the top is at base - h, at the inner edge it is higher by the full
        // arch. With an arch of 34 the middle of the leaf rises 24. The sine levels off at the
        // inner edge, so the mirrored leaves join without a peak.
        return base - h - arch * std::sin(t * kPi / 2);
    };
    auto bar = [&](double x, double bw, double y0, double y1) {
        cairo_rectangle(cr, x - bw / 2, y0, bw, y1 - y0);
        // The gradient spans this one bar, from light to dark, which makes each look round.
        set_linear(cr, x - bw / 2, 0, x + bw / 2, 0, {{0, gold_light}, {0.35, gold}, {1, gold_dark}});
        cairo_fill(cr);
    };
    // Both ends are included, which makes seven uprights. The first and last are the thicker frame
    // posts and get no spear tip.
    for (int i = 0; i <= bars; ++i) {
        double x = x0 + w * i / bars;
        double top = top_at(x);
        bar(x, i == 0 || i == bars ? 7 : 4.5, top, base);
        if (i != 0 && i != bars) {
            // Spear tip.
            cairo_move_to(cr, x, top - 14);
            cairo_curve_to(cr, x + 5, top - 8, x + 5, top - 3, x, top + 1);
            cairo_curve_to(cr, x - 5, top - 3, x - 5, top - 8, x, top - 14);
            set_linear(cr, x - 5, 0, x + 5, 0, {{0, gold_light}, {1, gold_dark}});
            cairo_fill(cr);
        }
    }
    for (double f : {0.0, 0.12, 0.9}) {
        // The fraction counts down from the leaf's straight top: for h = 100 the rails lie 100, 88
        // and 10 above the base.
        double y = base - h * (1 - f) + (f == 0 ? 0 : 0);
        cairo_rectangle(cr, x0 - 3, y - 3.5, w + 6, 7);
        set_linear(cr, 0, y - 3.5, 0, y + 3.5, {{0, gold_light}, {0.4, gold}, {1, gold_dark}});
        cairo_fill(cr);
    }
    // The arch rail following the top.
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i <= 20; ++i) {
        double x = x0 + w * i / 20;
        // Sampling the same curve as the bars and lowering it by 8 keeps the rail across them just
        // beneath their tops.
        pts.push_back({x, top_at(x) + 8});
    }
    smooth_curve(cr, pts, true);
    cairo_set_line_width(cr, 6);
    set_colour(cr, gold);
    cairo_stroke(cr);
    // Scrolls between the lower rails.
    for (int i = 0; i < 3; ++i) {
        double cx = x0 + w * (i + 0.5) / 3, cy = base - h * 0.5;
        for (int k : {-1, 1}) {
            // Starts a fresh piece of the path, so no line joins this scroll to the one before.
            cairo_new_sub_path(cr);
            for (int j = 0; j <= 30; ++j) {
                // The spiral turns through 324 degrees while its radius shrinks from 14 to 4.2.
                // The sign of k reverses the turn, and with the offsets below makes the second
                // scroll the first one rotated by half a turn about the centre.
                double t = j / 30.0, a = k * (t * kPi * 1.8), r = 14 * (1 - t * 0.7);
                double px = cx + k * 8 + std::cos(a + (k > 0 ? kPi : 0)) * r, py = cy + k * 10 + std::sin(a) * r;
                if (j == 0)
                    cairo_move_to(cr, px, py);
                else
                    cairo_line_to(cr, px, py);
            }
        }
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        set_colour(cr, gold);
        cairo_stroke(cr);
    }
}

void pillar(cairo_t* cr, double cx, double base, double w, double h) {
    const Rgba stone = rgb(0x9a8aa8), stone_light = rgb(0xd8cce0), stone_dark = rgb(0x5a4a68);
    cairo_rectangle(cr, cx - w / 2, base - h, w, h);
    set_linear(cr, cx - w / 2, 0, cx + w / 2, 0, {{0, stone_light}, {0.4, stone}, {1, stone_dark}});
    cairo_fill(cr);
    // Courses of stone.
    for (double y = base - h + 26; y < base; y += 26) {
        cairo_move_to(cr, cx - w / 2, y);
        cairo_line_to(cr, cx + w / 2, y);
    }
    cairo_set_line_width(cr, 1.2);
    set_colour(cr, stone_dark.alpha(0.6));
    cairo_stroke(cr);
    // The cap overhangs the shaft by 6 on each side and laps 2 units over its top, so no seam
    // shows.
    rounded_rect(cr, cx - w / 2 - 6, base - h - 14, w + 12, 16, 3);
    set_linear(cr, 0, base - h - 14, 0, base - h + 2, {{0, stone_light}, {1, stone_dark}});
    cairo_fill(cr);
    rounded_rect(cr, cx - w / 2 - 6, base - 16, w + 12, 16, 3);
    set_linear(cr, 0, base - 16, 0, base, {{0, stone_light}, {1, stone_dark}});
    cairo_fill(cr);
    // A glowing orb on top.
    const double oy = base - h - 30;
    soft_dot(cr, cx, oy, 46, rgb(0xffe6a0, 0.6));
    cairo_arc(cr, cx, oy, 14, 0, 2 * kPi);
    set_radial2(cr, cx - 4, oy - 5, 0, cx, oy, 14, {{0, rgb(0xffffff)}, {0.5, rgb(0xfff0b0)}, {1, rgb(0xf0a030)}});
    cairo_fill(cr);
}

Art intro_gate(const Job& job) {
    const Recipe& s = job.recipe;
    const EmojiBook& e = job.emoji;
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h;
    const double base = h * 0.8, gate_w = w * 0.34, gate_h = h * 0.42, arch = 34;
    const double gx = w / 2 - gate_w / 2;
    cairo_rectangle(cr, 0, 0, w, h);
    set_linear(cr, 0, 0, 0, h, {{0, rgb(0x2a1e50)}, {0.5, rgb(0x6a3a70)}, {1, rgb(0x3a2040)}});
    cairo_fill(cr);
    starfield(cr, 0, 0, w, h * 0.4, 90, 121, h * 0.4);
    // The light beyond the gate.
    set_radial(cr, w / 2, base - gate_h * 0.5, 0, w * 0.62,
               {{0, rgb(0xffffff)},
                {0.12, rgb(0xfff6d0)},
                {0.3, rgb(0xffd890, 0.7)},
                {0.65, rgb(0xff9a70, 0.2)},
                {1, rgb(0xff9a70, 0)}});
    // Paints the whole picture; the gradient's alpha falls to 0 at its rim, so the sky further out
    // is left as it was.
    cairo_paint(cr);
    {
        Canvas rays = cv.layer();
        Rng rng(122);
        for (int i = 0; i < 28; ++i) {
            // The rays are spaced evenly around the circle, and the small random shifts in
            // direction and width keep them from looking like a wheel.
            double a = i * 2 * kPi / 28 + rng.range(-0.05, 0.05), half = rng.range(0.02, 0.05);
            double cx = w / 2, cy = base - gate_h * 0.5;
            cairo_move_to(rays.cr(), cx, cy);
            cairo_line_to(rays.cr(), cx + std::cos(a - half) * w, cy + std::sin(a - half) * w);
            cairo_line_to(rays.cr(), cx + std::cos(a + half) * w, cy + std::sin(a + half) * w);
            cairo_close_path(rays.cr());
        }
        set_radial(rays.cr(), w / 2, base - gate_h * 0.5, 0, w * 0.6, {{0, rgb(0xfff4d0, 0.4)}, {1, rgb(0xfff4d0, 0)}});
        cairo_fill(rays.cr());
        rays.blur(3);
        cairo_save(cr);
        // Adding lets the rays brighten the scene without greying it. The restore below brings
        // back normal painting, which the solid hedges and ground need.
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        cv.paint(rays);
        cairo_restore(cr);
    }
    // Hedges either side, lit at their inner edges by the glow.
    bush(cr, w * 0.1, base + 10, 300, 170, rgb(0x1e3a30), rgb(0x5a8a5a), 123, false);
    bush(cr, w * 0.9, base + 10, 300, 170, rgb(0x1e3a30), rgb(0x5a8a5a), 124, false);
    // Ground and the path up to the gate.
    cairo_rectangle(cr, 0, base - 4, w, h - base + 4);
    set_linear(cr, 0, base, 0, h, {{0, rgb(0x3a5a3a)}, {1, rgb(0x1a2a1e)}});
    cairo_fill(cr);
    set_radial(cr, w / 2, base, 0, w * 0.4, {{0, rgb(0xfff0b0, 0.5)}, {1, rgb(0xfff0b0, 0)}});
    cairo_rectangle(cr, 0, base - 4, w, h - base + 4);
    cairo_fill(cr);
    winding_path(cv, {w * 0.5, h + 4, w * 0.5, base + 2, 260, gate_w * 0.6, 16, 0.6, 0}, rgb(0xc8b090), rgb(0xfff0c8),
                 rgb(0x1a2a1a, 0.5));
    // The gate: two leaves meeting in the middle, between stone pillars.
    with_shadow(
        cv,
        [&](cairo_t* c) {
            gate_leaf(c, gx, base, gate_w / 2, gate_h, arch);
            cairo_save(c);
            // This transform sends x to w - x. The left leaf's inner edge is at w / 2, which maps
            // to itself, so the mirrored leaf meets it exactly in the middle.
            cairo_translate(c, w, 0);
            cairo_scale(c, -1, 1);
            gate_leaf(c, gx, base, gate_w / 2, gate_h, arch);
            cairo_restore(c);
        },
        0, 0, 4, rgb(0x3a1a00, 0.6));
    // With a width of 40 the pillar's inner side stands 4 units outside the leaf, just clear of
    // the frame post, which reaches 3.5 beyond the edge.
    pillar(cr, gx - 24, base, 40, gate_h + 10);
    pillar(cr, gx + gate_w + 24, base, 40, gate_h + 10);
    // The lock where the leaves meet.
    glow_of(
        cv, [&](cairo_t* c) { e.draw_centre(c, "lock", w / 2, base - gate_h * 0.48, 78); }, 6, rgb(0xffe6a0, 0.9), 2);
    // Repeats the drawing used for the glow with the same position and size, so the sharp lock
    // sits centred in its halo and over the seam of the leaves.
    e.draw_centre(cr, "lock", w / 2, base - gate_h * 0.48, 78);
    fireflies(cv, 0, h * 0.3, w, h * 0.6, 36, rgb(0xfff0b0, 0.8), 125);
    vignette(cv, 0.5, rgb(0x10060e));
    return cv.finish(s.origin);
}

}  // namespace

// The names here are the keys by which the three scenes are found; the functions themselves are
// not visible outside this source.
void add_intro_painters(PainterTable& t) {
    t["intro_night"] = intro_night;
    t["intro_keys"] = intro_keys;
    t["intro_gate"] = intro_gate;
}

}  // namespace baker
