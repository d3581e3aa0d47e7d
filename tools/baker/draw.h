#pragma once
// Drawing helpers shared by the painters: paths, gradients, sparkles, noise, a seeded random.
#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "color.h"
#include "surface.h"

namespace baker {

constexpr double kPi = 3.14159265358979323846;

struct Stop {
    double t;
    Rgba c;
};

void set_colour(cairo_t* cr, const Rgba& c);
// Sets a linear or radial gradient as the source.
void set_linear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
void set_radial(cairo_t* cr, double cx, double cy, double r0, double r1, std::initializer_list<Stop> stops);
void set_radial2(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                 std::initializer_list<Stop> stops);

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
void pill(cairo_t* cr, double x, double y, double w, double h);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A star with `points` tips; `round` softens the tips (0 = sharp).
void star_path(cairo_t* cr, double cx, double cy, int points, double r_out, double r_in, double angle,
               double round = 0);
// A smooth closed or open curve through points (Catmull-Rom turned into Beziers).
void smooth_curve(cairo_t* cr, const std::vector<std::pair<double, double>>& pts, bool move_to_first = true);

// A four-pointed twinkle with a soft core, in light colours, at size r (tip radius).
void sparkle(cairo_t* cr, double cx, double cy, double r, const Rgba& c, double angle = 0);
// A soft round light: a radial falloff from c to transparent.
void soft_dot(cairo_t* cr, double cx, double cy, double r, const Rgba& c);

// Multiplies the colour of every pixel by 1 + strength * (noise - 0.5): paper and grain.
void apply_grain(cairo_surface_t* s, double strength, double cell_px, uint32_t seed, int octaves = 4);

// Fills the current path with a soft drop shadow on `cv` (offset and blur in units).
void shadowed_fill(const Canvas& cv, double dx, double dy, double blur, const Rgba& shadow);

// A small seeded random source, so a bake gives the same pictures every time.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double a, double b) { return a + (b - a) * uniform(); }

private:
    uint64_t s_;
};

// Smooth value noise in 0..1.
double value_noise(double x, double y, uint32_t seed);
double fractal_noise(double x, double y, uint32_t seed, int octaves);

double smoothstep(double e0, double e1, double x);
double clamp01(double x);

}  // namespace baker
