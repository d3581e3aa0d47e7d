#include "game/bonus/puzzle/outline_distance.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Kept well above any rounding in the distances, so an edge within reach is never left out.
constexpr float SLACK = 1;
}  // namespace

outline_distance::outline_distance(const std::vector<engine::Vec2>& pts, float reach, engine::Rect area, float cell)
    : v_(pts), area_(area), per_cell_(cell > 0 ? 1 / cell : 0) {
    const size_t n = v_.size();
    for (size_t k = 0; k < n; ++k) all_.push_back(uint16_t(k));
    if (n < 3 || area.empty() || cell <= 0) return;
    columns_ = std::max(1, int(std::ceil(area.w / cell)));
    rows_ = std::max(1, int(std::ceil(area.h / cell)));
    near_.resize(size_t(columns_) * size_t(rows_));
    across_.resize(size_t(rows_));
    // Each edge goes to the cells its box, grown by the reach, overlaps.
    const auto clamp_to = [](float f, int count) { return std::clamp(int(std::floor(f)), 0, count - 1); };
    const float grow = reach + SLACK;
    for (size_t k = 0; k < n; ++k) {
        const engine::Vec2 a = v_[k], b = v_[k == 0 ? n - 1 : k - 1];
        const float l = std::min(a.x, b.x), r = std::max(a.x, b.x);
        const float t = std::min(a.y, b.y), btm = std::max(a.y, b.y);
        const int row0 = clamp_to((t - SLACK - area.y) / cell, rows_),
                  row1 = clamp_to((btm + SLACK - area.y) / cell, rows_);
        for (int row = row0; row <= row1; ++row) across_[size_t(row)].push_back(uint16_t(k));
        const int c0 = clamp_to((l - grow - area.x) / cell, columns_),
                  c1 = clamp_to((r + grow - area.x) / cell, columns_);
        const int r0 = clamp_to((t - grow - area.y) / cell, rows_), r1 = clamp_to((btm + grow - area.y) / cell, rows_);
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col)
                near_[size_t(row) * size_t(columns_) + size_t(col)].push_back(uint16_t(k));
    }
    // No edge comes near a cell without edges near it: all of it lies on one side, the side of
    // its middle.
    side_.resize(near_.size());
    for (int row = 0; row < rows_; ++row)
        for (int col = 0; col < columns_; ++col) {
            const size_t c = size_t(row) * size_t(columns_) + size_t(col);
            if (!near_[c].empty()) continue;
            const float mx = area.x + (float(col) + 0.5f) * cell, my = area.y + (float(row) + 0.5f) * cell;
            side_[c] = eval(mx, my, near_[c], across_[size_t(row)]) < 0 ? -1 : 1;
        }
}

float outline_distance::operator()(float x, float y) const {
    if (v_.size() < 3) return 1e9f;
    const float fx = std::floor((x - area_.x) * per_cell_), fy = std::floor((y - area_.y) * per_cell_);
    if (fx < 0 || fy < 0 || fx >= float(columns_) || fy >= float(rows_)) return eval(x, y, all_, all_);
    const size_t col = size_t(fx), row = size_t(fy), c = row * size_t(columns_) + col;
    if (side_[c] != 0) {
        // Beyond reach of every edge, where any distance past the reach will do: the first
        // point's is one.
        return float(side_[c]) * std::sqrt((x - v_[0].x) * (x - v_[0].x) + (y - v_[0].y) * (y - v_[0].y));
    }
    return eval(x, y, near_[c], across_[row]);
}

// The arithmetic of sd_polygon, step for step, over the edges given: the nearest edge within
// reach is among `near`, and an edge that does not span y never turns the sign.
float outline_distance::eval(float x, float y, const std::vector<uint16_t>& near,
                             const std::vector<uint16_t>& across) const {
    const std::vector<engine::Vec2>& v = v_;
    const size_t n = v.size();
    float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
    for (uint16_t k : near) {
        const size_t i = k, j = k == 0 ? n - 1 : k - 1;
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = x - v[i].x, wy = y - v[i].y;
        float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.f, 1.f);
        float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
    }
    float sign = 1;
    for (uint16_t k : across) {
        const size_t i = k, j = k == 0 ? n - 1 : k - 1;
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = x - v[i].x, wy = y - v[i].y;
        bool c1 = y >= v[i].y, c2 = y<v[j].y, c3 = ex * wy> ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

}  // namespace game
