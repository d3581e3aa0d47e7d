#pragma once
// The shooter: the ball it fires next, the one after it, and the colours it may still deal.
// Its own +y axis points at the pointer; the current ball rests at (0, 25) in its frame, the
// next at (0, -26). Ball places here are in the shooter's frame.
#include <cstdint>
#include <functional>
#include <memory>

#include "game/chain/ball.h"
#include "game/chain/linear_slide.h"

namespace game::chain {

// A whole number drawn uniformly from lo to hi, from the game's one generator.
using draw_fn = std::function<int64_t(int64_t lo, int64_t hi)>;
// A new ball of the given strip, not yet shown.
using make_ball_fn = std::function<std::shared_ptr<ball>(const char* strip)>;

class frog {
public:
    static constexpr double SLIDE_MS = 300;
    static constexpr path_point CURRENT_REST{0, 25};
    static constexpr path_point NEXT_REST{0, -26};
    static constexpr path_point DEAL_AT{0, 0};
    static constexpr path_point NEXT_DEAL_AT{0, -42};

    frog(draw_fn draw, make_ball_fn make_ball);

    std::shared_ptr<ball> currentBall;
    std::shared_ptr<ball> nextBall;
    bool canShoot = false;
    bool redExist = true, blueExist = true, greenExist = true;
    bool purpleExist = true, whiteExist = true, yellowExist = true;
    double x = 0, y = 0;  // stage place of its centre
    double rotation = 0;  // degrees; 0 fires straight down the stage
    bool line_shown = false;

    // Deals the first two balls and slides them into place; ready when the current arrives.
    void init(double now_ms);
    void show_line() { line_shown = true; }
    // Hands over the current ball; the next moves up and a new next is dealt. Null when the
    // shooter holds no ball.
    std::shared_ptr<ball> getCurrentBall(double now_ms);
    // Stops dealing a colour (colour value); replaces held balls of it, or empties the
    // shooter's hands when no colour is left.
    void colorCleared(uint32_t color, double now_ms);

    bool exists(uint32_t color) const;
    bool any_colour_left() const;
    // Moves the held balls along their slides; readiness comes with the current ball's arrival.
    void step(double now_ms);

private:
    bool& flag_of(uint32_t color);
    std::shared_ptr<ball> deal();
    void slide(ball& b, linear_slide& s, path_point from, path_point to, double now_ms);

    draw_fn draw_;
    make_ball_fn make_ball_;
    linear_slide current_slide_, next_slide_;
    bool dummy_flag_ = false;
};

}  // namespace game::chain
