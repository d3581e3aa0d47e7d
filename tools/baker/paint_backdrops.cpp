// Calm full-screen backdrops: the parchment map and the two quiet screens.
#include <array>
#include <cmath>

#include "engine/color_matrix.h"
#include "landscape.h"
#include "painters.h"
#include "style.h"

namespace baker {

namespace {

// Paints a full-screen sea chart in layers, from the paper up: gradient, blurred stains, rhumb
// lines and grid, scattered waves, grain, compass rose, frame and vignette. The order matters,
// since each step draws over or alters what is already on the canvas. Stains and waves are
// scattered from fixed seeds, so their layout belongs to the design and shifts if the sequence of
// draws changes. When the recipe gives a hue, the finished pixels are recoloured in place as the
// last step. The painter is reached through the table that the last function fills.
const Rgba kInk = rgb(0x6a4422);

// A compass rose; north is the long point with a lily tip.
void compass_rose(const Canvas& cv, double cx, double cy, double r, const Palette& p) {
    with_shadow(
        cv,
        [&](cairo_t* cr) {
            cairo_set_line_width(cr, 1.2);
            for (double k : {1.0, 0.93, 0.62}) {
                // Without a new sub-path, cairo would join each ring to the end of the one before
                // with a straight line.
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx, cy, r * k, 0, 2 * kPi);
            }
            set_colour(cr, kInk.alpha(0.75));
            cairo_stroke(cr);
            for (int i = 0; i < 64; ++i) {
                // Ticks stand 5.625 degrees apart and end on the 0.93 ring. Each fourth one starts
                // further in, at 0.86, which marks every 22.5 degrees with a longer tick.
                double a = i * kPi / 32, r0 = r * (i % 4 == 0 ? 0.86 : 0.9);
                cairo_move_to(cr, cx + std::cos(a) * r0, cy + std::sin(a) * r0);
                cairo_line_to(cr, cx + std::cos(a) * r * 0.93, cy + std::sin(a) * r * 0.93);
            }
            cairo_set_line_width(cr, 0.9);
            cairo_stroke(cr);
            // Points: eight small, four medium between, four long; each has a lit and a shaded half.
            auto point = [&](double a, double len, double half, const Rgba& lit, const Rgba& dark) {
                double tx = cx + std::cos(a) * len, ty = cy + std::sin(a) * len;
                // The base corners lie at right angles to the point's direction, `half` to either
                // side of the centre. Centre, corner and tip make one triangle, so the two halves
                // meet along the middle line.
                double lx = cx + std::cos(a - kPi / 2) * half, ly = cy + std::sin(a - kPi / 2) * half;
                double rx = cx + std::cos(a + kPi / 2) * half, ry = cy + std::sin(a + kPi / 2) * half;
                cairo_move_to(cr, cx, cy);
                cairo_line_to(cr, lx, ly);
                cairo_line_to(cr, tx, ty);
                cairo_close_path(cr);
                set_colour(cr, lit);
                cairo_fill(cr);
                cairo_move_to(cr, cx, cy);
                cairo_line_to(cr, rx, ry);
                cairo_line_to(cr, tx, ty);
                cairo_close_path(cr);
                set_colour(cr, dark);
                cairo_fill(cr);
                cairo_move_to(cr, lx, ly);
                cairo_line_to(cr, tx, ty);
                cairo_line_to(cr, rx, ry);
                cairo_set_line_width(cr, 0.8);
                set_colour(cr, kInk);
                cairo_stroke(cr);
            };
            // The sets go from shortest to longest, so the long points cover the bases of the
            // others. Angles grow clockwise because y runs down, which puts north at -kPi / 2, the
            // i == 0 case: with r at 58 it reaches about 65, and the other three long points 52.2.
            for (int i = 0; i < 8; ++i)
                point(kPi / 8 + i * kPi / 4, r * 0.5, r * 0.06, p("parchment"), p("parchment_dark"));
            for (int i = 0; i < 4; ++i)
                point(kPi / 4 + i * kPi / 2, r * 0.68, r * 0.1, p("teal_light"), p("teal_dark"));
            for (int i = 0; i < 4; ++i)
                point(-kPi / 2 + i * kPi / 2, r * (i == 0 ? 1.12 : 0.9), r * 0.13, p("gold"), p("terracotta"));
            cairo_arc(cr, cx, cy, r * 0.09, 0, 2 * kPi);
            set_colour(cr, p("gold"));
            cairo_fill_preserve(cr);
            set_colour(cr, kInk);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            // The lily on north.
            double ny = cy - r * 1.12;
            // The side petals mirror each other through `side`. They hang on ny, which has to use
            // the same 1.12 as the north point, or the lily would come away from its tip.
            for (int side : {-1, 1}) {
                cairo_move_to(cr, cx, ny + 2);
                cairo_curve_to(cr, cx + side * 9, ny - 2, cx + side * 10, ny - 12, cx + side * 3, ny - 14);
                cairo_curve_to(cr, cx + side * 5, ny - 8, cx + side * 3, ny - 3, cx, ny + 2);
            }
            cairo_move_to(cr, cx, ny - 22);
            cairo_curve_to(cr, cx + 5, ny - 14, cx + 3, ny - 6, cx, ny + 1);
            cairo_curve_to(cr, cx - 3, ny - 6, cx - 5, ny - 14, cx, ny - 22);
            set_colour(cr, p("terracotta"));
            cairo_fill(cr);
        },
        1.5, 2, 2, kInk.alpha(0.35));
}

// A little run of sea waves: three shallow arcs.
void wave_mark(cairo_t* cr, double x, double y, double size) {
    // Only adds to the current path; the caller sets the pen and strokes. The step equals the
    // arc's width, so the arcs touch: at size 10 they span 0 to 9, 9 to 18 and 18 to 27.
    for (int i = 0; i < 3; ++i) {
        double wx = x + i * size * 0.9;
        cairo_move_to(cr, wx, y);
        cairo_curve_to(cr, wx + size * 0.25, y - size * 0.3, wx + size * 0.55, y - size * 0.3, wx + size * 0.9, y);
    }
}

// Turns the hue of a painted picture as the game's colour adjustment would, on the same
// straight bytes the page will hold, so the result matches a copy turned at run time.
void turn_hue(cairo_surface_t* s, double hue) {
    // The pixels are edited behind cairo's back, so pending drawing is flushed first and the
    // surface is marked dirty afterwards.
    cairo_surface_flush(s);
    const engine::ColorMatrix m = engine::color_matrix_adjust(float(hue), 1, 0, 1);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x], a = p >> 24;
            // Cairo stores colours multiplied by alpha, while the matrix works on straight ones.
            // This divides the alpha out with rounding: 64 at alpha 128 gives (16320 + 64) / 128 =
            // 128. Fully clear pixels give 0 instead of dividing by zero.
            auto un = [a](uint32_t c) { return a == 0 ? uint8_t(0) : uint8_t((c * 255 + a / 2) / a); };
            uint8_t px[4] = {un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF), uint8_t(a)};
            engine::apply_color_matrix(px, 1, m.data());
            // Multiplies by the alpha the matrix left behind, not the old one, so no channel
            // exceeds its alpha. In the example above, 128 goes back to 64.
            auto pre = [&](uint8_t c) { return uint32_t((c * px[3] + 127) / 255); };
            row[x] = uint32_t(px[3]) << 24 | pre(px[0]) << 16 | pre(px[1]) << 8 | pre(px[2]);
        }
    }
    cairo_surface_mark_dirty(s);
}

