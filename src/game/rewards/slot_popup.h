#pragma once
// A popup of the slot wheel: a panel with a heading, a line of text and Continue. It stands by
// the bottom edge of the stage, beside the guide, and grows up from there; the panel itself
// sits in the play area above the hint bar.
#include <memory>
#include <string>

#include "engine/display.h"
#include "game/ui/label_button.h"

namespace game {

class slot_popup : public engine::Node {
public:
    static constexpr float BODY_DY = -302;  // the panel's centre, from the registration point

    slot_popup(const std::string& name, const std::string& heading, const std::string& text);

    std::shared_ptr<engine::TextField> heading;
    std::shared_ptr<engine::TextField> _counter;  // the body text
    std::shared_ptr<engine::Bitmap> icon;         // a picture beside the text; none until set
    std::shared_ptr<label_button> btn_continue;

    void set_text(const std::string& text);
    void set_icon(engine::PictureRef picture, float scale = 1);

    const char* class_name() const override { return "slot_popup"; }
};

}  // namespace game
