#pragma once
// One quadratic segment of the path, sampled at equal arc lengths. The length comes from the
// closed form over coefficients cut to whole numbers (the table's size depends on that cut),
// while the sampled points come from the exact control points.
#include <cstdint>
#include <optional>
#include <vector>

#include "game/chain/path_entry.h"

namespace game::chain {

class Bezier {
public:
    // Prepares the segment p0 (start), p1 (control), p2 (end) and returns its number of samples.
    uint32_t init(path_point p0, path_point p1, path_point p2, double step);
    // Sample n (0 .. samples), or nothing when n lies outside that range.
    std::optional<path_entry> getAnchorPoint(double n) const;

    double length() const { return _length; }
    uint32_t samples() const { return _steps; }
    // Speed and arc length at parameter t, and the parameter whose arc length is l.
    double s(double t) const;
    double L(double t) const;
    double InvertL(double t, double l) const;

    // Whole steps in `length`, one more when the remainder is over half a step.
    static uint32_t sample_count(double length, double step);

private:
    path_point _p0, _p1, _p2;
    int32_t _ax = 0, _ay = 0, _bx = 0, _by = 0;
    double _A = 0, _B = 0, _C = 0;
    double _chord = 0;  // stands in for the length where A is 0 (a straight run)
    double _length = 0;
    uint32_t _steps = 0;
};

// The path table of a run of control points: segment j runs from the middle of Pj, Pj+1 (P0 for
// the first) round Pj+1 to the middle of Pj+1, Pj+2 (the last point for the last), sampled every
// `step` units. Fewer than three points make no table.
std::vector<path_entry> sample_path(const std::vector<path_point>& points, double step);

}  // namespace game::chain
