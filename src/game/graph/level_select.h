#pragma once
// A level stop on a world page: the round's number on a medallion, five stars of its last play
// under it, and a restart control that replays a completed round.
#include <array>
#include <memory>
#include <string>

#include "game/graph/map_button.h"

namespace game {

// The scene a round is played on ("level1" to "level6"); "" for a number outside 1 to 12.
std::string level_scene_label(unsigned round);

class level_select : public map_button {
public:
    static constexpr float STAR_ARC_RADIUS = 60;
    static constexpr float STAR_ARC_STEP_DEG = 20;

    explicit level_select(const std::string& instance_name);

    std::string level_status;
    std::shared_ptr<engine::TextField> number;
    std::shared_ptr<engine::Node> stars_back;  // the dim row that shows how many can be won
    std::shared_ptr<engine::Bitmap> st1, st2, st3, st4, st5;
    std::shared_ptr<engine::Bitmap> btn_restart;

    std::string& status() override { return level_status; }

    // 0 clears all five; 1 to 5 lights stars 1 to `stars` and leaves the others; else nothing.
    void set_stars(double stars);
    engine::Bitmap* star(int n) const;  // st1..st5, n from 1

    // Sets the round to play, fades to black and enters the round's scene.
    void open_level();
    void on_restart_click(engine::PointerEvent& e);

    const char* class_name() const override { return "level_select"; }

protected:
    void open() override { open_level(); }
    void status_changed() override;
};

}  // namespace game
