/*
 * Keeps callbacks in an unsorted list and, when run_due is handed the game's time, picks out and
 * runs the due ones. Ids start at 1, so callers can use 0 for no call.
 */
#include "game/chain/pending_calls.h"

#include <algorithm>
#include <utility>

namespace game::chain {

pending_calls::call_id pending_calls::at(double due_ms, std::function<void()> fn) {
    const call_id id = next_id_++;
    calls_.push_back({due_ms, id, std::move(fn)});
    return id;
}

void pending_calls::cancel(call_id id) {
    std::erase_if(calls_, [id](const call& c) { return c.id == id; });
}

void pending_calls::clear() {
    // Moved out first, so calls_ is already empty when the dropped callbacks and their captures
    // are destroyed.
    auto dropped = std::move(calls_);
    calls_.clear();
}

bool pending_calls::pending(call_id id) const {
    return std::any_of(calls_.begin(), calls_.end(), [id](const call& c) { return c.id == id; });
}

void pending_calls::run_due(double now_ms) {
    const call_id first_new = next_id_;
    for (;;) {
        auto best = calls_.end();
        for (auto it = calls_.begin(); it != calls_.end(); ++it) {
            if (it->id >= first_new || it->due_ms > now_ms + 1e-9) continue;
            if (best == calls_.end() || it->due_ms < best->due_ms || (it->due_ms == best->due_ms && it->id < best->id))
                best = it;
        }
        if (best == calls_.end()) return;
        // Taken out and erased before it runs, because the callback may add or cancel calls and
        // invalidate best.
        auto fn = std::move(best->fn);
        calls_.erase(best);
        if (fn) fn();
    }
}

}  // namespace game::chain
