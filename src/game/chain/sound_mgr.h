#pragma once
// The chain game's own sounds, as requests to the display: play a named sound from an offset,
// or stop one. Nothing is requested while the sound is off.
#include <functional>
#include <vector>

#include "game/chain/chain_event.h"
#include "game/chain/pending_calls.h"

namespace game::chain {

class soundMgr {
public:
    static constexpr const char* CollisionSound = "collisionSound";
    static constexpr const char* ShootSound = "shootSound";
    static constexpr const char* EndExplosionSound = "endExplosionSound";
    static constexpr const char* BallExplosionSound = "ballExplosionSound";
    static constexpr const char* PopSound = "popSound";
    static constexpr const char* RollingSound = "rollingSound";
    static constexpr double ROLLING_RESTART_MS = 1000;

    // `now` reads the game's time, `sound_on` the player's sound switch at the moment of playing.
    soundMgr(pending_calls& calls, std::vector<chain_event>& out, std::function<double()> now,
             std::function<bool()> sound_on);

    void play(const char* name, double from_ms = 0);
    // The rolling loop restarts every second until stopped.
    void playRollingSound();
    void stopRollingSound();
    void playGameOverSound() { playRollingSound(); }
    void stopGameOverSound();
    // C1 to C5 (id 1 to 5), 100 ms in; any other id plays nothing.
    void playCollisionSound(int id);

    bool rolling() const { return restart_ != 0; }
    // Stops the loop without a sound of its own (leaving the game).
    void silence();

private:
    pending_calls& calls_;
    std::vector<chain_event>& out_;
    std::function<double()> now_;
    std::function<bool()> sound_on_;
    pending_calls::call_id restart_ = 0;
};

}  // namespace game::chain
