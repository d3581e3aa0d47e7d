#pragma once
// The bonus game of world 1 (the root's `_bonus1_match3`): a jigsaw of one picture cut into
// 5 x 4 pieces. The pieces are shown assembled, fly apart, and are dragged back one by one;
// the root counts the placed pieces and ends the puzzle at the twentieth.
#include <array>
#include <memory>
#include <vector>

#include "engine/clock.h"
#include "engine/display.h"
#include "engine/picture.h"
#include "game/bonus/puzzle/Piece.h"
#include "game/bonus/world_bonus_frame.h"
#include "game/events/screen_event.h"

namespace game {

class game_match3 : public world_bonus_frame {
public:
    static constexpr float BOARD_PAD = 14;  // the board's frame round the picture
    static constexpr int COLUMNS = 5, ROWS = 4;
    static constexpr float IMAGE_W = 518, IMAGE_H = 341.4f;

    // Cells whose guide and piece are painted in one frame: the puzzle comes in over a third of
    // a second after the intro's Continue, a cell's pictures (a few ms at 2x) a frame.
    static constexpr int CELLS_PER_FRAME = 1;

    game_match3();

    engine::PictureRef nowbitmap;
    int horizontalPieces = COLUMNS;
    int verticalPieces = ROWS;
    float imageWidth = IMAGE_W;
    float imageHeight = IMAGE_H;
    float pieceWidth = 0, pieceHeight = 0;
    bool showGuid = true;
    std::shared_ptr<engine::Node> showGuidCon, regularCon;
    float iks = 178, ipsilon = 117.3f;
    std::array<std::array<tab_record, 4>, 5> piecesArray{};

    void startGame();
    void imageLoad();
    void puzzle_end(const ScreenEvent& e);

    // The draggable piece of cell (i, j), once the puzzle is built.
    Piece* piece(int i, int j) const;

    const char* class_name() const override { return "game_match3"; }

protected:
    void start_play() override;
    void on_leave() override;  // the pieces and guides go, and their pictures with them

private:
    bool built_ = false;
    std::vector<std::shared_ptr<Piece>> to_paint_;  // in the order they were cut
    engine::CallId painting_ = 0;
    void paint_some();
};

}  // namespace game
