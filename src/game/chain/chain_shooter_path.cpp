// The path table and the chain's own movement: feeding, the push rule, roll-in and roll-out.
#include <algorithm>
#include <vector>

#include "game/chain/bezier.h"
#include "game/chain/chain_shooter.h"

namespace game::chain {

void chain_shooter::initMap(const std::vector<path_point>& points) {
    if (points.size() < 3) return;
    auto table = sample_path(points, _stepLength);
    statics.MapData.insert(statics.MapData.end(), table.begin(), table.end());
    chain_event e{chain_event_kind::path_built};
    if (statics.size() > 9) {
        e.pos = hole();
        e.x = statics.entry(e.pos).x;
        e.y = statics.entry(e.pos).y;
    }
    emit(std::move(e));
}

uint32_t chain_shooter::end_of_play() const { return statics.size() > 17 ? uint32_t(statics.size() - 17) : 0; }

uint32_t chain_shooter::hole() const { return uint32_t(staticVars::hole_of(statics.size())); }

std::shared_ptr<ball> chain_shooter::make_ball(const char* strip) {
    return std::make_shared<ball>(strip ? strip : "", &statics, next_ball_id_++);
}

std::shared_ptr<ball> chain_shooter::getBall() {
    if (_totalNum > 0) --_totalNum;
    auto b = make_ball(staticVars::strip_of(int(draw_(0, staticVars::COLOURS - 1))));
    ballArray.insert(ballArray.begin(), b);
    b->shown = true;
    b->POS(ENTRY);
    emit_ball(chain_event_kind::ball_added, *b);
    return b;
}

int chain_shooter::index_of(const ball& b) const {
    for (size_t i = 0; i < ballArray.size(); ++i)
        if (ballArray[i].get() == &b) return int(i);
    return -1;
}

void chain_shooter::pushBallFrom(uint32_t index, int32_t step) {
    if (index >= ballArray.size()) return;
    // The group: the ball at index and every ball ahead that touches the one before it.
    size_t last = index;
    while (last + 1 < ballArray.size()) {
        ball& cur = *ballArray[last];
        ball& next = *ballArray[last + 1];
        const int64_t gap = int64_t(next.pos) - int64_t(cur.pos);
        if (gap > DIAMETER) break;
        if (gap < DIAMETER) next.POS(cur.pos + DIAMETER);
        ++last;
    }
    for (size_t i = index; i <= last; ++i) {
        ball& b = *ballArray[i];
        b.POS(uint32_t(std::max<int64_t>(0, int64_t(b.pos) + step)));
    }
    if (!game_over_done_ && statics.size() > 17 && ballArray.back()->pos >= end_of_play()) game_over();
}

void chain_shooter::ballRollIn() {
    if (ballArray.size() >= rollInNum) {
        start_play();
        return;
    }
    for (auto& b : ballArray) b->POS(b->pos + ROLL_IN_STEP);
    if (!ballArray.empty() && ballArray.front()->pos == FEED_AT) getBall();
}

void chain_shooter::onTimer() {
    if (ballArray.empty()) return;
    pushBallFrom(0, 1);
    if (game_over_done_) return;  // no ball enters a lost game
    if (!ballArray.empty() && ballArray.front()->pos == FEED_AT && _totalNum != 0) getBall();
}

void chain_shooter::ballRollOut() {
    // A lone ball taken off by the game-over step leaves nothing to roll: the roll-out is over.
    if (ballArray.empty()) {
        after_gameOver();
        return;
    }
    for (size_t i = ballArray.size(); i-- > 0;) {
        auto b = ballArray[i];
        if (b->pos > end_of_play()) {
            take_off(b);
            ballArray.erase(ballArray.begin() + ptrdiff_t(i));
            if (ballArray.empty()) {
                after_gameOver();
                return;
            }
        } else {
            b->POS(b->pos + ROLL_OUT_STEP);
        }
    }
}

}  // namespace game::chain
