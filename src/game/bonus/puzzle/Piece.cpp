#include "game/bonus/puzzle/Piece.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/runtime.h"
#include "engine/workers.h"
#include "game/art/bar_geometry.h"
#include "game/art/canvas.h"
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
constexpr float LIGHT_WIDTH = 1.3f, LIGHT_ALPHA = 0.5f;

engine::Rect bounds_of(const std::vector<engine::Vec2>& pts) {
    float l = pts[0].x, t = pts[0].y, r = l, b = t;
    for (auto& p : pts) {
        l = std::min(l, p.x), t = std::min(t, p.y);
        r = std::max(r, p.x), b = std::max(b, p.y);
    }
    return {l, t, r - l, b - t};
}

using painting = piece_painting;

painting paint_image(const std::vector<engine::Vec2>& pts, float pad, const paint::fill& f, float soft,
                     const std::function<float(const std::vector<engine::Vec2>&, float, float)>& sdf) {
    engine::Rect b = bounds_of(pts);
    const float ox = b.x - pad, oy = b.y - pad;
    std::vector<engine::Vec2> local;
    local.reserve(pts.size());
    for (auto& p : pts) local.push_back({p.x - ox, p.y - oy});
    // One pixel per unit is plenty for a blur and keeps the cost of twenty pieces low.
    paint::canvas c(b.w + 2 * pad, b.h + 2 * pad, 1);
    c.shape(
        {0, 0, b.w + 2 * pad, b.h + 2 * pad}, [&](float x, float y) { return sdf(local, x, y); }, f, soft);
    return {c.image(), -ox, -oy};
}

