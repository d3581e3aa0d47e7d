#pragma once
// The popup that announces the final bonus once the three world bonuses are completed. It waits
// at scale 0; the unlocking pass grows it, and its Continue shrinks it again.
#include <memory>

#include "engine/display.h"
#include "game/ui/effect_clip.h"
#include "game/ui/label_button.h"

namespace game {

class final_bonus_popup : public engine::Node {
public:
    final_bonus_popup();

    std::shared_ptr<label_button> btn_continue;
    std::shared_ptr<effect_clip> final_bonus_animation;

    // Gives Continue its handler; needs the popup to be held by a shared_ptr.
    void arm();
    void on_continue(engine::PointerEvent& e);

    const char* class_name() const override { return "final_bonus_popup"; }
};

}  // namespace game
