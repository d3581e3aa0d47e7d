// Aiming, firing, flight, contact, landing, runs and clears, pull-backs and retired colours.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/platform_api.h"
#include "game/chain/chain_shooter.h"

namespace game::chain {

namespace {
double dist(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }
double dist(const ball& a, const ball& b) { return dist(a.x, a.y, b.x, b.y); }
double dist(const ball& a, const path_entry& p) { return dist(a.x, a.y, p.x, p.y); }
int64_t gap(const ball& behind, const ball& ahead) { return int64_t(ahead.pos) - int64_t(behind.pos); }
void erase_one(std::vector<std::shared_ptr<ball>>& list, const std::shared_ptr<ball>& b) {
    auto it = std::find(list.begin(), list.end(), b);
    if (it != list.end()) list.erase(it);
}
}  // namespace

void chain_shooter::onMouseMoveHandler(double x, double y) {
    if (!aiming || !shooter) return;
    shooter->rotation = std::atan2(y - shooter->y, x - shooter->x) * 180 / std::numbers::pi - 90;
}

void chain_shooter::onMouseClicked() {
    if (!clicking || !shooter) return;
    if (canShoot && shooter->canShoot && shooter->currentBall) {
        shoot();
        sounds.play(soundMgr::ShootSound);
    }
}

void chain_shooter::shoot() {
    if (!shooter) return;
    const double direction = (shooter->rotation + 90) * std::numbers::pi / 180;
    auto b = shooter->getCurrentBall(now_ms());
    if (!b) return;
    b->x = shooter->x + SHOT_START * std::cos(direction);
    b->y = shooter->y + SHOT_START * std::sin(direction);
    b->rotation = 0;
    b->shown = true;
    ballShooted.push_back({b, direction});
    emit_ball(chain_event_kind::shot_fired, *b);
}

void chain_shooter::shootBall() {
    auto flying = ballShooted;
    for (auto& s : flying) {
        ball& b = *s.b;
        auto it = std::find_if(ballShooted.begin(), ballShooted.end(), [&](const shot& x) { return x.b == s.b; });
        if (it == ballShooted.end()) continue;
        if (!(b.x > 0 && b.x < engine::STAGE_WIDTH && b.y > 0 && b.y < engine::STAGE_HEIGHT)) {
            ballShooted.erase(it);
            take_off(s.b);
            continue;
        }
        const int h = cheackCollision(b);
        if (h < 0) {
            b.x += SHOT_SPEED * std::cos(s.direction);
            b.y += SHOT_SPEED * std::sin(s.direction);
            continue;
        }
        sounds.play(soundMgr::CollisionSound, 100);
        const ball& touched = *ballArray[size_t(h)];
        const double back = CONTACT - dist(b, touched);
        b.x -= back * std::cos(s.direction);
        b.y -= back * std::sin(s.direction);
        // A ball nearer the entrance than one diameter measures "behind" from the first entry.
        const uint32_t p = touched.pos;
        const path_entry& behind = statics.entry(p >= DIAMETER ? p - DIAMETER : 0);
        const path_entry& ahead = statics.entry(uint64_t(p) + DIAMETER);
        const std::string side = dist(b, behind) > dist(b, ahead) ? "next" : "previous";
        chain_event e{chain_event_kind::shot_touched};
        e.ball_id = b.id;
        e.other_id = touched.id;
        e.name = side;
        emit(std::move(e));
        ballShooted.erase(it);
        insertBall(s.b, uint32_t(h), side);
    }
}

int chain_shooter::cheackCollision(const ball& s) const {
    for (size_t i = 0; i < ballArray.size(); ++i)
        if (dist(s, *ballArray[i]) <= CONTACT) return int(i);
    return -1;
}

void chain_shooter::insertBall(const std::shared_ptr<ball>& s, uint32_t h, const std::string& side) {
    if (h >= ballArray.size() || statics.MapData.empty()) return;
    const auto& touched = ballArray[h];
    const uint32_t p = touched->pos;
    uint32_t slot;
    std::shared_ptr<ball> pushed;
    if (side == "next") {
        slot = p + DIAMETER;
        if (h + 1 < ballArray.size() && gap(*touched, *ballArray[h + 1]) < 2 * DIAMETER) pushed = ballArray[h + 1];
    } else if (h >= 1 && gap(*ballArray[h - 1], *touched) < 2 * DIAMETER) {
        slot = ballArray[h - 1]->pos + DIAMETER;
        pushed = touched;
    } else {
        slot = p >= DIAMETER ? p - DIAMETER : 0;  // never before the first entry
    }
    slot = std::min<uint32_t>(slot, uint32_t(statics.size() - 1));
    if (pushed) ballCrushed.push_back({s, pushed});
    const path_entry& target = statics.entry(slot);
    landing l{s, slot, {}};
    l.glide.start({s->x, s->y}, {target.x, target.y}, now_ms(), LANDING_MS);
    ballLanding.push_back(l);
    chain_event e{chain_event_kind::landing_started};
    e.ball_id = s->id;
    e.pos = slot;
    e.x = target.x;
    e.y = target.y;
    emit(std::move(e));
}

void chain_shooter::cheackPushCollision() {
    if (statics.MapData.empty()) return;
    const size_t last = statics.size() - 1;
    auto pairs = ballCrushed;
    for (auto& c : pairs) {
        if (game_over_done_) return;
        const ball& s = *c.shot;
        ball& b = *c.pushed;
        uint32_t k = 0;
        if (dist(s, b) < CONTACT && b.pos < last) {
            // The nearest point ahead that clears the shot; the search ends at the hole's side
            // of the table.
            k = 1;
            while (b.pos + k < last && dist(s, statics.entry(b.pos + k)) < CONTACT) ++k;
        }
        const int i = index_of(b);
        if (i >= 0) pushBallFrom(uint32_t(i), int32_t(k));
    }
}

void chain_shooter::motionFinished(const std::shared_ptr<ball>& s, uint32_t q) {
    std::erase_if(ballCrushed, [&](const crush& c) { return c.shot == s; });
    if (emptied_ || state != chain_state::playing) {
        take_off(s);  // the path is already won or lost
        return;
    }
    size_t idx = 0;
    while (idx < ballArray.size() && ballArray[idx]->pos <= q) ++idx;
    s->POS(q);
    ballArray.insert(ballArray.begin() + ptrdiff_t(idx), s);
    chain_event e{chain_event_kind::ball_landed};
    e.ball_id = s->id;
    e.color = s->color;
    e.pos = q;
    e.index = uint32_t(idx);
    emit(std::move(e));
    if (idx >= 1 && ballArray[idx - 1]->color == s->color && gap(*ballArray[idx - 1], *s) > TOUCH_GAP)
        addToBallAttracted(s);
    if (idx + 1 < ballArray.size() && ballArray[idx + 1]->color == s->color && gap(*s, *ballArray[idx + 1]) > TOUCH_GAP)
        addToBallAttracted(ballArray[idx + 1]);
    clearCheack(uint32_t(idx), true);
}

uint32_t chain_shooter::clearCheack(uint32_t i, bool clear) {
    if (i >= ballArray.size()) return 0;
    const uint32_t c = ballArray[i]->color;
    size_t lo = i, hi = i;
    while (hi + 1 < ballArray.size() && ballArray[hi + 1]->color == c) {
        if (gap(*ballArray[hi], *ballArray[hi + 1]) > TOUCH_GAP && clear) break;
        ++hi;
    }
    while (lo >= 1 && ballArray[lo - 1]->color == c) {
        if (gap(*ballArray[lo - 1], *ballArray[lo]) > TOUCH_GAP && clear) break;
        --lo;
    }
    const uint32_t n = uint32_t(hi - lo + 1);
    if (clear && n >= 3) {
        std::vector<std::shared_ptr<ball>> run(ballArray.begin() + ptrdiff_t(lo),
                                               ballArray.begin() + ptrdiff_t(hi) + 1);
        clearBall(uint32_t(lo), run);
    }
    return n;
}

void chain_shooter::clearBall(uint32_t f, const std::vector<std::shared_ptr<ball>>& run) {
    if (run.empty()) return;
    ++cobom;
    const int sound = int(std::min<uint32_t>(cobom, 5));
    if (cobom > 1) sounds.play(soundMgr::BallExplosionSound);
    const uint32_t color = run.front()->color;
    chain_event cleared{chain_event_kind::run_cleared};
    cleared.index = f;
    cleared.color = color;
    cleared.combo = cobom;
    for (auto& b : run) {
        b->explode();
        emit_ball(chain_event_kind::ball_exploded, *b);
        sounds.playCollisionSound(sound);
        cleared.balls.push_back(b->id);
        cleared.positions.push_back(b->pos);
    }
    emit(std::move(cleared));
    if (run.size() == ballArray.size()) {
        canShoot = false;
        lastId = ballArray.back()->pos;
        emptied_ = true;
        later(WIN_DELAY_MS, [this] { gamePass(); });
    }
    ballArray.erase(ballArray.begin() + ptrdiff_t(f), ballArray.begin() + ptrdiff_t(f + run.size()));
    if (_totalNum == 0) cheackColor(color);
    if (f >= 1 && f < ballArray.size() && ballArray[f - 1]->color == ballArray[f]->color) {
        if (clearCheack(f, false) < 3) cobom = 0;
        addToBallAttracted(ballArray[f]);
    } else {
        cobom = 0;
    }
}

void chain_shooter::cheackColor(uint32_t color) {
    auto of = [color](const std::shared_ptr<ball>& b) { return b && b->color == color; };
    if (std::any_of(ballArray.begin(), ballArray.end(), of)) return;
    if (std::any_of(ballShooted.begin(), ballShooted.end(), [&](const shot& s) { return of(s.b); })) return;
    // A shot gliding into its slot is as good as on the path.
    if (std::any_of(ballLanding.begin(), ballLanding.end(), [&](const landing& l) { return of(l.shot); })) return;
    if (shooter) shooter->colorCleared(color, now_ms());
}

void chain_shooter::addToBallAttracted(const std::shared_ptr<ball>& b) {
    ballAttracted.push_back(b);
    later(PULL_BACK_DELAY_MS, [this] { attract_on_ = true; });
}

void chain_shooter::attract() {
    if (ballAttracted.empty()) {
        attract_on_ = false;
        return;
    }
    auto listed = ballAttracted;
    for (auto& b : listed) {
        if (game_over_done_ || !attract_on_) return;
        const int i = index_of(*b);
        if (i < 0) {
            erase_one(ballAttracted, b);  // cleared meanwhile: it never comes back
            continue;
        }
        if (i == 0) continue;  // nothing behind it yet
        const ball& behind = *ballArray[size_t(i) - 1];
        if (behind.color != b->color) {
            erase_one(ballAttracted, b);
            cobom = 0;
            continue;
        }
        const int64_t g = gap(behind, *b);
        const int64_t steps = g > 19 ? PULL_BACK_STEP : g - DIAMETER;
        pushBallFrom(uint32_t(i), int32_t(-steps));
        if (game_over_done_) return;
        if (gap(*ballArray[size_t(i) - 1], *b) <= DIAMETER) {
            sounds.play(soundMgr::CollisionSound);
            erase_one(ballAttracted, b);
            if (ballAttracted.empty()) attract_on_ = false;
            clearCheack(uint32_t(i) - 1, true);
        }
    }
}

}  // namespace game::chain
