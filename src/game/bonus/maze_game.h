#pragma once
// The world-3 bonus (the root's `_bonus3`): an old sea map cut into nine tiles, each turned by
// quarter turns on a click until it sits at its right angle. When all nine are right the key is
// won. Each tile's artwork is drawn turned back by its right angle, so the map reads whole only
// when every tile stands at the angle of its piece_N_angle_need.
#include <array>
#include <memory>

#include "engine/display.h"
#include "game/bonus/world_bonus_frame.h"
#include "game/ui/effect_clip.h"

namespace game {

class maze_game : public world_bonus_frame {
public:
    static constexpr int PIECES = 9;
    static constexpr float TILE = 130;                // each tile's side
    static constexpr float MAP_X = 437, MAP_Y = 338;  // the map's centre, below the hint
    static constexpr double TURN_SECONDS = 2;
    static constexpr double FOUND_DELAY_MS = 500;
    static constexpr double END_DELAY_MS = 1500;

    maze_game();

    double piece_1_angle = 0, piece_2_angle = 0, piece_3_angle = 0, piece_4_angle = 0, piece_5_angle = 0,
           piece_6_angle = 0, piece_7_angle = 0, piece_8_angle = 0, piece_9_angle = 0;
    double piece_1_angle_need = 90, piece_2_angle_need = 180, piece_3_angle_need = 180, piece_4_angle_need = 180,
           piece_5_angle_need = 90, piece_6_angle_need = 180, piece_7_angle_need = 0, piece_8_angle_need = 270,
           piece_9_angle_need = 90;
    bool piece_1_need = true, piece_2_need = true, piece_3_need = true, piece_4_need = true, piece_5_need = true,
         piece_6_need = true, piece_7_need = true, piece_8_need = true, piece_9_need = true;
    bool piece_1_is_ok = false, piece_2_is_ok = false, piece_3_is_ok = false, piece_4_is_ok = false,
         piece_5_is_ok = false, piece_6_is_ok = false, piece_7_is_ok = false, piece_8_is_ok = false,
         piece_9_is_ok = false;
    bool is_completed = false;

    // mc_map_piece_1 .. mc_map_piece_9, row by row from the top left.
    std::array<std::shared_ptr<engine::Bitmap>, PIECES> pieces;
    std::shared_ptr<effect_clip> mc_found_animation;

    // A click on a piece: a quarter turn clockwise.
    void rotate_piece(engine::PointerEvent& e);
    // When a turn ends: marks the pieces that are right, and ends the game when all nine are.
    void check_map();

    // The fields of piece n (1 to 9), for loops and tests.
    double& angle(int n) { return *fields_[size_t(n - 1)].angle; }
    double& angle_need(int n) { return *fields_[size_t(n - 1)].angle_need; }
    bool& need(int n) { return *fields_[size_t(n - 1)].need; }
    bool& is_ok(int n) { return *fields_[size_t(n - 1)].is_ok; }
    // Whether piece n answers clicks now.
    bool takes_clicks(int n) const { return live_[size_t(n - 1)]; }

    const char* class_name() const override { return "maze_game"; }

protected:
    void start_play() override;

private:
    struct piece_fields {
        double* angle;
        double* angle_need;
        bool* need;
        bool* is_ok;
    };
    std::array<piece_fields, PIECES> fields_;
    std::array<bool, PIECES> live_{};
    // Where each piece's rotation is heading; it only grows, so every turn is clockwise.
    std::array<double, PIECES> aim_{};

    void set_live(int n, bool live);
    void turn_ended(int n);
};

}  // namespace game
