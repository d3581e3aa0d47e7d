/*
 * Paints shapes into a float pixel buffer and turns the result into pictures for the engine. Each
 * shape method passes a bounding box and a signed distance function, negative inside, to
 * canvas::shape(), which derives antialiased coverage from the distance and blends the fill over
 * what is there. The second half caches recipes: ahead() starts painting early, picture() collects
 * those pixels or paints on the spot, and both share one entry per recipe, tied to the current art
 * scale.
 */
#include "game/art/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <memory>
#include <numbers>
#include <unordered_map>

#include "engine/runtime.h"
#include "engine/workers.h"

namespace game::paint {

namespace {
// Stops must be in ascending order of position. Outside their range the nearest end colour holds;
// with stops at 0, 0.4 and 1, t = 0.7 mixes the last two half and half.
rgba sample(const stops& s, float t) {
    if (s.empty()) return {};
    if (t <= s.front().first) return s.front().second;
    for (size_t i = 1; i < s.size(); ++i) {
        if (t > s[i].first) continue;
        float span = s[i].first - s[i - 1].first;
        float k = span > 0 ? (t - s[i - 1].first) / span : 1;
        return s[i - 1].second.mix(s[i].second, k);
    }
    return s.back().second;
}

// Rounds to nearest and then clamps, so values outside 0 to 1 cannot wrap round.
uint8_t to_byte(float v) { return uint8_t(std::clamp(std::lround(v * 255.f), 0L, 255L)); }
}  // namespace

rgba rgba::mix(const rgba& o, float t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

rgba hex(uint32_t rgb, float alpha) {
    return {float((rgb >> 16) & 0xff) / 255.f, float((rgb >> 8) & 0xff) / 255.f, float(rgb & 0xff) / 255.f, alpha};
}

fill solid(rgba c) {
    return [c](float, float) { return c; };
}

fill linear(float x0, float y0, float x1, float y1, stops s) {
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    return [=, s = std::move(s)](float x, float y) {
        // Projects the point onto the line from start to end. If both coincide, the first stop
        // fills everything.
        float t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
        return sample(s, std::clamp(t, 0.f, 1.f));
    };
}

fill radial(float cx, float cy, float r, stops s) {
    return [=, s = std::move(s)](float x, float y) {
        float t = r > 0 ? std::hypot(x - cx, y - cy) / r : 0;
        return sample(s, std::clamp(t, 0.f, 1.f));
    };
}

float sd_circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float sd_round_rect(float x, float y, float rx, float ry, float rw, float rh, float radius) {
    float hx = rw / 2, hy = rh / 2;
    // A corner cannot be rounder than half the shorter side.
    radius = std::min({radius, hx, hy});
    float qx = std::abs(x - (rx + hx)) - (hx - radius);
    float qy = std::abs(y - (ry + hy)) - (hy - radius);
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    // Outside, the distance to the inner corner box counts; inside, the nearer side does. At the
    // centre of a 10 by 10 box with radius 2 this is 0 - 3 - 2 = -5.
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

float sd_segment(float x, float y, engine::Vec2 a, engine::Vec2 b) {
    float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
    float len2 = bx * bx + by * by;
    // Clamping to the ends gives the segment round caps, and a segment of no length acts as a
    // point.
    float h = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.f, 1.f) : 0;
    return std::hypot(px - bx * h, py - by * h);
}

float sd_polygon(float x, float y, const std::vector<engine::Vec2>& v) {
    // Too few points for an area: the huge distance leaves every pixel uncovered.
    if (v.size() < 3) return 1e9f;
    // Distances stay squared until the end, which saves a root per edge.
    float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
    float sign = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = x - v[i].x, wy = y - v[i].y;
        float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.f, 1.f);
        float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        bool c1 = y >= v[i].y, c2 = y<v[j].y, c3 = ex * wy> ey * wx;
        // Each edge that a horizontal ray from the point crosses flips the sign, so an odd number
        // of crossings means inside.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

std::vector<engine::Vec2> star_points(float cx, float cy, float outer, float inner) {
    std::vector<engine::Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        constexpr float pi = std::numbers::pi_v<float>;
        // Starts at -90 degrees and steps by 36, with outer and inner radius alternating.
        float a = -pi / 2 + float(i) * pi / 5;
        float r = i % 2 ? inner : outer;
        pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return pts;
}

// Without a running engine the art is painted at scale 2.
float art_scale() { return engine::Runtime::exists() ? float(engine::rt().assets.art_scale()) : 2.f; }

// Sizes round up so a fraction of a pixel is not cut off, and each side has at least one pixel.
canvas::canvas(float w, float h, float scale)
    : w_(w),
      h_(h),
      scale_(scale),
      pw_(std::max(1, int(std::ceil(w * scale)))),
      ph_(std::max(1, int(std::ceil(h * scale)))),
      px_(size_t(pw_) * size_t(ph_) * 4, 0.f) {}

// The box must enclose the shape, since pixels beyond its padded edge are not tested.
void canvas::shape(engine::Rect b, const std::function<float(float, float)>& sdf, const fill& f, float soft) {
    const float edge = 1 + soft * scale_;  // pixels over which coverage goes from 1 to 0
    // Half the fade lies outside the outline. With soft 1 at scale 2 that is 1.5 pixels or 0.75
    // units, well within the 2 units of padding.
    const float pad = soft + 2 / scale_;
    int x0 = std::max(0, int(std::floor((b.x - pad) * scale_)));
    int y0 = std::max(0, int(std::floor((b.y - pad) * scale_)));
    int x1 = std::min(pw_, int(std::ceil((b.x + b.w + pad) * scale_)));
    int y1 = std::min(ph_, int(std::ceil((b.y + b.h + pad) * scale_)));
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            // Samples at the pixel's centre, in canvas units.
            float x = (float(px) + 0.5f) / scale_, y = (float(py) + 0.5f) / scale_;
            // On the outline itself coverage is 0.5. Without softness it is full half a pixel
            // inside and gone half a pixel outside.
            float cover = std::clamp(0.5f - sdf(x, y) * scale_ / edge, 0.f, 1.f);
            if (cover <= 0) continue;
            rgba c = f(x, y);
            float a = c.a * cover;
            if (a <= 0) continue;
            // The buffer holds colour already multiplied by alpha, which makes painting over a
            // plain sum. White at 0.5 over opaque black gives 0.5 with alpha 1.
            float* d = &px_[(size_t(py) * size_t(pw_) + size_t(px)) * 4];
            d[0] = c.r * a + d[0] * (1 - a);
            d[1] = c.g * a + d[1] * (1 - a);
            d[2] = c.b * a + d[2] * (1 - a);
            d[3] = a + d[3] * (1 - a);
        }
}

void canvas::circle(float cx, float cy, float r, const fill& f, float soft) {
    shape(
        {cx - r, cy - r, 2 * r, 2 * r}, [=](float x, float y) { return sd_circle(x, y, cx, cy, r); }, f, soft);
}

void canvas::ring(float cx, float cy, float r, float t, const fill& f, float soft) {
    // The stroke is centred on r: radius 10 and thickness 2 cover 9 to 11.
    float o = r + t / 2;
    shape(
        {cx - o, cy - o, 2 * o, 2 * o}, [=](float x, float y) { return std::abs(sd_circle(x, y, cx, cy, r)) - t / 2; },
        f, soft);
}

void canvas::round_rect(float x, float y, float w, float h, float radius, const fill& f, float soft) {
    shape(
        {x, y, w, h}, [=](float px, float py) { return sd_round_rect(px, py, x, y, w, h, radius); }, f, soft);
}

void canvas::capsule(engine::Vec2 a, engine::Vec2 b, float r, const fill& f, float soft) {
    engine::Rect box{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::abs(a.x - b.x) + 2 * r,
                     std::abs(a.y - b.y) + 2 * r};
    shape(
        box, [=](float x, float y) { return sd_segment(x, y, a, b) - r; }, f, soft);
}

void canvas::polygon(const std::vector<engine::Vec2>& pts, const fill& f, float soft) {
    if (pts.empty()) return;
    float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (auto& p : pts) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Capturing pts by reference is enough because shape() finishes before this returns.
    shape(
        {x0, y0, x1 - x0, y1 - y0}, [&pts](float x, float y) { return sd_polygon(x, y, pts); }, f, soft);
}

engine::Image canvas::image() const {
    engine::Image img(pw_, ph_);
    for (size_t i = 0; i < size_t(pw_) * size_t(ph_); ++i) {
        const float* s = &px_[i * 4];
        uint8_t* d = &img.rgba[i * 4];
        float a = s[3];
        if (a <= 0) continue;
        // Divides the alpha back out, as the image stores plain colour; skipping empty pixels
        // above avoids dividing by zero.
        d[0] = to_byte(s[0] / a);
        d[1] = to_byte(s[1] / a);
        d[2] = to_byte(s[2] / a);
        d[3] = to_byte(a);
    }
    return img;
}

// Turns dimensions into cache key text: 12 and 7.5 become "12x7.5". Another size therefore gets
// another entry.
std::string sizes(std::initializer_list<float> units) {
    std::string out;
    char buf[32];
    for (float u : units) {
        std::snprintf(buf, sizeof buf, "%s%g", out.empty() ? "" : "x", double(u));
        out += buf;
    }
    return out;
}

namespace {
struct painted {
    engine::Image image;
    float scale = 0;
};

painted paint_now(const painter& paint, float scale) {
    const canvas cv = paint(scale);
    // Reports the canvas's own scale, since a painter may choose one other than it was asked for.
    return {cv.image(), cv.scale()};
}

// What was painted of each recipe, by name and sizes: its picture while anything holds it (the
// assets paint it again when the art's scale changes), and pixels painted ahead or kept, for the
// art scale they were painted for. Game thread only; the painting ahead reads nothing of it.
struct made_entry {
    float scale = 0;
    std::shared_future<painted> pixels;
    std::weak_ptr<const engine::Picture> shown;
};
made_entry& entry_of(const recipe& r) {
    static std::unordered_map<std::string, made_entry> made;
    // Name and sizes are the whole identity, so two recipes that share both must paint the same
    // thing. The returned reference stays valid when the map grows.
    made_entry& e = made[r.name + "@" + r.sizes];
    if (e.scale != art_scale()) {
        e.scale = art_scale();
        // Pixels for the old scale are useless now. If they are still being painted on a worker,
        // letting go of the last future waits for it.
        e.pixels = {};
    }
    return e;
}
}  // namespace

void ahead(const recipe& r) {
    made_entry& e = entry_of(r);
    if (e.pixels.valid() || !e.shown.expired()) return;
    // Deferred work runs inside the get() in picture(), so without threads the painting simply
    // happens there.
    const auto how = engine::HAS_WORKERS ? std::launch::async : std::launch::deferred;
    // Painter and scale are copied into the task, which may run on another thread; the painter
    // must not rely on game thread state.
    e.pixels = std::async(how, [paint = r.paint, scale = e.scale] { return paint_now(paint, scale); }).share();
}

engine::PictureRef picture(const recipe& r) {
    made_entry& e = entry_of(r);
    if (auto pic = e.shown.lock()) return pic;
    painted p = e.pixels.valid() ? e.pixels.get() : paint_now(r.paint, e.scale);
    // Wraps the finished pixels in a ready-made future, so a later call finds them just as if they
    // had been painted ahead. p is copied here, before its image is moved away below.
    if (r.keep && !e.pixels.valid())
        e.pixels = std::async(std::launch::deferred, [p] { return p; }).share();
    else if (!r.keep)
        e.pixels = {};
    // Owns its copy of the painter, because the assets may call it long after the recipe is gone.
    auto paint = [paint = r.paint](int art_scale, float& scale) {
        painted again = paint_now(paint, float(art_scale));
        scale = again.scale;
        return std::move(again.image);
    };
    auto pic = engine::rt().assets.painted(r.name, r.ox, r.oy, paint, std::move(p.image), p.scale, int(e.scale));
    // Held weakly, so the cache does not keep the picture alive; once it is dropped, the next call
    // makes a new one.
    e.shown = pic;
    return pic;
}

}  // namespace game::paint
