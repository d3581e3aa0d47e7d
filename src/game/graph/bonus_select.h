#pragma once
// A world's bonus stop on its page, or the final bonus gate on the overview (`btn_bonus_end`);
// a click fades to black and asks the root for the bonus game.
#include <string>

#include "game/graph/map_button.h"

namespace game {

class bonus_select : public map_button {
public:
    // `face_picture`: the world's bonus stop or the final gate.
    bonus_select(const std::string& instance_name, const std::string& face_picture);

    std::string bonus_status;
    std::string& status() override { return bonus_status; }

    // After the fade: SHOW_BONUS1 to SHOW_BONUS3, or, for the final bonus, the keys are spent
    // (UPDATE_KEYS 0) and SHOW_BONUS4 is sent.
    void select_bonus();

    const char* class_name() const override { return "bonus_select"; }

protected:
    void open() override { select_bonus(); }
    void status_changed() override;
};

}  // namespace game
