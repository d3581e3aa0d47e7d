#pragma once
// A button of the bet panel: live (raised face, full alpha) or dimmed (the same face pressed
// into the panel, half alpha). The button takes its children's hits, so its handlers always see
// the button itself.
#include <functional>
#include <memory>
#include <string>

#include "engine/display.h"

namespace game {

class root_services;

class bet_button : public engine::Node {
public:
    // `text` may be empty for a face that carries its own glyph.
    bet_button(const std::string& name, const std::string& up_picture, const std::string& down_picture,
               const std::string& text = "", float text_size = 20);

    std::shared_ptr<engine::Bitmap> face;
    std::shared_ptr<engine::TextField> label;

    bool live() const { return live_; }
    // Live: `on_click` runs on a click, with the root's grow-under-pointer effect. Dimmed: no
    // clicks and no effect.
    void set_live(bool live, root_services* root, std::function<void()> on_click = {});

    const char* class_name() const override { return "bet_button"; }

private:
    engine::PictureRef up_, down_;
    bool live_ = true;
    float label_y_ = 0;
};

}  // namespace game
