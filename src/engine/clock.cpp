#include "engine/clock.h"

#include <algorithm>
#include <utility>

namespace engine {

CallId Clock::delay(double ms, std::function<void()> fn) {
    CallId id = next_id_++;
    delayed_.push_back({now_ms() + std::max(0.0, ms), id, std::move(fn)});
    return id;
}

CallId Clock::every_frame(std::function<void()> fn) {
    CallId id = next_id_++;
    per_frame_.emplace_back(id, std::move(fn));
    return id;
}

// A callback may own the last reference to something whose destructor cancels calls of its own,
// so callbacks are destroyed only once the lists are consistent again.
void Clock::cancel(CallId id) {
    std::vector<std::function<void()>> dropped;
    for (auto& d : delayed_)
        if (d.id == id) dropped.push_back(std::move(d.fn));
    std::erase_if(delayed_, [id](const Delayed& d) { return d.id == id; });
    for (auto& [pid, fn] : per_frame_)
        if (pid == id) dropped.push_back(std::exchange(fn, nullptr));  // erased after the walk; never mid-walk
    std::erase_if(per_frame_, [id](const auto& p) { return p.first == id && !p.second; });
}

void Clock::clear() {
    auto delayed = std::move(delayed_);
    auto per_frame = std::move(per_frame_);
    delayed_.clear();
    per_frame_.clear();
}

void Clock::tick() {
    ++frame_;
    const double now = now_ms();
    const CallId last_before_tick = next_id_;

    // Due delayed calls, earliest first, ties in creation order. Each is taken out before it
    // runs, so a call may schedule or cancel others safely.
    for (;;) {
        auto best = delayed_.end();
        for (auto it = delayed_.begin(); it != delayed_.end(); ++it) {
            if (it->id >= last_before_tick || it->due_ms > now + 1e-9) continue;
            if (best == delayed_.end() || it->due_ms < best->due_ms ||
                (it->due_ms == best->due_ms && it->id < best->id))
                best = it;
        }
        if (best == delayed_.end()) break;
        auto fn = std::move(best->fn);
        delayed_.erase(best);
        if (fn) fn();
    }

    // Per-frame callbacks over a snapshot of ids; a cancelled one is skipped.
    std::vector<CallId> ids;
    ids.reserve(per_frame_.size());
    for (auto& [id, fn] : per_frame_)
        if (id < last_before_tick) ids.push_back(id);
    for (CallId id : ids) {
        auto it = std::find_if(per_frame_.begin(), per_frame_.end(), [id](const auto& p) { return p.first == id; });
        if (it == per_frame_.end() || !it->second) continue;
        auto fn = it->second;  // copy: the callback may cancel itself
        fn();
    }
}

std::shared_ptr<Timer> Timer::create(Clock& clock, double delay_ms, int repeat_count) {
    return std::shared_ptr<Timer>(new Timer(clock, delay_ms, repeat_count));
}

void Timer::start() {
    if (running_) return;
    running_ = true;
    schedule();
}

void Timer::stop() {
    running_ = false;
    if (pending_) clock_.cancel(pending_);
    pending_ = 0;
}

void Timer::reset() {
    stop();
    count_ = 0;
}

uint64_t Timer::add_listener(Listener fn) {
    uint64_t id = next_listener_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void Timer::remove_listener(uint64_t id) {
    std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

void Timer::schedule() {
    // The pending call holds the timer alive while it runs, as a runtime's timer would be.
    std::weak_ptr<Timer> weak = weak_from_this();
    auto self = weak.lock();
    pending_ = clock_.delay(delay_ms_, [self] { self->fire(); });
}

void Timer::fire() {
    pending_ = 0;
    if (!running_) return;
    ++count_;
    auto snapshot = listeners_;
    for (auto& [id, fn] : snapshot) {
        bool still = std::any_of(listeners_.begin(), listeners_.end(), [id](const auto& p) { return p.first == id; });
        if (still && fn) fn();
    }
    if (repeat_ > 0 && count_ >= repeat_) {
        running_ = false;
        return;
    }
    if (running_ && !pending_) schedule();
}

}  // namespace engine
