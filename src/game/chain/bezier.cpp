/*
 * Turns a run of control points into a table of evenly spaced points, each with its direction.
 * sample_path() hands one Bezier each segment in turn; init() has to run first, as it sets the
 * length and step count that getAnchorPoint() reads. A sample number becomes an arc length,
 * InvertL() finds the parameter for it, and the point follows from that.
 */
#include "game/chain/bezier.h"

#include <cmath>
#include <numbers>

namespace game::chain {

namespace {
path_point mid(path_point a, path_point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
}  // namespace

std::vector<path_entry> sample_path(const std::vector<path_point>& points, double step) {
    std::vector<path_entry> out;
    const size_t n = points.size();
    if (n < 3) return out;
    Bezier curve;
    // Each segment's start is the previous one's end, so its sample 0 is left out.
    for (size_t j = 0; j + 2 < n; ++j) {
        // Four points give two segments: P0, P1, mid(P1, P2), then mid(P1, P2), P2, P3. They meet
        // on the line P1 to P2, so the path has no corner there.
        const path_point p0 = j == 0 ? points[0] : mid(points[j], points[j + 1]);
        const path_point p1 = points[j + 1];
        const path_point p2 = j + 3 < n ? mid(points[j + 1], points[j + 2]) : points[n - 1];
        const uint32_t k = curve.init(p0, p1, p2, step);
        for (uint32_t m = 1; m <= k; ++m)
            if (auto e = curve.getAnchorPoint(m)) out.push_back(*e);
    }
    return out;
}

uint32_t Bezier::init(path_point p0, path_point p1, path_point p2, double step) {
    _p0 = p0;
    _p1 = p1;
    _p2 = p2;
    // The casts cut toward zero, so 3.7 becomes 3 and -3.7 becomes -3.
    _ax = int32_t(p0.x - 2 * p1.x + p2.x);
    _ay = int32_t(p0.y - 2 * p1.y + p2.y);
    _bx = int32_t(2 * p1.x - 2 * p0.x);
    _by = int32_t(2 * p1.y - 2 * p0.y);
    // The derivative is 2at + b, so the squared speed is A t² + B t + C.
    _A = 4.0 * (double(_ax) * _ax + double(_ay) * _ay);
    _B = 4.0 * (double(_ax) * _bx + double(_ay) * _by);
    _C = double(_bx) * _bx + double(_by) * _by;
    _chord = std::hypot(p2.x - p0.x, p2.y - p0.y);
    _length = L(1.0);
    _steps = sample_count(_length, step);
    return _steps;
}

// With step 4, a length of 10.6 leaves 2.6 and gives 3 samples; a length of 10 leaves exactly 2
// and gives 2. The negated tests turn away NaN as well.
uint32_t Bezier::sample_count(double length, double step) {
    if (!(length > 0) || !(step > 0)) return 0;
    const double whole = std::floor(length / step);
    const double rest = length - whole * step;
    return uint32_t(whole) + (rest > step / 2 ? 1u : 0u);
}

double Bezier::s(double t) const {
    // Constant speed, to match L(t) = chord * t. A slight bend also lands here when both its
    // coefficients cut to 0.
    if (_A == 0) return _chord;
    return std::sqrt(_A * t * t + _B * t + _C);
}

double Bezier::L(double t) const {
    // The closed form divides by A; a straight run is measured by its chord instead.
    if (_A == 0) return _chord * t;
    const double sa = std::sqrt(_A);
    const double sc = std::sqrt(_C);
    const double r = std::sqrt(_C + t * (_B + _A * t));
    double sum = 2 * sa * (2 * _A * t * r + _B * (r - sc));
    const double k = _B * _B - 4 * _A * _C;
    // With a and b in line the log term's factor is 0 while its logs may not be finite.
    if (k != 0) sum += k * (std::log(_B + 2 * sa * sc) - std::log(_B + 2 * _A * t + 2 * sa * r));
    return sum / (8 * std::pow(_A, 1.5));
}

// Newton's method on L(t) = l, with s(t) as the slope. A speed of zero ends the search with the
// last estimate rather than dividing by it.
double Bezier::InvertL(double t, double l) const {
    double t1 = t;
    double t2 = t;
    for (int i = 0; i < 1000; ++i) {  // Newton settles in a few steps; the cap only guards
        const double speed = s(t1);
        if (!(speed > 0)) break;
        t2 = t1 - (L(t1) - l) / speed;
        if (std::fabs(t1 - t2) < 0.000001) break;
        t1 = t2;
    }
    return t2;
}

std::optional<path_entry> Bezier::getAnchorPoint(double n) const {
    if (!(n >= 0) || n > double(_steps)) return std::nullopt;
    // The share of the length is also the first guess for t, exact when the speed is constant.
    // With no samples only n = 0 gets this far, and it yields the start point.
    const double share = _steps == 0 ? 0.0 : n / double(_steps);
    const double t = _steps == 0 ? 0.0 : InvertL(share, share * _length);
    const double u = 1 - t;
    path_entry e;
    e.x = u * u * _p0.x + 2 * u * t * _p1.x + t * t * _p2.x;
    e.y = u * u * _p0.y + 2 * u * t * _p1.y + t * t * _p2.y;
    // The line from q0 to q1 is the curve's tangent at t, which gives the angle in degrees.
    const double q0x = u * _p0.x + t * _p1.x, q0y = u * _p0.y + t * _p1.y;
    const double q1x = u * _p1.x + t * _p2.x, q1y = u * _p1.y + t * _p2.y;
    e.angle = std::atan2(q1y - q0y, q1x - q0x) * 180 / std::numbers::pi;
    return e;
}

}  // namespace game::chain
