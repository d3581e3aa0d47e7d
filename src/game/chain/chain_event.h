#pragma once
// One thing that happened in a step of the chain game, for the display to turn into pictures
// and sounds. Balls are named by their id; their places are read from the balls themselves.
#include <cstdint>
#include <string>
#include <vector>

namespace game::chain {

enum class chain_event_kind {
    intro_shown,            // the intro popup comes up
    skip_shown,             // the skip button appears, for the rest of the visit
    path_built,             // the path table is filled: draw the path and the hole (x, y)
    game_started,           // a new game: new shooter, chain rolling in
    shooter_added,          // the shooter slides in from (0, 0) to (x, y) over 1 s
    shooter_ready_to_fire,  // the shooter's slide ended: clicks on the stage try to fire
    play_started,           // roll-in complete: feed timer runs, shooter deals, aiming line shows
    ball_added,             // a fed ball joined the path (the shooter's own two are read from it)
    ball_removed,           // a ball left the display without exploding (rolled out, off-stage, ...)
    ball_exploded,          // a cleared ball: explosion tinted `color` at (x, y), then it goes
    run_cleared,            // a run left the chain: `balls`, `positions`, `color`, `combo`
    shot_fired,             // `ball_id` left the shooter at (x, y); the shooter plays its firing frames
    shot_touched,           // `ball_id` touched chain ball `other_id`; `name` is "next" or "previous"
    landing_started,        // `ball_id` glides to slot `pos`, the table point (x, y), over 0.2 s
    ball_landed,            // `ball_id` joined the chain at index `index`, position `pos`
    sound,                  // play sound `name` from `from_ms` into it
    sound_stopped,          // stop sound `name` now
    end_explosion,          // one explosion of the end run at (x, y), position `pos`
    game_over,              // the leading ball reached the end: the chain rolls out
    try_again_shown,        // the roll-out ended: the try-again popup comes up
    won,                    // the chain was emptied 600 ms ago: success popup, end run
    end_run_over,           // the end run is done; aiming and clicks are off
    completed,              // the success popup's continue: the final bonus counts as completed
    left,                   // the game is over for good: everything stopped, on to the final score
};

struct chain_event {
    chain_event(chain_event_kind k) : kind(k) {}  // NOLINT: a kind alone is an event

    chain_event_kind kind;
    uint32_t ball_id = 0;
    uint32_t other_id = 0;
    uint32_t color = 0;
    uint32_t pos = 0;
    uint32_t index = 0;
    uint32_t combo = 0;
    double x = 0, y = 0;
    double from_ms = 0;
    std::string name;
    std::vector<uint32_t> balls;
    std::vector<uint32_t> positions;
};

}  // namespace game::chain
