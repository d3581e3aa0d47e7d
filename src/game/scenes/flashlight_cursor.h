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

    mc_flashlight_cursor(const std::string& dark_picture, const std::string& torch_picture);

    // The darkness, twice over: one layer of the picture still lets the brightest items glow through.
    std::shared_ptr<engine::Bitmap> dark, dark_2;  // the hole of its picture is at the origin
    std::shared_ptr<engine::Bitmap> torch;

    // Centres the lit circle on a point of the parent's space.
    void place_at(engine::Vec2 p);
    void park() { place_at({PARKED_X, y}); }

    void enter_frame() override;
    const char* class_name() const override { return "mc_flashlight_cursor"; }

private:
    void clip_to_picture();
};

}  // namespace game