std::shared_ptr<engine::Bitmap> bitmap_of(const std::string& name, const painting& p) {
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

painting paint_shadow(const std::vector<engine::Vec2>& soft_pts) {
    std::vector<engine::Vec2> shadow_pts;
    for (auto& p : soft_pts) shadow_pts.push_back({p.x + 1, p.y + 1});  // 45 degrees, 1 unit away
    return paint_image(shadow_pts, SHADOW_SOFT + 3, paint::solid(paint::hex(0x000000, SHADOW_ALPHA)), SHADOW_SOFT,
                       [](const std::vector<engine::Vec2>& v, float px, float py) {
                           return paint::sd_polygon(px, py, v) - SHADOW_GROW;
                       });
}

// Light catching the cut along the top and left: inside the piece, outside its copy moved down
// and right.
painting paint_light(const std::vector<engine::Vec2>& soft_pts) {
    return paint_image(soft_pts, 2, paint::solid(paint::hex(0xffffff, LIGHT_ALPHA)), 0.6f,
                       [](const std::vector<engine::Vec2>& v, float px, float py) {
                           return std::max(paint::sd_polygon(px, py, v),
                                           -paint::sd_polygon(px - LIGHT_WIDTH, py - LIGHT_WIDTH, v));
                       });
}

// A painting of one colour kept as its alpha alone (a quarter of the bytes), or whole if it is
// not of one colour.
struct kept_painting {
    float ox = 0, oy = 0;
    int w = 0, h = 0;
    std::array<uint8_t, 3> rgb{};
    std::vector<uint8_t> alpha, rgba;

    explicit kept_painting(painting p) : ox(p.ox), oy(p.oy), w(p.image.width), h(p.image.height) {
        const auto& px = p.image.rgba;
        bool found = false, one_colour = true;
        for (size_t i = 0; i < px.size() && one_colour; i += 4) {
            const std::array<uint8_t, 3> c{px[i], px[i + 1], px[i + 2]};
            if (px[i + 3] == 0) {
                one_colour = c == std::array<uint8_t, 3>{};
            } else if (!found) {
                rgb = c, found = true;
            } else {
                one_colour = c == rgb;
            }
        }
        if (!one_colour) {
            rgba = std::move(p.image.rgba);
            return;
        }
        alpha.resize(px.size() / 4);
        for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = px[i * 4 + 3];
    }

    painting get() const {
        painting p{engine::Image(w, h), ox, oy};
        if (!rgba.empty()) {
            p.image.rgba = rgba;
            return p;
        }
        for (size_t i = 0; i < alpha.size(); ++i) {
            if (alpha[i] == 0) continue;
            uint8_t* d = &p.image.rgba[i * 4];
            d[0] = rgb[0], d[1] = rgb[1], d[2] = rgb[2], d[3] = alpha[i];
        }
        return p;
    }
};

// Whether a grid of n cells along an axis has a cell with `inner` of its two edges on that axis
// not on the border.
bool fits_axis(int n, int inner) { return n == 1 ? inner == 0 : n == 2 ? inner == 1 : inner >= 1; }

// The shadow and light of every edge shape a cell can have (64 in a grid of at least 3 x 3),
// painted on a worker thread so that the frame building the jigsaw only turns twenty of them
// into pictures.
class prepared_paintings {
public:
    static prepared_paintings& shared() {
        static prepared_paintings p;
        return p;
    }
    ~prepared_paintings() {
        stop_ = true;
        finish();
    }

    void start(float w, float h, int columns, int rows) {
        if (!engine::HAS_WORKERS) return;  // each is painted when wanted
        std::lock_guard lock(mutex_);
        if (started_) return;
        started_ = true;
        w_ = w, h_ = h;
        worker_ = std::thread([this, w, h, columns, rows] {
            for (int code = 0; code < 81 && !stop_; ++code) {
                edges e{};
                for (int k = 0, c = code; k < 4; ++k, c /= 3) e[size_t(k)] = c % 3 - 1;
                if (!fits_axis(columns, (e[1] >= 0) + (e[3] >= 0)) || !fits_axis(rows, (e[0] >= 0) + (e[2] >= 0)))
                    continue;
                const auto pts = soft_outline(e, w, h);
                auto pair = std::make_shared<const std::pair<kept_painting, kept_painting>>(
                    kept_painting(paint_shadow(pts)), kept_painting(paint_light(pts)));
                std::lock_guard lock(mutex_);
                done_[e] = std::move(pair);
            }
        });
    }

    // The shadow and light for these edges: the prepared ones if the worker has them, else
    // painted here, which is what the worker would make.
    std::pair<painting, painting> take(const edges& e, float w, float h, bool prepared_ok, bool* prepared) {
        std::shared_ptr<const std::pair<kept_painting, kept_painting>> found;
        {
            std::lock_guard lock(mutex_);
            if (prepared_ok && w == w_ && h == h_)
                if (auto it = done_.find(e); it != done_.end()) found = it->second;
        }
        if (prepared) *prepared = found != nullptr;
        if (found) return {found->first.get(), found->second.get()};
        const auto pts = soft_outline(e, w, h);
        return {paint_shadow(pts), paint_light(pts)};
    }

    void finish() {
        std::thread t;
        {
            std::lock_guard lock(mutex_);
            t = std::move(worker_);
        }
        if (t.joinable()) t.join();
    }

private:
    std::mutex mutex_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    bool started_ = false;
    float w_ = 0, h_ = 0;
    std::map<edges, std::shared_ptr<const std::pair<kept_painting, kept_painting>>> done_;
};
}  // namespace

void Piece::prepare_paintings(float w, float h, int columns, int rows) {
    prepared_paintings::shared().start(w, h, columns, rows);
}

void Piece::finish_prepared_paintings() { prepared_paintings::shared().finish(); }

std::pair<piece_painting, piece_painting> Piece::shadow_and_light(const tab_record& tabs, int i, int j, int columns,
                                                                  int rows, float w, float h, bool prepared_ok,
                                                                  bool* prepared) {
    return prepared_paintings::shared().take(edges_of(tabs, i, j, columns, rows), w, h, prepared_ok, prepared);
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
    for (auto& pic : painted_) engine::rt().assets.release(pic);
}

void Piece::init(const piece_record& record) {
    obj = record;
    name = "piece_" + std::to_string(obj.i) + "_" + std::to_string(obj.j);
    x = obj.x;
    y = obj.y;
    draw();
    if (!obj.draggable) {
        ignore_pointer();
        return;
    }
    // The piece as a whole takes the hits of its picture.
    mouse_children = false;
    scatter();
}

void Piece::draw() {
    remove_all_children();
    if (engine::Runtime::exists())
        for (auto& pic : painted_) engine::rt().assets.release(pic);
    painted_.clear();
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
    painted_.push_back(shadow->picture);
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
    painted_.push_back(light->picture);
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
