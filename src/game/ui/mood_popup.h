#pragma once
// The first-visit popup that explains the mood meter. Registration point: its top-left corner.
#include <memory>

#include "engine/display.h"
#include "game/ui/label_button.h"

namespace game {

class mood_popup : public engine::Node {
public:
    mood_popup();

    std::shared_ptr<engine::TextField> text;
    std::shared_ptr<label_button> btn_ok;

    const char* class_name() const override { return "mood_popup"; }
};

}  // namespace game
