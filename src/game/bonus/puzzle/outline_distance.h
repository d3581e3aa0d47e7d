#pragma once
// The signed distance to a closed outline (negative inside), for painting a soft edge: within
// `reach` of the outline it is the very value paint::sd_polygon gives; farther off it keeps the
// sign and stays beyond `reach`, which is all a soft edge needs there. Each query looks only at
// the edges near its cell of a grid, so painting costs a fraction of testing every edge.
#include <cstdint>
#include <vector>

#include "engine/geom.h"

namespace game {

class outline_distance {
public:
    // `area` is where it will be asked; points outside it are answered by testing every edge.
    outline_distance(const std::vector<engine::Vec2>& pts, float reach, engine::Rect area, float cell = 4);

    float operator()(float x, float y) const;

private:
    std::vector<engine::Vec2> v_;
    engine::Rect area_;
    float per_cell_;
    int columns_ = 0, rows_ = 0;
    // Per grid cell, the edges that may lie within reach of it; per grid row, the edges that
    // span its heights (only those can tell inside from outside there). Edge k joins point k to
    // point k - 1, as in sd_polygon.
    std::vector<std::vector<uint16_t>> near_, across_;
    std::vector<uint16_t> all_;
    std::vector<int8_t> side_;  // of a cell no edge comes near: -1 inside, 1 outside; else 0
    float eval(float x, float y, const std::vector<uint16_t>& near, const std::vector<uint16_t>& across) const;
};

}  // namespace game
