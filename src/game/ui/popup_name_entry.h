#pragma once
// The first-visit popup that asks for the player's name. Its buttons' handlers are the root's.
#include <memory>

#include "engine/display.h"
#include "game/ui/label_button.h"

namespace game {

class popup_name_entry : public engine::Node {
public:
    static constexpr size_t NAME_MAX_CHARS = 16;

    popup_name_entry();

    std::shared_ptr<engine::TextField> title;
    std::shared_ptr<engine::TextInput> your_name;
    std::shared_ptr<engine::TextField> your_name_error;
    std::shared_ptr<label_button> btn_okay;
    std::shared_ptr<label_button> btn_skip;

    const char* class_name() const override { return "popup_name_entry"; }
};

}  // namespace game
