#pragma once
// The module clip of a night round: the scene at night, and the flashlight that follows the
// pointer while it is over the clip's content.
#include <cstdint>
#include <memory>
#include <string>

#include "game/scenes/flashlight_cursor.h"
#include "game/scenes/scene_module.h"

namespace game {

class night_layer : public scene_module {
public:
    night_layer(std::string night_picture, std::string dark_picture, std::string torch_picture);

    std::shared_ptr<engine::Bitmap> night_backdrop;
    std::shared_ptr<mc_flashlight_cursor> cursor_flashlight;

    void flashlight_on();
    void flashlight_off();
    void flashlight_move(engine::PointerEvent& e);
    bool flashlight_is_on() const { return move_listener_ != 0; }

    const char* class_name() const override { return "night_layer"; }

protected:
    void add_backdrop_layers() override;
    void add_top_layers() override;

private:
    std::string night_picture_, dark_picture_, torch_picture_;
    uint64_t move_listener_ = 0;
};

}  // namespace game
