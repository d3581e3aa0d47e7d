#include "game/bonus/puzzle/Piece.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/runtime.h"
#include "game/art/bar_geometry.h"
#include "game/art/canvas.h"
#include "game/bonus/puzzle/outline_distance.h"
#include "game/events/global_dispatcher.h"
#include "game/events/screen_event.h"

namespace game {

namespace {
// How much of a dropped piece stays on the stage, on each axis, so it can still be grabbed.
constexpr float KEEP_IN_SIGHT = 30;
// The shell's controls sit along the bottom of the stage, above the game: a piece is never held
// where only they would show.
constexpr float CONTROLS_ROW = 48;

void line_to(std::vector<engine::Vec2>& path, engine::Vec2 p) {
    if (path.empty() || path.back().x != p.x || path.back().y != p.y) path.push_back(p);
}

// The soft shadow and the light along the top-left edge: painted once, when the piece is made.
constexpr float SHADOW_SOFT = 4, SHADOW_GROW = 1, SHADOW_ALPHA = 0.6f;
constexpr float LIGHT_WIDTH = 1.3f, LIGHT_ALPHA = 0.5f, LIGHT_SOFT = 0.6f;

// How far from the outline a soft edge of `soft` units, moved out by `grow`, still changes a
// pixel at one pixel per unit (with a unit to spare): beyond it a pixel is wholly in or out.
constexpr float soft_reach(float soft, float grow) { return grow + (1 + soft) / 2 + 1; }

engine::Rect bounds_of(const std::vector<engine::Vec2>& pts) {
    float l = pts[0].x, t = pts[0].y, r = l, b = t;
    for (auto& p : pts) {
        l = std::min(l, p.x), t = std::min(t, p.y);
        r = std::max(r, p.x), b = std::max(b, p.y);
    }
    return {l, t, r - l, b - t};
}

// `sdf` makes the painted shape from the outline's signed distance, measured near the edges
// alone (within `reach`) or, when `plain`, against every edge everywhere: the same pixels.
template <class Sdf>
piece_painting paint_image(const std::vector<engine::Vec2>& pts, float pad, const paint::fill& f, float soft,
                           float reach, bool plain, const Sdf& sdf) {
    engine::Rect b = bounds_of(pts);
    const float ox = b.x - pad, oy = b.y - pad;
    std::vector<engine::Vec2> local;
    local.reserve(pts.size());
    for (auto& p : pts) local.push_back({p.x - ox, p.y - oy});
    const float w = b.w + 2 * pad, h = b.h + 2 * pad;
    // One pixel per unit is plenty for a blur and keeps the cost of twenty pieces low.
    paint::canvas c(w, h, 1);
    const engine::Rect all{0, 0, w, h};
    if (plain) {
        const auto every_edge = [&local](float x, float y) { return paint::sd_polygon(x, y, local); };
        c.shape(
            all, [&](float x, float y) { return sdf(every_edge, x, y); }, f, soft);
    } else {
        // Wide enough for the light's copy moved down and right.
        const float out = LIGHT_WIDTH + 1;
        const outline_distance near(local, reach, {-out, -out, w + 2 * out, h + 2 * out});
        c.shape(
            all, [&](float x, float y) { return sdf(near, x, y); }, f, soft);
    }
    return {c.image(), -ox, -oy};
}

// Nothing is derived from a piece's pictures: their pixels are not kept beside the textures.
engine::Image drop() { return {}; }

std::shared_ptr<engine::Bitmap> bitmap_of(const std::string& name, const piece_painting& p) {
    auto bmp = engine::make<engine::Bitmap>(engine::rt().assets.from_image(name, p.image, 1, p.ox, p.oy, drop));
    bmp->name = name;
    bmp->ignore_pointer();
    return bmp;
}

// An edge of a cell: -1 straight (the board's border), 0 a blank, 1 a knob.
using edges = std::array<int, 4>;  // top, right, bottom, left

edges edges_of(const tab_record& t, int i, int j, int columns, int rows) {
    return {j > 0 ? t.up.value_or(0) : -1, i < columns - 1 ? t.right : -1, j < rows - 1 ? t.down : -1,
            i > 0 ? t.left.value_or(0) : -1};
}

std::vector<engine::Vec2> soft_outline(const edges& e, float w, float h) {
    // A cell with these edges in the smallest grid that has them.
    tab_record t;
    t.up = e[0] < 0 ? std::nullopt : std::optional<int>(e[0]);
    t.right = std::max(e[1], 0);
    t.down = std::max(e[2], 0);
    t.left = e[3] < 0 ? std::nullopt : std::optional<int>(e[3]);
    const int i = e[3] < 0 ? 0 : 1, j = e[0] < 0 ? 0 : 1;
    const int columns = i + 1 + (e[1] < 0 ? 0 : 1), rows = j + 1 + (e[2] < 0 ? 0 : 1);
    // A coarser outline is enough under a blur, and keeps the painting quick.
    return Piece::outline(t, i, j, columns, rows, w, h, 6);
}

piece_painting paint_shadow(const std::vector<engine::Vec2>& soft_pts, bool plain) {
    std::vector<engine::Vec2> shadow_pts;
    for (auto& p : soft_pts) shadow_pts.push_back({p.x + 1, p.y + 1});  // 45 degrees, 1 unit away
    return paint_image(shadow_pts, SHADOW_SOFT + 3, paint::solid(paint::hex(0x000000, SHADOW_ALPHA)), SHADOW_SOFT,
                       soft_reach(SHADOW_SOFT, SHADOW_GROW), plain,
                       [](const auto& sd, float px, float py) { return sd(px, py) - SHADOW_GROW; });
}

// Light catching the cut along the top and left: inside the piece, outside its copy moved down
// and right.
piece_painting paint_light(const std::vector<engine::Vec2>& soft_pts, bool plain) {
    return paint_image(soft_pts, 2, paint::solid(paint::hex(0xffffff, LIGHT_ALPHA)), LIGHT_SOFT,
                       soft_reach(LIGHT_SOFT, 0), plain, [](const auto& sd, float px, float py) {
                           return std::max(sd(px, py), -sd(px - LIGHT_WIDTH, py - LIGHT_WIDTH));
                       });
}

// The hairline round the cut, and the fill of a guide.
constexpr float LINE_WIDTH = 0.6f;
constexpr float LINE_ALPHA = 220.f / 255, GUIDE_ALPHA = 128.f / 255;

// Premultiplied, 0..1.
struct rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

rgba over(rgba top, rgba under) {
    const float k = 1 - top.a;
    return {top.r + under.r * k, top.g + under.g * k, top.b + under.b * k, top.a + under.a * k};
}

rgba premultiplied(const uint8_t* p) {
    const float a = float(p[3]) / 255;
    return {float(p[0]) / 255 * a, float(p[1]) / 255 * a, float(p[2]) / 255 * a, a};
}

// The painting's alpha at (x, y) units, between its pixels' centres.
float alpha_at(const piece_painting& p, float x, float y) {
    const float fx = x + p.ox - 0.5f, fy = y + p.oy - 0.5f;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const float tx = fx - float(x0), ty = fy - float(y0);
    const auto at = [&p](int px, int py) {
        if (px < 0 || py < 0 || px >= p.image.width || py >= p.image.height) return 0.f;
        return float(p.image.alpha(px, py)) / 255;
    };
    const float top = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx;
    const float bottom = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx;
    return top * (1 - ty) + bottom * ty;
}

// How much of a pixel `1 / scale` units wide, `d` units from the outline, a band of `width`
// centred on it covers.
float band_cover(float d, float width, float scale) {
    const float half_px = 0.5f / scale, half = width / 2;
    return std::max(0.f, std::min(d + half_px, half) - std::max(d - half_px, -half)) * scale;
}
}  // namespace

piece_painting Piece::picture_of(const tab_record& tabs, int i, int j, int columns, int rows, float w, float h,
                                 const engine::Image* image, float image_scale, float scale) {
    const auto pts = outline(tabs, i, j, columns, rows, w, h);
    const engine::Rect b = bounds_of(pts);
    // Whole units, so that at the image's own scale each pixel is one of the image's.
    const float pad = 2, left = std::floor(b.x) - pad, top = std::floor(b.y) - pad;
    const float uw = std::ceil(b.right()) + pad - left, uh = std::ceil(b.bottom()) + pad - top;
    const int pw = std::max(1, int(std::ceil(uw * scale))), ph = std::max(1, int(std::ceil(uh * scale)));
    const float reach = LINE_WIDTH / 2 + 1 / scale + 1;
    const outline_distance sd(pts, reach, {left, top, uw, uh});
    const bool has_image = image && !image->empty();
    piece_painting light;
    if (has_image) light = paint_light(soft_outline(edges_of(tabs, i, j, columns, rows), w, h), false);
    const engine::Vec2 corner{float(i) * w, float(j) * h};
    const float line_alpha = has_image ? LINE_ALPHA : GUIDE_ALPHA;

    piece_painting out{engine::Image(pw, ph), -left, -top};
    for (int py = 0; py < ph; ++py)
        for (int px = 0; px < pw; ++px) {
            const float x = left + (float(px) + 0.5f) / scale, y = top + (float(py) + 0.5f) / scale;
            const float d = sd(x, y);
            const float cover = std::clamp(0.5f - d * scale, 0.f, 1.f);
            rgba c;
            if (cover > 0) {
                if (has_image) {
                    const int ix = std::clamp(int(std::floor((x + corner.x) * image_scale)), 0, image->width - 1);
                    const int iy = std::clamp(int(std::floor((y + corner.y) * image_scale)), 0, image->height - 1);
                    c = premultiplied(image->pixel(ix, iy));
                    const float la = alpha_at(light, x, y);
                    if (la > 0) c = over({la, la, la, la}, c);
                } else {
                    c = {GUIDE_ALPHA, GUIDE_ALPHA, GUIDE_ALPHA, GUIDE_ALPHA};
                }
                c = {c.r * cover, c.g * cover, c.b * cover, c.a * cover};
            }
            if (std::abs(d) < reach) c = over({0, 0, 0, line_alpha * band_cover(d, LINE_WIDTH, scale)}, c);
            uint8_t* o = out.image.pixel(px, py);
            if (c.a <= 0) continue;
            const auto byte = [](float f) { return uint8_t(std::clamp(std::lround(f * 255), 0l, 255l)); };
            o[0] = byte(c.r / c.a), o[1] = byte(c.g / c.a), o[2] = byte(c.b / c.a), o[3] = byte(c.a);
        }
    return out;
}

std::pair<piece_painting, piece_painting> Piece::shadow_and_light(const tab_record& tabs, int i, int j, int columns,
                                                                  int rows, float w, float h, bool plain) {
    const auto pts = soft_outline(edges_of(tabs, i, j, columns, rows), w, h);
    return {paint_shadow(pts, plain), paint_light(pts, plain)};
}

std::vector<engine::Vec2> Piece::outline(const tab_record& tabs, int i, int j, int columns, int rows, float w, float h,
                                         int segments) {
    const float u = std::round(w / 8), v = std::round(h / 8);
    std::vector<engine::Vec2> p{{0, 0}};
    auto quad = [&](engine::Vec2 c, engine::Vec2 e) { engine::Shape::quad_to(p, c, e, segments); };
    // top
    if (j > 0) {
        const float s = tabs.up.value_or(0) == 1 ? -2 * v : 2 * v;
        line_to(p, {3 * u, 0});
        quad({2 * u, s}, {4 * u, s});
        quad({6 * u, s}, {5 * u, 0});
    }
    line_to(p, {8 * u, 0});
    // right
    if (i < columns - 1) {
        const float s = tabs.right == 1 ? 10 * u : 6 * u;
        line_to(p, {8 * u, 3 * v});
        quad({s, 2 * v}, {s, 4 * v});
        quad({s, 6 * v}, {8 * u, 5 * v});
    }
    line_to(p, {8 * u, 8 * v});
    // bottom
    if (j < rows - 1) {
        const float s = tabs.down == 1 ? 10 * v : 6 * v;
        line_to(p, {5 * u, 8 * v});
        quad({6 * u, s}, {4 * u, s});
        quad({2 * u, s}, {3 * u, 8 * v});
    }
    line_to(p, {0, 8 * v});
    // left, then closed back to the corner
    if (i > 0) {
        const float s = tabs.left.value_or(0) == 1 ? -2 * u : 2 * u;
        line_to(p, {0, 5 * v});
        quad({s, 6 * v}, {s, 4 * v});
        quad({s, 2 * v}, {0, 3 * v});
    }
    return p;
}

Piece::~Piece() {
    if (!engine::Runtime::exists()) return;
    for (auto& pic : pictures_) engine::rt().assets.release(pic);
}

void Piece::init(const piece_record& record, bool paint_now) {
    obj = record;
    name = "piece_" + std::to_string(obj.i) + "_" + std::to_string(obj.j);
    x = obj.x;
    y = obj.y;
    if (paint_now) {
        paint();
    } else {
        visible = false;  // never seen without its shadow and light
    }
    if (!obj.draggable) {
        ignore_pointer();
        return;
    }
    // The piece as a whole takes the hits of its picture.
    mouse_children = false;
    scatter();
}

void Piece::paint() {
    if (painted_) return;
    painted_ = true;
    visible = true;
    auto& assets = engine::rt().assets;
    const float scale = float(std::max(1, assets.art_scale()));
    const engine::Image* image = obj.draggable ? obj.pixels.get() : nullptr;
    const auto cut = picture_of(obj.tileObj, obj.i, obj.j, obj.horizontalPieces, obj.verticalPieces, obj.width,
                                obj.height, image, obj.pixels_scale, scale);

    if (!obj.draggable) {
        auto guide = engine::make<engine::Bitmap>(assets.from_image("guide", cut.image, scale, cut.ox, cut.oy, drop));
        guide->name = "guide";
        guide->ignore_pointer();
        pictures_.push_back(guide->picture);
        add_child(guide);
        obj.pixels.reset();
        return;
    }

    const auto soft_pts = soft_outline(edges_of(obj.tileObj, obj.i, obj.j, obj.horizontalPieces, obj.verticalPieces),
                                       obj.width, obj.height);
    auto shadow = bitmap_of("shadow", paint_shadow(soft_pts, false));
    pictures_.push_back(shadow->picture);
    add_child(shadow);

    // The piece takes the hits of this picture: on its shape, not its box.
    auto piece = engine::make<engine::Bitmap>(assets.from_image("piece", cut.image, scale, cut.ox, cut.oy, drop));
    piece->name = "piece";
    pictures_.push_back(piece->picture);
    add_child(piece);
    obj.pixels.reset();
}

void Piece::scatter() {
    auto& random = engine::rt().random;
    const double delay = SCATTER_DELAY_MS + random.next() * 1000;
    const double r1 = random.next(), r2 = random.next();
    const float pic_w = obj.image ? obj.image->width() : obj.width;
    const float pic_h = obj.image ? obj.image->height() : obj.height;
    const double to_x = std::round(r1 * (pic_w - obj.width)), to_y = std::round(r2 * (pic_h - obj.height));
    std::weak_ptr<engine::Node> weak = weak_from_this();
    engine::rt().clock.delay(delay, [weak, to_x, to_y] {
        auto me = weak.lock();
        if (!me) return;
        engine::TweenPlan fly;
        fly.seconds = FLIGHT_SECONDS;
        fly.curve = engine::Ease::BackInOut;
        fly.targets = {engine::to_x(to_x), engine::to_y(to_y)};
        std::weak_ptr<engine::Node> landed = me;
        fly.on_complete = [landed] {
            if (auto p = std::static_pointer_cast<Piece>(landed.lock())) p->addMouseEvent();
        };
        engine::rt().tweens.tween(me, std::move(fly));
    });
}

void Piece::addMouseEvent() {
    if (placed_ || movable_) return;
    movable_ = true;
    button_mode = true;
    down_listener_ = engine::listen(*this, engine::PointerType::Down,
                                    std::static_pointer_cast<Piece>(shared_from_this()), &Piece::mouseDown);
}

void Piece::mouseDown(engine::PointerEvent&) {
    if (!movable_ || placed_) return;
    if (parent()) parent()->to_top(this);
    auto& stage = engine::rt().stage;
    stage.start_drag(this);
    if (up_listener_) stage.root().off(up_listener_);
    up_listener_ = engine::listen(stage.root(), engine::PointerType::Up,
                                  std::static_pointer_cast<Piece>(shared_from_this()), &Piece::mouseUp);
}

engine::Rect Piece::drop_limits() const {
    // In the layer's units: the cell's body keeps KEEP_IN_SIGHT units inside the stage, above the
    // controls' row.
    const float left = KEEP_IN_SIGHT - obj.width, right = art::STAGE_W - KEEP_IN_SIGHT;
    const float top = KEEP_IN_SIGHT - obj.height, bottom = art::STAGE_H - CONTROLS_ROW - KEEP_IN_SIGHT;
    engine::Vec2 a{left, top}, b{right, bottom};
    if (parent()) {
        a = parent()->stage_to_local(a);
        b = parent()->stage_to_local(b);
    }
    const float x0 = std::ceil(a.x), y0 = std::ceil(a.y);
    return {x0, y0, std::floor(b.x) - x0, std::floor(b.y) - y0};
}

void Piece::mouseUp(engine::PointerEvent&) {
    if (!up_listener_) return;
    auto& stage = engine::rt().stage;
    stage.root().off(up_listener_);
    up_listener_ = 0;
    if (stage.dragged() == this) stage.stop_drag();
    x = std::round(x);
    y = std::round(y);
    // A piece let go at the edge or beyond would be out of reach for good.
    const engine::Rect keep = drop_limits();
    x = std::clamp(x, keep.x, keep.right());
    y = std::clamp(y, keep.y, keep.bottom());
    const float half = gap / 2;
    if (!(obj.x - half < x && x < obj.x + half && obj.y - half < y && y < obj.y + half)) return;
    x = obj.x;
    y = obj.y;
    placed_ = true;
    movable_ = false;
    button_mode = false;
    off(down_listener_);
    down_listener_ = 0;
    // Loose pieces stay above the placed ones.
    if (parent()) parent()->to_bottom(this);
    GlobalDispatcher::getInstance().send(ScreenEvent(ScreenEvent::BONUS1_PIECE_COMPLETED));
}

}  // namespace game
