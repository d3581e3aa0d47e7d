#pragma once
// The slot wheel's prizes, apart from any picture: the ten cells of the strip, how a cell is
// read from where the strip stops, and what each pays.
#include <string>

namespace game {

struct slot_prize {
    int cell = 0;         // 12 to 21, as read from the strip
    int marked = 0;       // 0 to 9: the prize's place on the strip, from the top
    std::string present;  // the text of the result popup
    double money = 0;     // a money prize; 0 for a hint
    int hint = -1;        // the root's `hints` entry a hint prize adds to; -1 for money
};

class slot_prizes {
public:
    static constexpr float CELL = 180;
    static constexpr int CELLS = 10;

    // The cell at a strip's y: y / 180 to the nearest whole number, counted round every ten
    // cells into 12 to 21 (a reading of 22 is cell 12).
    static int cell_of(double y);
    static slot_prize of_cell(int cell);
    static slot_prize at_place(int marked);  // 0 to 9, top of the strip first
};

}  // namespace game
