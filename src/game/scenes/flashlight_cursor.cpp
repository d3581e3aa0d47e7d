#include "game/scenes/flashlight_cursor.h"

#include <algorithm>

#include "engine/platform_api.h"
#include "engine/runtime.h"
#include "game/scenes/scene_module.h"

namespace game {

namespace {
engine::PictureRef picture_named(const std::string& name) {
    if (!engine::Runtime::exists() || !engine::rt().assets.has_picture(name)) return nullptr;
    return engine::rt().assets.picture(name);
}

engine::Rect meet(const engine::Rect& a, const engine::Rect& b) {
    const float l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    const float r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
    if (r <= l || btm <= t) return {};
    return {l, t, r - l, btm - t};
}

// The fills reach this far into the hole picture's solid rim and past the mask: pixel rounding
// may leave a hair of lit picture between two draws that only touch.
constexpr float OVERLAP = 1;
}  // namespace

mc_flashlight_cursor::mc_flashlight_cursor(const std::string& dark_picture, const std::string& torch_picture)
    : engine::Clip(1) {
    name = "cursor_flashlight";
    stop();
    dark = engine::make<engine::Bitmap>(picture_named(dark_picture));
    dark->name = "dark";
    add_child(dark);
    dark_around = engine::make<engine::Shape>();
    dark_around->name = "dark_around";
    add_child(dark_around);
    torch = engine::make<engine::Bitmap>(picture_named(torch_picture));
    torch->name = "torch";
    add_child(torch);
    ignore_pointer();
    lay_out();
}

void mc_flashlight_cursor::place_at(engine::Vec2 p) {
    x = p.x;
    y = p.y;
    lay_out();
}

void mc_flashlight_cursor::enter_frame() {
    engine::Clip::enter_frame();
    if (x != laid_out_at_.x || y != laid_out_at_.y) lay_out();
}

void mc_flashlight_cursor::lay_out() {
    laid_out_at_ = {x, y};
    // The darkness covers the picture only: the inventory bar below stays readable.
    const engine::Rect picture{-x, -y, scene_layout::STAGE_W, scene_layout::PLAY_H};
    dark->has_mask = true;
    dark->mask = picture;
    // As far as a stage-sized reach around the light: parked off stage, it darkens nothing.
    const engine::Rect reach{-scene_layout::STAGE_W, -float(engine::STAGE_HEIGHT), 2 * scene_layout::STAGE_W,
                             2 * float(engine::STAGE_HEIGHT)};
    fill_around(meet(picture, reach));
    clip_lit(dark_around->visible);
    place_torch();
}

void mc_flashlight_cursor::clip_lit(bool dark_shown) {
    auto scene = lit_.lock();
    if (!scene) return;
    const bool upright = scene->scale_x == 1 && scene->scale_y == 1 && scene->rotation == 0;
    const engine::Rect hole = dark->picture ? dark->picture->local_rect() : engine::Rect{};
    scene->shown_parts.clear();
    if (!dark_shown || !upright || hole.empty()) return;
    scene->shown_parts = {{x + hole.x - scene->x, y + hole.y - scene->y, hole.w, hole.h},
                          {-scene->x, scene_layout::PLAY_H - scene->y, scene_layout::STAGE_W,
                           float(engine::STAGE_HEIGHT) - scene_layout::PLAY_H}};
}

void mc_flashlight_cursor::fill_around(const engine::Rect& area) {
    dark_around->clear();
    dark_around->visible = !area.empty();
    if (area.empty()) return;
    dark_around->has_mask = true;
    dark_around->mask = area;
    const engine::Rect hole = dark->picture ? dark->picture->local_rect() : engine::Rect{};
    const float l = area.x - OVERLAP, t = area.y - OVERLAP, r = area.right() + OVERLAP, b = area.bottom() + OVERLAP;
    if (hole.empty()) {
        dark_around->fill_rect({l, t, r - l, b - t}, DARK);
        return;
    }
    // Above and below the hole across the whole width, and beside it.
    dark_around->fill_rect({l, t, r - l, hole.y + OVERLAP - t}, DARK);
    dark_around->fill_rect({l, hole.bottom() - OVERLAP, r - l, b - hole.bottom() + OVERLAP}, DARK);
    dark_around->fill_rect({l, hole.y, hole.x + OVERLAP - l, hole.h}, DARK);
    dark_around->fill_rect({hole.right() - OVERLAP, hole.y, r - hole.right() + OVERLAP, hole.h}, DARK);
}

void mc_flashlight_cursor::place_torch() {
    if (!torch->picture) return;
    const engine::Rect r = torch->picture->local_rect();
    // Lower right of the light; turned over to the left where the stage would cut it off, and
    // above where it would lie on the bar.
    const float sx = x + TORCH_CLEAR + r.w > scene_layout::STAGE_W ? -1.f : 1.f;
    const float sy = y + TORCH_CLEAR + r.h > scene_layout::PLAY_H ? -1.f : 1.f;
    torch->scale_x = sx;
    torch->scale_y = sy;
    torch->x = sx * (TORCH_CLEAR - r.x);
    torch->y = sy * (TORCH_CLEAR - r.y);
}

}  // namespace game
