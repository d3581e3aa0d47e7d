#pragma once
// The popup in which the guide greets the player by name.
#include <memory>
#include <string>

#include "engine/display.h"
#include "game/ui/label_button.h"

namespace game {

class intro_popup : public engine::Node {
public:
    intro_popup();

    std::shared_ptr<engine::TextField> heading;
    std::shared_ptr<engine::TextField> txt;
    std::shared_ptr<label_button> btn_continue;

    // Sets the greeting and fits it into the panel's text area.
    void set_message(const std::string& text);

    const char* class_name() const override { return "intro_popup"; }
};

}  // namespace game
