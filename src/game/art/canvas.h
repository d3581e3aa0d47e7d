#pragma once
// A small anti-aliased painter for the hint bar's pictures, which have no baked art: shapes are
// signed distance fields, filled with solid colours or gradients, with soft edges for shadows
// and glows. Everything is painted at the art's scale, once, and again if the art turns to the other.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/geom.h"
#include "engine/image.h"
#include "engine/picture.h"

namespace game::paint {

struct rgba {
    float r = 0, g = 0, b = 0, a = 0;  // 0..1, straight
    rgba with_alpha(float alpha) const { return {r, g, b, a * alpha}; }
    rgba mix(const rgba& o, float t) const;
};
rgba hex(uint32_t rgb, float alpha = 1);

// Colour at a point, in the canvas's units.
using fill = std::function<rgba(float x, float y)>;
fill solid(rgba c);
// Stops are (position 0..1, colour), in order.
using stops = std::vector<std::pair<float, rgba>>;
fill linear(float x0, float y0, float x1, float y1, stops s);
fill radial(float cx, float cy, float r, stops s);

// Pixels per stage unit of the pictures painted here: those of the loaded art (2 without a
// runtime). Read on the game thread; a canvas painted on a worker is given it.
float art_scale();

class canvas {
public:
    // w x h stage units, `scale` pixels per unit.
    canvas(float w, float h, float scale = art_scale());

    float width() const { return w_; }
    float height() const { return h_; }

    // `soft` widens the edge into a blur of that many units (0: a crisp anti-aliased edge).
    void circle(float cx, float cy, float r, const fill& f, float soft = 0);
    void ring(float cx, float cy, float r, float thickness, const fill& f, float soft = 0);
    void round_rect(float x, float y, float w, float h, float radius, const fill& f, float soft = 0);
    void capsule(engine::Vec2 a, engine::Vec2 b, float r, const fill& f, float soft = 0);
    void polygon(const std::vector<engine::Vec2>& points, const fill& f, float soft = 0);
    // Any shape given by its signed distance (units, negative inside), inside `bounds`.
    void shape(engine::Rect bounds, const std::function<float(float, float)>& sdf, const fill& f, float soft = 0);

    float scale() const { return scale_; }
    engine::Image image() const;

private:
    float w_, h_, scale_;
    int pw_, ph_;
    std::vector<float> px_;  // premultiplied rgba
};

// How to paint one picture: `paint` is given the scale to paint at (which it may overrule), the
// registration point is (ox, oy) units from the top-left, and `sizes` tells apart paintings of one
// name at other sizes. `paint` must own what it reads: it may run on a worker, and a tinted copy
// has it paint again, the pixels not being kept beside the texture.
using painter = std::function<canvas(float scale)>;
struct recipe {
    std::string name;
    std::string sizes;
    float ox = 0, oy = 0;
    painter paint;
    bool keep = false;  // hold the pixels after use: a picture made again and again is not painted again
};
// The sizes of a recipe, as its `sizes`.
std::string sizes(std::initializer_list<float> units);

// Starts painting a recipe on a worker at the art's scale (where it is wanted, without workers),
// so that the screen that shows it does not paint on the game thread.
void ahead(const recipe& r);
// The picture of a recipe at the art's scale: the one still held if any (so that alike pictures
// share one texture), else from the pixels painted ahead, else painted now.
engine::PictureRef picture(const recipe& r);

// Signed distances, in units.
float sd_circle(float x, float y, float cx, float cy, float r);
float sd_round_rect(float x, float y, float rx, float ry, float rw, float rh, float radius);
float sd_segment(float x, float y, engine::Vec2 a, engine::Vec2 b);
float sd_polygon(float x, float y, const std::vector<engine::Vec2>& pts);

// A five-pointed star's outline around (cx, cy), point upwards.
std::vector<engine::Vec2> star_points(float cx, float cy, float outer, float inner);

}  // namespace game::paint
