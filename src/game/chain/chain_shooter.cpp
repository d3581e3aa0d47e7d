// The flow of a visit: intro, games (roll-in, play, roll-out or win), try again, leaving.
#include "game/chain/chain_shooter.h"

#include <algorithm>
#include <utility>

namespace game::chain {

const std::vector<path_point>& chain_shooter::default_map() { return staticVars::default_map(); }

// Holds the generator by reference, so it must outlive this object.
chain_shooter::chain_shooter(engine::Random& random)
    : chain_shooter(draw_fn([&random](int64_t lo, int64_t hi) { return random.range(lo, hi); })) {}

// The callbacks given to sounds capture this, as do the scheduled calls, so the object must stay
// at one address.
chain_shooter::chain_shooter(draw_fn draw)
    : sounds(
          calls, events, [this] { return now_ms(); }, [this] { return sound_on(); }),
      draw_(std::move(draw)) {}

// Hands out the batch and leaves an empty list behind, so an event is delivered once.
std::vector<chain_event> chain_shooter::take_events() { return std::exchange(events, {}); }

// Due calls run first, then slides and landings, then the steps that move the chain. A call that
// ends the visit through goto_end clears the roll-in, attract and roll-out flags, so those steps
// stay off in the same frame.
void chain_shooter::frame() {
    ++frames_;
    if (state == chain_state::left) return;
    calls.run_due(now_ms());
    step_slides();
    // The per-frame steps, each only while it has work.
    if (roll_in_on_) ballRollIn();
    if (!ballShooted.empty()) shootBall();
    if (!ballCrushed.empty()) cheackPushCollision();
    if (attract_on_) attract();
    if (roll_out_on_) ballRollOut();
}

void chain_shooter::step_slides() {
    const double now = now_ms();
    if (shooter && shooter_slide_.active()) {
        const path_point p = shooter_slide_.at(now);
        shooter->x = p.x;
        shooter->y = p.y;
        // The slide is stopped before moveFinished, so its end is reported once.
        if (shooter_slide_.finished(now)) {
            shooter_slide_.stop();
            moveFinished();
        }
    }
    if (shooter) shooter->step(now);
    // Finished glides are gathered first and handled afterwards, because erasing from ballLanding
    // or calling motionFinished inside the first loop could upset the iteration.
    std::vector<std::shared_ptr<ball>> arrived;
    for (auto& l : ballLanding) {
        const path_point p = l.glide.at(now);
        l.shot->x = p.x;
        l.shot->y = p.y;
        if (l.glide.finished(now)) arrived.push_back(l.shot);
    }
    for (auto& s : arrived) {
        // Looked up again each time, since handling an earlier arrival may have changed the list.
        // The slot is copied before the erase makes the iterator invalid.
        auto it = std::find_if(ballLanding.begin(), ballLanding.end(), [&](const landing& l) { return l.shot == s; });
        if (it == ballLanding.end()) continue;
        const uint32_t slot = it->slot;
        ballLanding.erase(it);
        motionFinished(s, slot);
    }
}

// Remembers the game that asked. initBall raises game_, so a call set in game 1 does nothing if it
// falls due in game 2.
void chain_shooter::later(double ms, std::function<void()> fn) {
    calls.at(now_ms() + ms, [this, g = game_, fn = std::move(fn)] {
        if (g == game_) fn();
    });
}

// There is one timer, so starting it replaces the one that runs. The first tick comes a full
// interval later, and the interval stays as passed until the next start.
void chain_shooter::start_timer(double interval_ms, void (chain_shooter::*tick)()) {
    stop_timer();
    schedule_tick(now_ms() + interval_ms, interval_ms, tick);
}

// Ticks keep to their own beat (due + interval), not to the frame that ran the last one.
void chain_shooter::schedule_tick(double due_ms, double interval_ms, void (chain_shooter::*tick)()) {
    timer_ = calls.at(due_ms, [this, due_ms, interval_ms, tick] {
        // The next tick is booked before the handler runs, so that a handler can end the timer
        // with stop_timer, as extraScore does. With due 1000 and interval 100, a tick run at 1016
        // is still followed by one at 1100.
        schedule_tick(due_ms + interval_ms, interval_ms, tick);
        (this->*tick)();
    });
}

void chain_shooter::stop_timer() {
    if (timer_) calls.cancel(timer_);
    timer_ = 0;
}

// Copies the ball's values now, because the ball may have moved or gone by the time the events are
// read.
void chain_shooter::emit_ball(chain_event_kind kind, const ball& b) {
    chain_event e{kind};
    e.ball_id = b.id;
    e.color = b.color;
    e.pos = b.pos;
    e.x = b.x;
    e.y = b.y;
    emit(std::move(e));
}

// The shown flag makes this report a ball's removal once, however many lists it is taken from.
void chain_shooter::take_off(const std::shared_ptr<ball>& b) {
    if (!b || !b->shown) return;
    b->shown = false;
    emit_ball(chain_event_kind::ball_removed, *b);
}

void chain_shooter::init() {
    if (state != chain_state::closed) return;
    state = chain_state::intro;
    emit({chain_event_kind::intro_shown});
}

// Runs once per visit, so a retry does not show Skip again. initBall must come before
// onAddToStage, which needs the shooter it creates.
void chain_shooter::after_popup() {
    if (state != chain_state::intro) return;
    emit({chain_event_kind::skip_shown});
    if (statics.MapData.empty()) initMap(MapArray);
    initBall();
    onAddToStage();
}

void chain_shooter::initBall() {
    // Raised first, which silences calls that later() set for the previous game.
    ++game_;
    // Balls are taken off while the lists still hold them; after the clears below there would be
    // nothing left to report.
    for (auto& b : ballArray) take_off(b);
    drop_shots();
    shooter = std::make_unique<frog>(draw_, [this](const char* strip) { return make_ball(strip); });
    canShoot = true;
    ballArray.clear();
    ballShooted.clear();
    ballCrushed.clear();
    ballAttracted.clear();
    ballLanding.clear();
    game_over_done_ = false;
    emptied_ = false;
    roll_out_on_ = false;
    attract_on_ = false;
    state = chain_state::rolling_in;
    // Sent before getBall, so that whatever it reports follows the start of the game.
    emit({chain_event_kind::game_started});
    getBall();
    roll_in_on_ = true;
    if (sound_on()) sounds.playRollingSound();
}

void chain_shooter::onAddToStage() {
    if (!shooter) return;
    shooter->x = 0;
    shooter->y = 0;
    shooter_slide_.start({0, 0}, shooterPos, now_ms(), SHOOTER_SLIDE_MS);
    // Aiming works during the slide; clicking is switched on by moveFinished when step_slides sees
    // the slide end.
    aiming = true;
    chain_event e{chain_event_kind::shooter_added};
    e.x = shooterPos.x;
    e.y = shooterPos.y;
    emit(std::move(e));
}

void chain_shooter::moveFinished() {
    clicking = true;
    emit({chain_event_kind::shooter_ready_to_fire});
}

void chain_shooter::start_play() {
    roll_in_on_ = false;
    ballShooted.clear();
    ballCrushed.clear();
    state = chain_state::playing;
    start_timer(_delay, &chain_shooter::onTimer);
    if (shooter) {
        shooter->init(now_ms());
        shooter->show_line();
    }
    sounds.stopRollingSound();
    emit({chain_event_kind::play_started});
}

// Takes effect once per game; initBall resets the flag.
void chain_shooter::game_over() {
    if (game_over_done_) return;
    game_over_done_ = true;
    canShoot = false;
    if (sound_on()) sounds.playGameOverSound();
    stop_timer();
    aiming = false;
    ballCrushed.clear();
    ballAttracted.clear();
    attract_on_ = false;
    // Shots still flying or gliding would otherwise join the rolling-out chain.
    drop_shots();
    if (!ballArray.empty()) {
        // Reported before the pop, while the ball is still in the list. The rest of the chain goes
        // on to roll out.
        take_off(ballArray.back());
        ballArray.pop_back();
    }
    state = chain_state::rolling_out;
    roll_out_on_ = true;
    emit({chain_event_kind::game_over});
}

void chain_shooter::drop_shots() {
    for (auto& s : ballShooted) take_off(s.b);
    for (auto& l : ballLanding) take_off(l.shot);
    ballShooted.clear();
    ballLanding.clear();
}

void chain_shooter::after_gameOver() {
    state = chain_state::try_again;
    for (auto& b : ballArray) take_off(b);
    ballArray.clear();
    // With the shooter gone the display hides its view, and step_slides and onAddToStage test for
    // null until initBall makes a new one.
    shooter.reset();
    shooter_slide_.stop();
    emit({chain_event_kind::try_again_shown});
    roll_out_on_ = false;
    sounds.stopGameOverSound();
}

void chain_shooter::after_gameOver_yes() {
    if (state != chain_state::try_again) return;
    roll_out_on_ = false;
    // Back to the starting values before initBall, so the new game does not begin with the lost
    // one's pace and count.
    cobom = 0;
    _delay = SPEED;
    _totalNum = NUM;
    initBall();
    onAddToStage();
}

void chain_shooter::after_gameOver_no() {
    if (state == chain_state::closed || state == chain_state::intro) return;
    goto_end();
}

void chain_shooter::gamePass() {
    state = chain_state::won;
    // Replaces the feed timer, as one timer serves both.
    start_timer(END_RUN_MS, &chain_shooter::extraScore);
    after_gamePass();
}

void chain_shooter::after_gamePass() {
    chain_event e{chain_event_kind::won};
    e.pos = lastId;
    emit(std::move(e));
}

// Moves one DIAMETER along the path per tick while the next place is still short of the end. If
// DIAMETER were 30 and the end 100, a start at 40 would give one explosion at 70, and the next
// tick would stop the timer, as 100 is not below 100.
void chain_shooter::extraScore() {
    if (lastId + DIAMETER < end_of_play()) {
        lastId += DIAMETER;
        sounds.play(soundMgr::EndExplosionSound);
        const path_entry& p = statics.entry(lastId);
        chain_event e{chain_event_kind::end_explosion};
        e.pos = lastId;
        e.x = p.x;
        e.y = p.y;
        emit(std::move(e));
        return;
    }
    stop_timer();
    aiming = false;
    clicking = false;
    emit({chain_event_kind::end_run_over});
}

void chain_shooter::after_gamePass_popup() {
    // completed also keeps goto_end from being booked twice. If Skip ends the visit within that
    // second, calls.clear() drops the booking.
    if (state != chain_state::won || completed) return;
    completed = true;
    emit({chain_event_kind::completed});
    later(1000, [this] { goto_end(); });  // while the fader comes in
}

void chain_shooter::goto_end() {
    if (state == chain_state::left) return;
    // Read before silence(), which may change the answer.
    const bool was_rolling = sounds.rolling();
    // Drops the timer together with all delayed calls, so timer_ is zeroed without a cancel.
    calls.clear();
    timer_ = 0;
    roll_in_on_ = roll_out_on_ = attract_on_ = false;
    aiming = clicking = false;
    shooter_slide_.stop();
    sounds.silence();
    if (was_rolling) {
        chain_event e{chain_event_kind::sound_stopped};
        e.name = soundMgr::RollingSound;
        emit(std::move(e));
    }
    state = chain_state::left;
    // Sent last, after the sound's stop, since the display shuts down on it.
    emit({chain_event_kind::left});
}

}  // namespace game::chain
