/*
 * Turns the strip's y into a cell number, and a cell number or a place into its prize. The table
 * runs from cell 21 down to 12, so of_cell reads it backwards.
 */
#include "game/rewards/slot_prizes.h"

#include <cmath>

namespace game {

namespace {
// From the top of the strip; the cell read as 21 is the first.
const slot_prize TABLE[slot_prizes::CELLS] = {
    {21, 0, "Flashlight Hint", 0, 1},   {20, 1, "$100", 100, -1}, {19, 2, "$200", 200, -1},
    {18, 3, "Normal Hint", 0, 0},       {17, 4, "$400", 400, -1}, {16, 5, "$500", 500, -1},
    {15, 6, "Special item Hint", 0, 2}, {14, 7, "$700", 700, -1}, {13, 8, "$800", 800, -1},
    {12, 9, "$1000", 1000, -1},
};
}  // namespace

int slot_prizes::cell_of(double y) {
    const long n = std::lround(y / CELL);
    // % keeps a negative sign, hence the added CELLS: n = 3 gives -9, then 1, so cell 13.
    const long k = ((n - 12) % CELLS + CELLS) % CELLS;
    return int(12 + k);
}

slot_prize slot_prizes::of_cell(int cell) {
    const int k = ((cell - 12) % CELLS + CELLS) % CELLS;
    return TABLE[CELLS - 1 - k];
}

slot_prize slot_prizes::at_place(int marked) { return TABLE[((marked % CELLS) + CELLS) % CELLS]; }

}  // namespace game