Art map_backdrop(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h;
    cairo_rectangle(cr, 0, 0, w, h);
    set_colour(cr, rgb(0xecd4a4));
    cairo_fill(cr);
    cairo_save(cr);
    // Scaling by half the width and half the height turns the round gradient into an ellipse with
    // the screen's proportions. The restore brings later drawing back to plain units.
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, w / 2, h / 2);
    set_radial(cr, 0, -0.1, 0, 1.35, {{0, rgb(0xfbefd2)}, {0.55, rgb(0xf1dcae)}, {1, rgb(0xc99a5a)}});
    cairo_paint(cr);
    cairo_restore(cr);
    // Stains and foxing on the old paper.
    {
        // The stains get a layer of their own so that the blur softens them and not the paper
        // beneath.
        Canvas st = cv.layer();
        Rng rng(51);
        for (int i = 0; i < 14; ++i) {
            double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(20, 70);
            ellipse(st.cr(), x, y, r, r * rng.range(0.6, 1));
            set_colour(st.cr(), rgb(0xa07038, rng.range(0.04, 0.09)));
            cairo_fill(st.cr());
        }
        for (int i = 0; i < 2; ++i) {
            double x = i ? w * 0.86 : w * 0.12, y = i ? h * 0.2 : h * 0.84, r = rng.range(34, 44);
            cairo_arc(st.cr(), x, y, r, 0, 2 * kPi);
            cairo_set_line_width(st.cr(), 3);
            set_colour(st.cr(), rgb(0x9a6a34, 0.1));
            cairo_stroke(st.cr());
        }
        st.blur(6);
        cv.paint(st);
    }
    // Rhumb lines from the compass and a faint grid: the look of a sea chart.
    const double rose_x = w * 0.13, rose_y = h * 0.78;
    cairo_save(cr);
    // Sixteen rays leave the spot where the compass rose is drawn later, so both must use rose_x
    // and rose_y.
    for (int i = 0; i < 16; ++i) {
        double a = i * kPi / 8;
        cairo_move_to(cr, rose_x, rose_y);
        cairo_line_to(cr, rose_x + std::cos(a) * 1200, rose_y + std::sin(a) * 1200);
    }
    cairo_set_line_width(cr, 0.7);
    set_colour(cr, kInk.alpha(0.12));
    cairo_stroke(cr);
    const double dash[] = {5, 4};
    // The dash is set after the rhumb lines are stroked, so they stay solid, and the restore below
    // ends it before the waves.
    cairo_set_dash(cr, dash, 2, 0);
    for (int i = 1; i < 6; ++i) {
        double y = h * i / 6.0;
        cairo_move_to(cr, 0, y);
        cairo_curve_to(cr, w * 0.33, y - 8, w * 0.66, y - 8, w, y);
    }
    // Each upright bows away from the middle in proportion to its distance from it. The fourth, at
    // w / 2, stays straight.
    for (int i = 1; i < 8; ++i) {
        double x = w * i / 8.0;
        cairo_move_to(cr, x, 0);
        cairo_curve_to(cr, x + (x - w / 2) * 0.06, h * 0.33, x + (x - w / 2) * 0.06, h * 0.66, x, h);
    }
    cairo_set_line_width(cr, 0.8);
    set_colour(cr, kInk.alpha(0.13));
    cairo_stroke(cr);
    cairo_restore(cr);
    // Faint waves, sparser towards the middle where the islands will be.
    Rng rng(52);
    for (int i = 0; i < 80; ++i) {
        double x = rng.range(20, w - 60), y = rng.range(30, h - 20);
        double dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
        // The distance is 0 at the centre, 1 in the middle of a side and about 1.41 in a corner,
        // so the chance of keeping a wave rises outwards. Size is drawn only for waves that are
        // kept, so changing the 0.9 also moves the waves that follow.
        double edge = std::sqrt(dx * dx + dy * dy);
        if (rng.uniform() > edge * 0.9) continue;
        wave_mark(cr, x, y, rng.range(9, 14));
        cairo_set_line_width(cr, 1.3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        set_colour(cr, rgb(0x3a7a74, 0.3));
        cairo_stroke(cr);
    }
    // Grain goes over everything painted so far; the rose and the frame come after it and keep
    // clean lines.
    apply_grain(cv.surface(), 0.1, 40, 53, 5);
    compass_rose(cv, rose_x, rose_y, 58, p);
    // A double frame line with corner knots, inset from the edge.
    cairo_save(cr);
    const double in = 14;
    cairo_rectangle(cr, in, in, w - 2 * in, h - 2 * in);
    cairo_set_line_width(cr, 2);
    set_colour(cr, kInk.alpha(0.55));
    cairo_stroke(cr);
    cairo_rectangle(cr, in + 5, in + 5, w - 2 * in - 10, h - 2 * in - 10);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    // The two frame lines lie at `in` and `in + 5`, so an offset of 2.5 centres each knot between
    // them, at 16.5 from the edges.
    for (double x : {in + 2.5, w - in - 2.5})
        for (double y : {in + 2.5, h - in - 2.5}) {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, kPi / 4);
            cairo_rectangle(cr, -6, -6, 12, 12);
            // Restoring keeps the path, which is already turned into a diamond, and drops only the
            // rotation.
            cairo_restore(cr);
            set_colour(cr, p("terracotta"));
            cairo_fill_preserve(cr);
            set_colour(cr, kInk);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    cairo_restore(cr);
    // Comes after the frame and rose so that the darkening covers them as well.
    vignette(cv, 0.55, rgb(0x5a3414));
    // The hue is turned on the finished picture, so paper, ink, grain and vignette all shift
    // together. A recipe without that parameter keeps the colours as painted.
    Art art = cv.finish(s.origin);
    // A world's own copy of the map: the same chart with its hue turned, made here rather than
    // on the frame the world is first shown.
    if (s.params.contains("hue")) turn_hue(art.surf.get(), s.num("hue"));
    return art;
}

}  // namespace

void add_backdrop_painters(PainterTable& t) {
    t["map_backdrop"] = map_backdrop;
}

}  // namespace baker
