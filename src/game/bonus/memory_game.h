#pragma once
// The world-2 bonus (the root's `_bonus2`): sixteen face-down tiles on a 4 x 4 board hide eight
// pairs. Two tiles turn at a time; a pair stays up for a moment and leaves the board, a miss
// turns back. The eighth pair wins the key. The tiles are dealt as the intro opens and take
// clicks at once, so the player may start before reading it.
#include <memory>
#include <vector>

#include "engine/clock.h"
#include "engine/display.h"
#include "game/bonus/world_bonus_frame.h"
#include "game/ui/effect_clip.h"

namespace game {

// A tile: frames 1 to 8 its possible faces, frame 9 the back.
class colors : public engine::Clip {
public:
    static constexpr int FACES = 8;
    static constexpr int BACK = 9;

    colors();

    int col = 0;  // its face, also the frame that shows it

    bool face_up() const { return current_frame() != BACK; }
    const char* class_name() const override { return "colors"; }
};

class memory_game : public world_bonus_frame {
public:
    // The board in the game; the cards, drawn 6 units apart inside their 100-unit cells, then
    // sit centred across the stage, just below the walkthrough hint and clear of the shell's
    // controls in the bottom corner.
    static constexpr float BOARD_X = 235, BOARD_Y = 110;
    static constexpr float BOARD_SIZE = 402;
    static constexpr int COLUMNS = 4, ROWS = 4;
    static constexpr double PAUSE_MS = 1000;
    static constexpr int PAIRS = 8;

    memory_game();

    float piece_width = 100;
    float offset = 2;
    std::vector<int> colordeck{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8};
    int memory_counter = 0;
    std::shared_ptr<colors> first_tile, second_tile;
    engine::CallId pause_timer = 0;

    std::shared_ptr<engine::Node> memory_panel;
    std::shared_ptr<effect_clip> mc_found_animation, mc_found_animation_2;

    void tile_clicked(colors& tile);
    void reset_tiles();   // end of the pause, no match: both turn back
    void remove_tiles();  // end of the pause, a match: both leave, the effects play

    const char* class_name() const override { return "memory_game"; }

protected:
    void on_init() override;       // the deal
    void start_play() override {}  // the tiles are live from the deal

private:
    void deal();
    void play_found(effect_clip& fx, const colors& tile);
};

}  // namespace game
