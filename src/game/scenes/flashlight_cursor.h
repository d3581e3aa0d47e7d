#pragma once
// What the player sees of a night scene: darkness over the picture with a soft lit circle at the
// pointer, and the torch itself. It never takes the pointer, so clicks reach the items beneath.
#include <memory>
#include <string>

#include "engine/display.h"

namespace game {

class mc_flashlight_cursor : public engine::Clip {
public:
    static constexpr float PARKED_X = 2000;
    // The dark at the rim of the baker's hole picture, which the fill around it must match; solid,
    // so that what lies under it need not be drawn (the rim's last step of alpha cannot be seen).
    static constexpr engine::Color DARK{0x03, 0x05, 0x0c, 255};
    // The torch keeps out of this square around the lit point, so an item the player points at
    // stays in full view; it lies at the rim of the light, its lamp end towards the middle.
    static constexpr float TORCH_CLEAR = 50;

    mc_flashlight_cursor(const std::string& dark_picture, const std::string& torch_picture);

    // The soft hole, centred on the origin, copied at display size; `dark_around` fills the rest
    // of the picture with solid dark, which costs far less than one big soft picture.
    std::shared_ptr<engine::Bitmap> dark;
    std::shared_ptr<engine::Shape> dark_around;
    std::shared_ptr<engine::Bitmap> torch;

    // Centres the lit circle on a point of the parent's space.
    void place_at(engine::Vec2 p);
    void park() { place_at({PARKED_X, y}); }

    // While the light is on, `scene` (a sibling, upright and unscaled) is drawn only inside the
    // hole and below the picture: the dark covers the rest of it anyway.
    void light_only(const std::shared_ptr<engine::Bitmap>& scene) { lit_ = scene; }

    void enter_frame() override;
    const char* class_name() const override { return "mc_flashlight_cursor"; }

private:
    engine::Vec2 laid_out_at_{-1e9f, -1e9f};
    std::weak_ptr<engine::Bitmap> lit_;
    void clip_lit(bool dark_shown);
    void lay_out();
    void fill_around(const engine::Rect& area);
    void place_torch();
};

}  // namespace game
