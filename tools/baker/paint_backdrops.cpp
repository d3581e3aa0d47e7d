// Calm full-screen backdrops: the parchment map and the two quiet screens.
#include <array>
#include <cmath>

#include "engine/color_matrix.h"
#include "landscape.h"
#include "painters.h"
#include "style.h"

namespace baker {

namespace {

const Rgba kInk = rgb(0x6a4422);

// A compass rose; north is the long point with a lily tip.
void compass_rose(const Canvas& cv, double cx, double cy, double r, const Palette& p) {
    with_shadow(
        cv,
        [&](cairo_t* cr) {
            cairo_set_line_width(cr, 1.2);
            for (double k : {1.0, 0.93, 0.62}) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx, cy, r * k, 0, 2 * kPi);
            }
            set_colour(cr, kInk.alpha(0.75));
            cairo_stroke(cr);
            for (int i = 0; i < 64; ++i) {
                double a = i * kPi / 32, r0 = r * (i % 4 == 0 ? 0.86 : 0.9);
                cairo_move_to(cr, cx + std::cos(a) * r0, cy + std::sin(a) * r0);
                cairo_line_to(cr, cx + std::cos(a) * r * 0.93, cy + std::sin(a) * r * 0.93);
            }
            cairo_set_line_width(cr, 0.9);
            cairo_stroke(cr);
            // Points: eight small, four medium between, four long; each has a lit and a shaded half.
            auto point = [&](double a, double len, double half, const Rgba& lit, const Rgba& dark) {
                double tx = cx + std::cos(a) * len, ty = cy + std::sin(a) * len;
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
    for (int i = 0; i < 3; ++i) {
        double wx = x + i * size * 0.9;
        cairo_move_to(cr, wx, y);
        cairo_curve_to(cr, wx + size * 0.25, y - size * 0.3, wx + size * 0.55, y - size * 0.3, wx + size * 0.9, y);
    }
}

// Turns the hue of a painted picture as the game's colour adjustment would, on the same
// straight bytes the page will hold, so the result matches a copy turned at run time.
void turn_hue(cairo_surface_t* s, double hue) {
    cairo_surface_flush(s);
    const engine::ColorMatrix m = engine::color_matrix_adjust(float(hue), 1, 0, 1);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x], a = p >> 24;
            auto un = [a](uint32_t c) { return a == 0 ? uint8_t(0) : uint8_t((c * 255 + a / 2) / a); };
            uint8_t px[4] = {un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF), uint8_t(a)};
            engine::apply_color_matrix(px, 1, m.data());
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
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, w / 2, h / 2);
    set_radial(cr, 0, -0.1, 0, 1.35, {{0, rgb(0xfbefd2)}, {0.55, rgb(0xf1dcae)}, {1, rgb(0xc99a5a)}});
    cairo_paint(cr);
    cairo_restore(cr);
    // Stains and foxing on the old paper.
    {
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
    for (int i = 0; i < 16; ++i) {
        double a = i * kPi / 8;
        cairo_move_to(cr, rose_x, rose_y);
        cairo_line_to(cr, rose_x + std::cos(a) * 1200, rose_y + std::sin(a) * 1200);
    }
    cairo_set_line_width(cr, 0.7);
    set_colour(cr, kInk.alpha(0.12));
    cairo_stroke(cr);
    const double dash[] = {5, 4};
    cairo_set_dash(cr, dash, 2, 0);
    for (int i = 1; i < 6; ++i) {
        double y = h * i / 6.0;
        cairo_move_to(cr, 0, y);
        cairo_curve_to(cr, w * 0.33, y - 8, w * 0.66, y - 8, w, y);
    }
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
        double edge = std::sqrt(dx * dx + dy * dy);
        if (rng.uniform() > edge * 0.9) continue;
        wave_mark(cr, x, y, rng.range(9, 14));
        cairo_set_line_width(cr, 1.3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        set_colour(cr, rgb(0x3a7a74, 0.3));
        cairo_stroke(cr);
    }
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
    for (double x : {in + 2.5, w - in - 2.5})
        for (double y : {in + 2.5, h - in - 2.5}) {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, kPi / 4);
            cairo_rectangle(cr, -6, -6, 12, 12);
            cairo_restore(cr);
            set_colour(cr, p("terracotta"));
            cairo_fill_preserve(cr);
            set_colour(cr, kInk);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    cairo_restore(cr);
    vignette(cv, 0.55, rgb(0x5a3414));
    Art art = cv.finish(s.origin);
    // A world's own copy of the map: the same chart with its hue turned, made here rather than
    // on the frame the world is first shown.
    if (s.params.contains("hue")) turn_hue(art.surf.get(), s.num("hue"));
    return art;
}

Art calm_twilight(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h;
    cairo_rectangle(cr, 0, 0, w, h);
    set_linear(
        cr, 0, 0, 0, h,
        {{0, rgb(0x23305e)}, {0.4, rgb(0x4a4a8a)}, {0.68, rgb(0x9a6fa6)}, {0.85, rgb(0xe6a0a0)}, {1, rgb(0xf6c09a)}});
    cairo_fill(cr);
    starfield(cr, 0, 0, w, h * 0.6, 160, 61, h * 0.55);
    // A big soft moon with its halo.
    const double mx = w * 0.8, my = h * 0.2;
    soft_dot(cr, mx, my, 120, rgb(0xe8e0ff, 0.35));
    cairo_arc(cr, mx, my, 30, 0, 2 * kPi);
    set_radial2(cr, mx - 8, my - 8, 0, mx, my, 30, {{0, rgb(0xfffcf0)}, {0.8, rgb(0xf4ecd8)}, {1, rgb(0xe0d4c0)}});
    cairo_fill(cr);
    for (auto c : {std::array<double, 3>{-8, 6, 5}, {9, -4, 4}, {4, 12, 3}, {-10, -10, 2.5}}) {
        cairo_arc(cr, mx + c[0], my + c[1], c[2], 0, 2 * kPi);
        set_colour(cr, rgb(0xd8ccb4, 0.5));
        cairo_fill(cr);
    }
    bokeh(cv, 0, h * 0.2, w, h * 0.6, 24, {rgb(0x9ae6e0, 0.22), rgb(0xc8b0ff, 0.25), rgb(0xffd0a0, 0.2)}, 10, 30, 62,
          3);
    Ridge far{h * 0.7, 16, 340, 63};
    hill_layer(cv, far, h, rgb(0x7a6aa6), rgb(0x9a82b0), rgb(0xffd0c0, 0.45), 3);
    cairo_rectangle(cr, 0, h * 0.62, w, h * 0.2);
    set_linear(cr, 0, h * 0.62, 0, h * 0.82, {{0, rgb(0xf0c8d0, 0)}, {0.6, rgb(0xf0c8d0, 0.3)}, {1, rgb(0xf0c8d0, 0)}});
    cairo_fill(cr);
    Ridge mid{h * 0.8, 14, 280, 64};
    hill_layer(cv, mid, h, rgb(0x4a6a8a), rgb(0x3a5478), rgb(0xffc8b0, 0.4), 3);
    Ridge near{h * 0.9, 16, 420, 65};
    hill_layer(cv, near, h, rgb(0x2e4468), rgb(0x1e2c4a), rgb(0xffb8a0, 0.35), 3);
    fireflies(cv, 0, h * 0.6, w, h * 0.38, 30, rgb(0xbff0e0, 0.8), 66);
    vignette(cv, 0.45, rgb(0x0e1024));
    return cv.finish(s.origin);
}

Art calm_sunrise(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h;
    const double sx = w * 0.32, sy = h * 0.62;
    cairo_rectangle(cr, 0, 0, w, h);
    set_linear(cr, 0, 0, 0, h * 0.7,
               {{0, rgb(0x7fb6d6)}, {0.35, rgb(0xc8d6c8)}, {0.65, rgb(0xffe0a8)}, {1, rgb(0xffc880)}});
    cairo_fill(cr);
    set_radial(
        cr, sx, sy, 0, w * 0.6,
        {{0, rgb(0xfffbe8, 0.95)}, {0.15, rgb(0xffeab0, 0.7)}, {0.5, rgb(0xffc880, 0.2)}, {1, rgb(0xffc880, 0)}});
    cairo_paint(cr);
    sun_rays(cv, sx, sy, 12, w * 0.8, rgb(0xfff6d8, 0.12), 0.05, 71);
    cloud(cv, w * 0.72, h * 0.18, 240, 40, rgb(0xfffaf0, 0.9), rgb(0xf0c8b0, 0.85), 72);
    cloud(cv, w * 0.14, h * 0.26, 160, 28, rgb(0xfffaf0, 0.85), rgb(0xf0c8b0, 0.8), 73);
    cloud(cv, w * 0.55, h * 0.4, 120, 18, rgb(0xfffaf0, 0.7), rgb(0xf8d0b0, 0.65), 74);
    soft_dot(cr, sx, sy, 40, rgb(0xffffff, 0.9));
    // A few birds far off.
    Rng rng(75);
    for (int i = 0; i < 6; ++i) {
        double bx = w * 0.55 + rng.range(0, w * 0.25), by = h * 0.28 + rng.range(0, h * 0.12), k = rng.range(3, 6);
        cairo_move_to(cr, bx - k, by - k * 0.3);
        cairo_curve_to(cr, bx - k * 0.5, by - k * 0.7, bx - k * 0.2, by - k * 0.5, bx, by);
        cairo_curve_to(cr, bx + k * 0.2, by - k * 0.5, bx + k * 0.5, by - k * 0.7, bx + k, by - k * 0.3);
    }
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set_colour(cr, rgb(0x6a5a6a, 0.6));
    cairo_stroke(cr);
    Ridge far{h * 0.66, 12, 300, 76};
    hill_layer(cv, far, h, rgb(0xb8c4b8), rgb(0xf0dcb8), rgb(0xfff4d0, 0.6), 3);
    cairo_rectangle(cr, 0, h * 0.6, w, h * 0.16);
    set_linear(cr, 0, h * 0.6, 0, h * 0.76, {{0, rgb(0xfff0d0, 0)}, {0.6, rgb(0xfff0d0, 0.45)}, {1, rgb(0xfff0d0, 0)}});
    cairo_fill(cr);
    Ridge mid{h * 0.76, 14, 260, 77};
    hill_layer(cv, mid, h, rgb(0x9cc48a), rgb(0x78a870), rgb(0xfff6b0, 0.8), 4);
    for (int i = 0; i < 10; ++i) {
        double x = rng.range(0, w), base = mid.y(x) + 5;
        if (i % 3 == 0)
            conifer(cr, x, base, rng.range(18, 30), rgb(0x5a8a62), rgb(0xa8c88a));
        else
            round_tree(cr, x, base, rng.range(7, 11), rgb(0x6a9a60), rgb(0xc8e08a));
    }
    Ridge near{h * 0.88, 18, 400, 78};
    hill_layer(cv, near, h, rgb(0x80b860), rgb(0x4a8a48), rgb(0xfff6b0, 0.85), 5);
    meadow(cr, near, 0, w, h, 160, rgb(0x3a7a34), rgb(0xa8d870), 82);
    bush(cr, w * 0.92, h + 6, 200, 70, rgb(0x3a6a3a), rgb(0x8ac060), 79, true);
    bush(cr, w * 0.04, h + 6, 160, 56, rgb(0x3a6a3a), rgb(0x8ac060), 80, true);
    fireflies(cv, 0, h * 0.5, w, h * 0.45, 24, rgb(0xfff0b0, 0.7), 81);
    vignette(cv, 0.3, rgb(0x3a2010));
    return cv.finish(s.origin);
}

}  // namespace

void add_backdrop_painters(PainterTable& t) {
    t["map_backdrop"] = map_backdrop;
    t["calm_twilight"] = calm_twilight;
    t["calm_sunrise"] = calm_sunrise;
}

}  // namespace baker
