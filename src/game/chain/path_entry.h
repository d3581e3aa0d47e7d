#pragma once
// A point of the stage and one entry of the path table.

namespace game::chain {

struct path_point {
    double x = 0;
    double y = 0;
};

// x, y in stage units; angle is the tangent's direction in degrees (-180 to 180).
struct path_entry {
    double x = 0;
    double y = 0;
    double angle = 0;
};

}  // namespace game::chain
