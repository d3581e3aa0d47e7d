#include "engine/clock.h"

#include <algorithm>
#include <utility>

namespace engine {

CallId Clock::delay(double ms, std::function<void()> fn, OwnerId owner) {
    CallId id = next_id_++;
    delayed_.push_back({now_ms() + std::max(0.0, ms), id, std::move(fn), owner});
    return id;
}

CallId Clock::every_frame(std::function<void()> fn, OwnerId owner) {
    CallId id = next_id_++;
    per_frame_.push_back({id, std::move(fn), owner});
    return id;
}

// A callback may own the last reference to something whose destructor cancels calls of its own,
// so callbacks are destroyed only once the lists are consistent again.
template <class Match>
void Clock::drop(Match match) {
    std::vector<std::function<void()>> dropped;
    for (auto& d : delayed_)
        if (match(d.id, d.owner)) dropped.push_back(std::move(d.fn));
    std::erase_if(delayed_, [&](const Delayed& d) { return match(d.id, d.owner); });
    // A per-frame walk finds its entries by id, so erasing here never pulls one from under it.
    for (auto& p : per_frame_)
        if (match(p.id, p.owner) && p.fn) dropped.push_back(std::exchange(p.fn, nullptr));
    std::erase_if(per_frame_, [&](const PerFrame& p) { return !p.fn && match(p.id, p.owner); });
}

void Clock::cancel(CallId id) {
    drop([id](CallId c, OwnerId) { return c == id; });
}

void Clock::cancel_owned(OwnerId owner) {
    if (owner) drop([owner](CallId, OwnerId o) { return o == owner; });
}

size_t Clock::pending_calls_of(OwnerId owner) const {
    size_t n = 0;
    for (auto& d : delayed_) n += d.owner == owner;
    for (auto& p : per_frame_) n += p.owner == owner;
    return n;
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
    for (auto& p : per_frame_)
        if (p.id < last_before_tick) ids.push_back(p.id);
    for (CallId id : ids) {
        auto it = std::find_if(per_frame_.begin(), per_frame_.end(), [id](const PerFrame& p) { return p.id == id; });
        if (it == per_frame_.end() || !it->fn) continue;
        auto fn = it->fn;  // copy: the callback may cancel itself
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
    std::erase_if(listeners_, [key = id](const auto& p) { return p.first == key; });
}

void Timer::remove_all_listeners() {
    auto old = std::move(listeners_);  // their captures may reach back into this timer
    listeners_.clear();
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
        bool still =
            std::any_of(listeners_.begin(), listeners_.end(), [key = id](const auto& p) { return p.first == key; });
        if (still && fn) fn();
    }
    if (repeat_ > 0 && count_ >= repeat_) {
        running_ = false;
        return;
    }
    if (running_ && !pending_) schedule();
}

}  // namespace engine
