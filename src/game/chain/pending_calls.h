#pragma once
// The chain game's delayed calls and timer ticks, keyed by the game's own time, which moves
// only when the game is stepped. Leaving the game drops them all at once.
#include <cstdint>
#include <functional>
#include <vector>

namespace game::chain {

class pending_calls {
public:
    using call_id = uint64_t;

    // Runs once the game's time reaches `due_ms`.
    call_id at(double due_ms, std::function<void()> fn);
    void cancel(call_id id);
    void clear();
    bool pending(call_id id) const;
    // Runs every call due by `now_ms` that was made before this round, earliest first, ties in
    // the order they were made; calls made meanwhile wait for the next round.
    void run_due(double now_ms);

private:
    struct call {
        double due_ms;
        call_id id;
        std::function<void()> fn;
    };
    call_id next_id_ = 1;
    std::vector<call> calls_;
};

}  // namespace game::chain
