/*
 * Drawing helpers over cairo, plus procedural noise. The set_ functions choose a source and the
 * shape functions only add to the current path, so the caller decides when to fill or stroke;
 * soft_dot and sparkle do both steps themselves. fractal_noise sums layers of value_noise, which
 * blends hashed lattice values, and apply_grain uses it to vary the brightness of finished pixels.
 */
#include "draw.h"

#include <algorithm>
#include <cmath>

namespace baker {

void set_colour(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

namespace {
void add_stops(cairo_pattern_t* p, std::initializer_list<Stop> stops) {
    for (const Stop& s : stops) cairo_pattern_add_color_stop_rgba(p, s.t, s.c.r, s.c.g, s.c.b, s.c.a);
}
void use(cairo_t* cr, cairo_pattern_t* p) {
    // The context takes its own reference to the pattern, so dropping ours here leaves the source
    // valid and leaks nothing.
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}
}  // namespace

void set_linear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    add_stops(p, stops);
    use(cr, p);
}

void set_radial(cairo_t* cr, double cx, double cy, double r0, double r1, std::initializer_list<Stop> stops) {
    set_radial2(cr, cx, cy, r0, cx, cy, r1, stops);
}

void set_radial2(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                 std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1);
    add_stops(p, stops);
    use(cr, p);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half a side would make the corners overlap: a 10 x 4 box asked for 5 gets 2.
    r = std::min({r, w / 2, h / 2});
    // Starts afresh, or cairo would draw a line from the current point to the first arc. The
    // straight sides come from cairo joining one arc to the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void pill(cairo_t* cr, double x, double y, double w, double h) { rounded_rect(cr, x, y, w, h, std::min(w, h) / 2); }

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale would make the matrix singular and put the whole context into an error state.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    // Path points are transformed as they are added, so restoring now keeps the ellipse but lets a
    // later stroke have an even line width.
    cairo_restore(cr);
}

void star_path(cairo_t* cr, double cx, double cy, int points, double r_out, double r_in, double angle, double round) {
    const int n = points * 2;
    std::vector<std::pair<double, double>> v;
    for (int i = 0; i < n; ++i) {
        // Tips and notches alternate at equal steps, 36 degrees for five points. With y pointing
        // down, -kPi / 2 puts the first tip straight up when angle is 0.
        double a = angle - kPi / 2 + i * kPi / points;
        double r = (i % 2 == 0) ? r_out : r_in;
        v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    cairo_new_sub_path(cr);
    if (round <= 0) {
        for (auto& p : v) cairo_line_to(cr, p.first, p.second);
        cairo_close_path(cr);
        return;
    }
    // Rounded tips: cut each corner and bend through it with a curve.
    auto lerp = [](std::pair<double, double> a, std::pair<double, double> b, double t) {
        return std::pair<double, double>{a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t};
    };
    for (int i = 0; i < n; ++i) {
        auto prev = v[size_t((i + n - 1) % n)], cur = v[size_t(i)], next = v[size_t((i + 1) % n)];
        // Notches are cut less than tips. Together the two cuts take 1.6 * round of each edge, so
        // above 0.625 they would pass each other.
        double k = (i % 2 == 0) ? round : round * 0.6;
        auto a = lerp(cur, prev, k), b = lerp(cur, next, k);
        if (i == 0)
            cairo_move_to(cr, a.first, a.second);
        else
            cairo_line_to(cr, a.first, a.second);
        cairo_curve_to(cr, cur.first, cur.second, cur.first, cur.second, b.first, b.second);
    }
    cairo_close_path(cr);
}

void smooth_curve(cairo_t* cr, const std::vector<std::pair<double, double>>& p, bool move_to_first) {
    if (p.size() < 2) return;
    if (move_to_first)
        cairo_move_to(cr, p[0].first, p[0].second);
    else
        cairo_line_to(cr, p[0].first, p[0].second);
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        // Each segment is a Catmull-Rom piece written as a Bezier curve, so it passes through
        // every point with a continuous direction. End points stand in for their missing
        // neighbours. For x values 0, 6, 18 the first control point after 6 is 6 + (18 - 0) / 6 =
        // 9.
        auto p0 = p[i == 0 ? 0 : i - 1], p1 = p[i], p2 = p[i + 1], p3 = p[std::min(i + 2, p.size() - 1)];
        cairo_curve_to(cr, p1.first + (p2.first - p0.first) / 6, p1.second + (p2.second - p0.second) / 6,
                       p2.first - (p3.first - p1.first) / 6, p2.second - (p3.second - p1.second) / 6, p2.first,
                       p2.second);
    }
}

