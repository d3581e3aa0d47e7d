#pragma once
// What every part of the chain game shares: the path table and the six ball strips with the
// colour each one stands for.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/chain/path_entry.h"

namespace game::chain {

class staticVars {
public:
    // Strip assets, in the order of the colour draw (0 red ... 5 yellow).
    static constexpr const char* RedBall = "red";
    static constexpr const char* BlueBall = "blue";
    static constexpr const char* GreenBall = "green";
    static constexpr const char* PurpleBall = "purple";
    static constexpr const char* WhiteBall = "white";
    static constexpr const char* YellowBall = "yellow";
    static constexpr int COLOURS = 6;

    static constexpr uint32_t RED = 0xCC0000;
    static constexpr uint32_t BLUE = 0x0066FF;
    static constexpr uint32_t GREEN = 0x00CC00;
    static constexpr uint32_t PURPLE = 0x9900CC;
    static constexpr uint32_t WHITE = 0xCCCCCC;
    static constexpr uint32_t YELLOW = 0xFFFF00;

    // The strip of draw `index` (0 to 5); null outside that range.
    static const char* strip_of(int index);
    // The colour value of a strip's asset name; 0 for any other name.
    static uint32_t color_of(std::string_view strip);

    // Stage units between two entries of the table.
    static constexpr double STEP_LENGTH = 2;
    // The pit sits this many entries before the table's end.
    static constexpr size_t HOLE_BACK = 9;
    // The groove's control points, from its start off stage to its end past the pit.
    static const std::vector<path_point>& default_map();
    // The entry index of the pit in a table of `size` entries (0 for a table too short to hold one).
    static size_t hole_of(size_t size) { return size > HOLE_BACK ? size - HOLE_BACK : 0; }

    // Entries [x, y, angle]; an entry's index is a path position (2 units apart).
    std::vector<path_entry> MapData;

    size_t size() const { return MapData.size(); }
    // Entry p, or the last entry for a p beyond it: a train pushed past the hole in the frame
    // the game ends is drawn at the hole, never read outside the table.
    const path_entry& entry(uint64_t p) const;
};

}  // namespace game::chain
