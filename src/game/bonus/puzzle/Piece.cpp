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

std::shared_ptr<engine::Bitmap> bitmap_of(const std::string& name, const piece_painting& p) {
    auto bmp = engine::make<engine::Bitmap>(engine::rt().assets.from_image(name, p.image, 1, p.ox, p.oy));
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
}  // namespace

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
    const auto pts =
        outline(obj.tileObj, obj.i, obj.j, obj.horizontalPieces, obj.verticalPieces, obj.width, obj.height);
    const engine::Vec2 corner{float(obj.i) * obj.width, float(obj.j) * obj.height};

    if (!obj.draggable) {
        auto guide = engine::make<engine::Shape>();
        guide->name = "fill";
        guide->fill_polygon(pts, engine::Color::rgb(0xffffff, 128));
        guide->stroke(pts, 0.6f, engine::Color::rgb(0x000000, 128), true);
        add_child(guide);
        return;
    }

    const auto [shadow_paint, light_paint] =
        shadow_and_light(obj.tileObj, obj.i, obj.j, obj.horizontalPieces, obj.verticalPieces, obj.width, obj.height);
    auto shadow = bitmap_of("shadow", shadow_paint);
    pictures_.push_back(shadow->picture);
    add_child(shadow);

    // The picture, each point showing the picture at its own place in it.
    std::vector<engine::Vec2> in_picture;
    in_picture.reserve(pts.size());
    for (auto& p : pts) in_picture.push_back({p.x + corner.x, p.y + corner.y});
    auto fill = engine::make<engine::Shape>();
    fill->name = "fill";
    fill->x = -corner.x;
    fill->y = -corner.y;
    fill->fill_polygon(in_picture, obj.image);
    add_child(fill);

    auto light = bitmap_of("light", light_paint);
    pictures_.push_back(light->picture);
    add_child(light);

    auto line = engine::make<engine::Shape>();
    line->name = "line";
    line->stroke(pts, 0.6f, engine::Color::rgb(0x000000, 220), true);
    line->ignore_pointer();
    add_child(line);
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
