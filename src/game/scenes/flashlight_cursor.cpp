#include "game/scenes/flashlight_cursor.h"

#include "engine/runtime.h"
#include "game/scenes/scene_module.h"

namespace game {

namespace {
engine::PictureRef picture_named(const std::string& name) {
    if (!engine::Runtime::exists() || !engine::rt().assets.has_picture(name)) return nullptr;
    return engine::rt().assets.picture(name);
}
}  // namespace

mc_flashlight_cursor::mc_flashlight_cursor(const std::string& dark_picture, const std::string& torch_picture)
    : engine::Clip(1) {
    name = "cursor_flashlight";
    stop();
    dark = engine::make<engine::Bitmap>(picture_named(dark_picture));
    dark->name = "dark";
    add_child(dark);
    dark_2 = engine::make<engine::Bitmap>(dark->picture);
    dark_2->name = "dark_2";
    add_child(dark_2);
    torch = engine::make<engine::Bitmap>(picture_named(torch_picture));
    torch->name = "torch";
    add_child(torch);
    ignore_pointer();
    clip_to_picture();
}

void mc_flashlight_cursor::place_at(engine::Vec2 p) {
    x = p.x;
    y = p.y;
    clip_to_picture();
}

// The darkness covers the picture only: the inventory bar below stays readable.
void mc_flashlight_cursor::clip_to_picture() {
    for (auto* d : {dark.get(), dark_2.get()}) {
        d->has_mask = true;
        d->mask = {-x, -y, scene_layout::STAGE_W, scene_layout::PLAY_H};
    }
}

void mc_flashlight_cursor::enter_frame() {
    engine::Clip::enter_frame();
    clip_to_picture();
}

}  // namespace game
