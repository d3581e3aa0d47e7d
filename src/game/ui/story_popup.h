#pragma once
// A popup of the games opened from the map: a panel, a heading, a few lines and its buttons.
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "game/ui/label_button.h"

namespace game {

class story_popup : public engine::Node {
public:
    story_popup(const std::string& name, const std::string& panel, const std::string& heading, const std::string& body);
    std::shared_ptr<engine::TextField> heading, txt;
    std::vector<std::shared_ptr<label_button>> buttons;
    // A button under the text, centred on `x`; buttons beside another are drawn smaller.
    label_button& add_button(const std::string& name, const std::string& face, const std::string& text, float x);
    const char* class_name() const override { return "story_popup"; }
};

}  // namespace game
