#pragma once
// A straight, even move of a point over a time, read at any moment of the game's time.
#include "game/chain/path_entry.h"

namespace game::chain {

class linear_slide {
public:
    void start(path_point from, path_point to, double now_ms, double duration_ms) {
        from_ = from;
        to_ = to;
        start_ms_ = now_ms;
        duration_ms_ = duration_ms;
        active_ = true;
    }
    void stop() { active_ = false; }
    bool active() const { return active_; }
    bool finished(double now_ms) const { return active_ && share(now_ms) >= 1; }
    path_point at(double now_ms) const {
        const double k = share(now_ms);
        return {from_.x + (to_.x - from_.x) * k, from_.y + (to_.y - from_.y) * k};
    }
    path_point target() const { return to_; }

private:
    double share(double now_ms) const {
        if (duration_ms_ <= 0) return 1;
        const double k = (now_ms - start_ms_) / duration_ms_;
        return k >= 1 - 1e-9 ? 1 : (k < 0 ? 0 : k);
    }
    path_point from_, to_;
    double start_ms_ = 0;
    double duration_ms_ = 0;
    bool active_ = false;
};

}  // namespace game::chain
