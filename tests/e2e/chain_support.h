#pragma once
// What the final bonus shows through the driver: a ball's colour from its picture, and where a
// shot aimed at a point first touches the chain, stepped as a shot flies.
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e {

struct pt {
    double x, y;
};

// The shooter's place on the stage.
inline constexpr pt FROG{398.5, 210.45};

inline std::string colour_of(const nlohmann::json& node) {
    const std::string pic = node["picture"].is_string() ? node["picture"].get<std::string>() : "";
    const std::string tag = "chain_ball_";
    const size_t at = pic.find(tag);
    if (at == std::string::npos) return "";
    const std::string rest = pic.substr(at + tag.size());
    return rest.substr(0, rest.find('_'));
}

// The index in `balls` (anything with x and y) that a shot from `frog` toward `aim` touches
// first (within 32 units of its centre), or -1 when it leaves the stage touching none.
template <class Ball>
int first_touched(const std::vector<Ball>& balls, pt frog, pt aim) {
    const double dir = std::atan2(aim.y - frog.y, aim.x - frog.x);
    pt at{frog.x + 60 * std::cos(dir), frog.y + 60 * std::sin(dir)};
    while (at.x > 0 && at.x < 874 && at.y > 0 && at.y < 576) {
        for (size_t i = 0; i < balls.size(); ++i)
            if (std::hypot(balls[i].x - at.x, balls[i].y - at.y) <= 32) return int(i);
        at.x += 16 * std::cos(dir);
        at.y += 16 * std::sin(dir);
    }
    return -1;
}

}  // namespace e2e
