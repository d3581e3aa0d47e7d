#pragma once
// The flashlight hint: a clip over the scenes that waits on frame 1 and, from frame 2, dims the
// stage and sweeps a beam of light across the play area. It hears FIRE_HINT itself.
#include <memory>

#include "engine/display.h"
#include "game/events/bus_listener.h"
#include "game/events/screen_event.h"

namespace game {

class flashlight_hint_clip : public engine::Clip, public bus_listener {
public:
    static constexpr int FRAMES = 150;  // 2.5 s of animation after the idle frame
    static constexpr float DARKNESS = 0.72f;

    flashlight_hint_clip();
    // Starts painting the darkness on a worker, so that making the clip later costs little.
    static void prepare_art();

    std::shared_ptr<engine::Bitmap> darkness;  // the stage dimmed, with a soft hole of light
    std::shared_ptr<engine::Bitmap> glow;      // warm light added in the hole

    void flashlight_hint(const ScreenEvent& e);

    const char* class_name() const override { return "flashlight_hint_clip"; }

protected:
    void arrived(int frame) override;

private:
    void place_beam(int frame);
};

}  // namespace game
