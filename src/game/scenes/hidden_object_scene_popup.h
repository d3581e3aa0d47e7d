#pragma once
// The intro popup of a round: the scene's name, one line on how the round is played, Continue.
#include <memory>
#include <string>

#include "engine/display.h"
#include "game/ui/label_button.h"

namespace game {

class scene_intro_popup : public engine::Node {
public:
    scene_intro_popup(const std::string& name, const std::string& title, const std::string& module);

    // The line that tells how a mode is played ("" for a text that is not a mode).
    static std::string mode_hint(const std::string& module);

    std::shared_ptr<engine::Bitmap> panel;
    std::shared_ptr<engine::TextField> heading;
    std::shared_ptr<engine::TextField> txt;
    std::shared_ptr<label_button> btn_continue;

    const char* class_name() const override { return "scene_intro_popup"; }
};

}  // namespace game
