#pragma once
// A button drawn as a picture with a text label over it. `face_scale` draws a smaller button while
// the node itself stays at scale 1, the scale the roll-over effect returns to. The button takes its children's hits,
// so handlers always see the button itself as the current target.
#include <memory>
#include <string>

#include "engine/display.h"

namespace game {

class label_button : public engine::Node {
public:
    label_button(const std::string& name, const std::string& face_picture, const std::string& text,
                 float text_size = 22, float face_scale = 1);

    std::shared_ptr<engine::Bitmap> face;
    std::shared_ptr<engine::TextField> label;

    const char* class_name() const override { return "label_button"; }
};

// A picture that works as a button (icons, logos).
std::shared_ptr<engine::Bitmap> icon_button(const std::string& name, const std::string& picture, float x, float y);

}  // namespace game
