/*
 * Adds the night picture and the flashlight cursor to a module clip, and switches the light on and
 * off. The move listener exists just while the light is on, and its id doubles as the on/off
 * state. The cursor starts parked off the stage.
 */
#include "game/scenes/flashlight_layer.h"

#include "engine/runtime.h"

namespace game {

night_layer::night_layer(std::string night_picture, std::string dark_picture, std::string torch_picture)
    : scene_module("night"),
      night_picture_(std::move(night_picture)),
      dark_picture_(std::move(dark_picture)),
      torch_picture_(std::move(torch_picture)) {}

void night_layer::add_backdrop_layers() {
    night_backdrop = engine::make<engine::Bitmap>();
    night_backdrop->name = "night_backdrop";
    if (engine::Runtime::exists() && engine::rt().assets.has_picture(night_picture_))
        night_backdrop->picture = engine::rt().assets.picture(night_picture_);
    add_child(night_backdrop);
}

void night_layer::add_top_layers() {
    cursor_flashlight = engine::make<mc_flashlight_cursor>(dark_picture_, torch_picture_);
    // The backdrop must exist by now: the cursor keeps a weak link to it and limits what is drawn
    // of it.
    cursor_flashlight->light_only(night_backdrop);
    cursor_flashlight->park();
    add_child(cursor_flashlight);
}

void night_layer::flashlight_on() {
    if (!cursor_flashlight) return;
    // Switching on twice keeps the one listener.
    if (!move_listener_) {
        auto self = std::static_pointer_cast<night_layer>(shared_from_this());
        move_listener_ = engine::listen(*this, engine::PointerType::Move, self, &night_layer::flashlight_move);
    }
    // The light goes to the pointer at once, without waiting for its first move.
    engine::Vec2 p = engine::Runtime::exists() ? engine::rt().stage.pointer() : engine::Vec2{};
    cursor_flashlight->place_at(parent() ? stage_to_local(p) : p);
}

void night_layer::flashlight_off() {
    if (move_listener_) off(move_listener_);
    move_listener_ = 0;
    if (cursor_flashlight) cursor_flashlight->park();
}

void night_layer::flashlight_move(engine::PointerEvent& e) {
    if (!cursor_flashlight) return;
    cursor_flashlight->place_at(stage_to_local(e.stage));
    cursor_flashlight->ignore_pointer();
}

}  // namespace game
