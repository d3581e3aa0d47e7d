/*
 * Turns sound requests into events appended to a list the caller owns, and keeps the rolling loop
 * alive through one pending call whose id sits in restart_, 0 while no loop runs.
 */
#include "game/chain/sound_mgr.h"

#include <string>
#include <utility>

namespace game::chain {

soundMgr::soundMgr(pending_calls& calls, std::vector<chain_event>& out, std::function<double()> now,
                   std::function<bool()> sound_on)
    : calls_(calls), out_(out), now_(std::move(now)), sound_on_(std::move(sound_on)) {}

void soundMgr::play(const char* name, double from_ms) {
    if (sound_on_ && !sound_on_()) return;
    chain_event e{chain_event_kind::sound};
    e.name = name;
    e.from_ms = from_ms;
    out_.push_back(std::move(e));
}

void soundMgr::playRollingSound() {
    if (restart_) calls_.cancel(restart_);
    play(RollingSound);
    // Scheduled even if play sent nothing, so a loop started with the sound off is heard from the
    // first restart after it is switched on.
    restart_ = calls_.at(now_() + ROLLING_RESTART_MS, [this] {
        restart_ = 0;
        playRollingSound();
    });
}

void soundMgr::stopRollingSound() {
    silence();
    // Pushed directly, not through play, so the stop goes out whatever the sound switch says.
    chain_event e{chain_event_kind::sound_stopped};
    e.name = RollingSound;
    out_.push_back(std::move(e));
}

void soundMgr::stopGameOverSound() {
    stopRollingSound();
    play(PopSound);
}

void soundMgr::playCollisionSound(int id) {
    if (id < 1 || id > 5) return;
    const std::string name = "c" + std::to_string(id);
    play(name.c_str(), 100);
}

void soundMgr::silence() {
    if (restart_) calls_.cancel(restart_);
    restart_ = 0;
}

}  // namespace game::chain
