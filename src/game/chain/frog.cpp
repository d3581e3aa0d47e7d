#include "game/chain/frog.h"

#include <utility>

namespace game::chain {

frog::frog(draw_fn draw, make_ball_fn make_ball) : draw_(std::move(draw)), make_ball_(std::move(make_ball)) {}

bool& frog::flag_of(uint32_t color) {
    switch (color) {
        case staticVars::RED:
            return redExist;
        case staticVars::BLUE:
            return blueExist;
        case staticVars::GREEN:
            return greenExist;
        case staticVars::PURPLE:
            return purpleExist;
        case staticVars::WHITE:
            return whiteExist;
        case staticVars::YELLOW:
            return yellowExist;
        default:
            dummy_flag_ = false;
            return dummy_flag_;
    }
}

bool frog::exists(uint32_t color) const { return const_cast<frog*>(this)->flag_of(color); }

bool frog::any_colour_left() const {
    return redExist || blueExist || greenExist || purpleExist || whiteExist || yellowExist;
}

std::shared_ptr<ball> frog::deal() {
    if (!any_colour_left()) return nullptr;  // a draw would never hit
    for (;;) {
        const char* strip = staticVars::strip_of(int(draw_(0, staticVars::COLOURS - 1)));
        if (strip && exists(staticVars::color_of(strip))) {
            auto b = make_ball_(strip);
            b->shown = true;
            return b;
        }
    }
}

void frog::slide(ball& b, linear_slide& s, path_point from, path_point to, double now_ms) {
    b.x = from.x;
    b.y = from.y;
    s.start(from, to, now_ms, SLIDE_MS);
}

void frog::init(double now_ms) {
    canShoot = false;
    currentBall = deal();
    nextBall = deal();
    if (currentBall) slide(*currentBall, current_slide_, DEAL_AT, CURRENT_REST, now_ms);
    if (nextBall) slide(*nextBall, next_slide_, NEXT_DEAL_AT, NEXT_REST, now_ms);
}

std::shared_ptr<ball> frog::getCurrentBall(double now_ms) {
    if (!currentBall) return nullptr;
    canShoot = false;
    auto fired = std::move(currentBall);
    current_slide_.stop();
    currentBall = std::move(nextBall);
    next_slide_.stop();
    nextBall = deal();
    if (currentBall) slide(*currentBall, current_slide_, DEAL_AT, CURRENT_REST, now_ms);
    if (nextBall) slide(*nextBall, next_slide_, NEXT_DEAL_AT, NEXT_REST, now_ms);
    return fired;
}

void frog::colorCleared(uint32_t color, double now_ms) {
    flag_of(color) = false;
    if (!any_colour_left()) {
        // Both balls go back up to where dealt balls start; nothing is dealt any more.
        canShoot = false;
        if (currentBall)
            slide(*currentBall, current_slide_, {currentBall->x, currentBall->y}, {currentBall->x, currentBall->y - 25},
                  now_ms);
        if (nextBall)
            slide(*nextBall, next_slide_, {nextBall->x, nextBall->y}, {nextBall->x, nextBall->y - 26}, now_ms);
        return;
    }
    // A held ball of the colour is swapped in place; a slide under way goes on with the new one.
    auto replace = [&](std::shared_ptr<ball>& held) {
        if (!held || held->color != color) return;
        auto fresh = deal();
        fresh->x = held->x;
        fresh->y = held->y;
        held->shown = false;
        held = std::move(fresh);
    };
    replace(currentBall);
    replace(nextBall);
}

void frog::step(double now_ms) {
    auto move = [now_ms](const std::shared_ptr<ball>& b, linear_slide& s) {
        if (!s.active()) return false;
        const path_point p = s.at(now_ms);
        if (b) {
            b->x = p.x;
            b->y = p.y;
        }
        if (!s.finished(now_ms)) return false;
        s.stop();
        return true;
    };
    if (move(currentBall, current_slide_)) canShoot = true;
    move(nextBall, next_slide_);
}

}  // namespace game::chain
