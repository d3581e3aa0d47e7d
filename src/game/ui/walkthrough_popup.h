#pragma once
// A small speech bubble of the hint walkthrough, and of the specific-item instruction. Its tail
// points down at a control; the tip lies at `tip_dx`, `tip_dy` from the registration point.
// While it is on stage a soft ring pulses around the control it points at.
#include <memory>
#include <string>

#include "engine/display.h"
#include "game/ui/label_button.h"

namespace game {

class walkthrough_popup : public engine::Node {
public:
    static constexpr float PARKED_X = -500;
    static constexpr float W = 250;

    struct look {
        std::string bubble = "walkthrough_bubble";  // the baked picture, tip at its registration point
        float height = 118;
        float tail = 16;
        float body_left = -44;  // the body's left edge from the tip
        float tip_dx = 0, tip_dy = 0;
        // The pointed control's centre from the registration point, and its size; a zero size
        // draws no ring.
        float target_dx = 0, target_dy = 0, target_w = 0, target_h = 0;
        bool with_ok = true;
    };

    walkthrough_popup(const std::string& name, const std::string& title, const std::string& text, look l);

    std::shared_ptr<engine::Bitmap> bubble;
    std::shared_ptr<engine::Bitmap> ring;  // null without a pointed control
    std::shared_ptr<engine::TextField> title;
    std::shared_ptr<engine::TextField> txt;
    std::shared_ptr<label_button> btn_ok;  // null without

    // Starts the ring's pulse; it stops by itself once the popup is parked.
    void pulse();

    const char* class_name() const override { return "walkthrough_popup"; }

private:
    bool pulsing_ = false;
};

}  // namespace game