void soft_dot(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    if (r <= 0 || c.a <= 0) return;
    // Alpha reaches 0 exactly at r, so the edge of the filled circle does not show.
    set_radial(cr, cx, cy, 0, r, {{0, c}, {0.25, c.alpha(0.6)}, {0.55, c.alpha(0.2)}, {1, c.alpha(0)}});
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double r, const Rgba& c, double angle) {
    if (r <= 0 || c.a <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    soft_dot(cr, 0, 0, r * 0.9, c.alpha(0.45));
    // Long cross: four concave arms.
    auto arms = [&](double len, double waist) {
        // Control points close to the centre pull each side inwards. For r = 10 the first curve
        // runs from (0, -10) to (10, 0) by way of (0.48, -1.6) and (1.6, -0.48).
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -len);
        cairo_curve_to(cr, waist * 0.3, -waist, waist, -waist * 0.3, len, 0);
        cairo_curve_to(cr, waist, waist * 0.3, waist * 0.3, waist, 0, len);
        cairo_curve_to(cr, -waist * 0.3, waist, -waist, waist * 0.3, -len, 0);
        cairo_curve_to(cr, -waist, -waist * 0.3, -waist * 0.3, -waist, 0, -len);
        cairo_close_path(cr);
    };
    arms(r, r * 0.16);
    set_radial(cr, 0, 0, 0, r, {{0, Rgba{1, 1, 1, c.a}}, {0.3, c}, {1, c.alpha(0.5)}});
    cairo_fill(cr);
    cairo_rotate(cr, kPi / 4);
    arms(r * 0.45, r * 0.1);
    set_radial(cr, 0, 0, 0, r * 0.45, {{0, Rgba{1, 1, 1, c.a}}, {1, c.alpha(0.4)}});
    cairo_fill(cr);
    soft_dot(cr, 0, 0, r * 0.22, Rgba{1, 1, 1, c.a});
    cairo_restore(cr);
}

double smoothstep(double e0, double e1, double x) {
    // Clamping makes the result flat outside the range. e0 and e1 must differ; a quarter of the
    // way along gives 0.0625 * 2.5, about 0.156.
    double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

double clamp01(double x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }

namespace {
double hash2(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates hash just as well. The low
    // 24 bits become a value from 0 to 1.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return double(h & 0xffffff) / double(0xffffff);
}
}  // namespace

double value_noise(double x, double y, uint32_t seed) {
    // floor, not a plain cast, keeps cells continuous across zero: -0.3 belongs to cell -1 with fx
    // = 0.7.
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    double fx = x - ix, fy = y - iy;
    double ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    double a = hash2(ix, iy, seed), b = hash2(ix + 1, iy, seed);
    double c = hash2(ix, iy + 1, seed), d = hash2(ix + 1, iy + 1, seed);
    return (a + (b - a) * ux) + ((c + (d - c) * ux) - (a + (b - a) * ux)) * uy;
}

double fractal_noise(double x, double y, uint32_t seed, int octaves) {
    double sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * value_noise(x, y, seed + uint32_t(i) * 101u);
        // Dividing by the summed weights keeps the result in 0..1; three octaves weigh 1 + 0.5 +
        // 0.25 = 1.75. At least one octave is needed.
        norm += amp;
        amp *= 0.5;
        x *= 2.03;
        y *= 2.03;
    }
    return sum / norm;
}

void apply_grain(cairo_surface_t* s, double strength, double cell_px, uint32_t seed, int octaves) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* px = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(px + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            uint32_t v = row[x];
            uint32_t a = v >> 24;
            if (a == 0) continue;
            // Centred on 1, so a strength of 0.2 scales colours by 0.9 to 1.1. One factor serves
            // all three channels, which keeps the hue apart from rounding and clamping.
            double k = 1 + strength * (fractal_noise(x / cell_px, y / cell_px, seed, octaves) - 0.5);
            auto ch = [&](int sh) {
                double c = double((v >> sh) & 255u) * k;
                return uint32_t(std::clamp(c + 0.5, 0.0, double(a)));
            };
            row[x] = (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    }
    cairo_surface_mark_dirty(s);
}

void shadowed_fill(const Canvas& cv, double dx, double dy, double blur, const Rgba& shadow) {
    Canvas l = cv.layer();
    cairo_t* cr = cv.cr();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_path_t* path = cairo_copy_path(cr);
    // cairo_copy_path returns user-space coordinates, so the layer needs the same matrix before
    // the path is appended, or the shape would land elsewhere.
    cairo_set_matrix(l.cr(), &m);
    cairo_append_path(l.cr(), path);
    cairo_path_destroy(path);
    cairo_set_source_rgba(l.cr(), 0, 0, 0, 1);
    cairo_fill(l.cr());
    cv.shadow(l, dx, dy, blur, shadow);
}

}  // namespace baker
