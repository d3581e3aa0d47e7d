#pragma once
// The one source of time. Logic runs in whole ticks of 1/60 s; every timer, delayed call,
// tween and per-frame callback is driven from here, so tests advance time exactly.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace engine {

using CallId = uint64_t;
// Tags what one owner (see engine/owned.h) started, so it can all be stopped at once; 0 is nobody.
using OwnerId = uint64_t;

class Clock {
public:
    static constexpr int FPS = 60;

    int64_t frame() const { return frame_; }
    double now_ms() const { return double(frame_) * 1000.0 / FPS; }

    // One-shot call `ms` from now; it runs on the first tick whose time reaches it.
    CallId delay(double ms, std::function<void()> fn, OwnerId owner = 0);
    // Runs on every tick until cancelled.
    CallId every_frame(std::function<void()> fn, OwnerId owner = 0);
    void cancel(CallId id);
    // Every pending call of that owner, including ones due on the tick now running.
    void cancel_owned(OwnerId owner);
    // Drops every pending call (used when the runtime shuts down).
    void clear();

    // One tick: time moves on by 1/60 s, then due delayed calls run (in due order, then in the
    // order they were made), then per-frame callbacks. Calls made during a tick wait for the next.
    void tick();

    size_t pending_calls() const { return delayed_.size() + per_frame_.size(); }
    size_t pending_calls_of(OwnerId owner) const;

private:
    struct Delayed {
        double due_ms;
        CallId id;
        std::function<void()> fn;
        OwnerId owner;
    };
    struct PerFrame {
        CallId id;
        std::function<void()> fn;
        OwnerId owner;
    };
    template <class Match>
    void drop(Match match);
    int64_t frame_ = 0;
    CallId next_id_ = 1;
    std::vector<Delayed> delayed_;
    std::vector<PerFrame> per_frame_;
};

// A repeating timer in the manner of a display runtime's Timer: start, stop, reset, a tick
// count, and listeners that can be attached and detached.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    static std::shared_ptr<Timer> create(Clock& clock, double delay_ms, int repeat_count = 0);

    void start();
    void stop();
    void reset();  // stop and zero the tick count
    bool running() const { return running_; }
    int current_count() const { return count_; }
    double delay_ms() const { return delay_ms_; }

    using Listener = std::function<void()>;
    uint64_t add_listener(Listener fn);
    void remove_listener(uint64_t id);
    void remove_all_listeners();
    size_t listener_count() const { return listeners_.size(); }

private:
    Timer(Clock& clock, double delay_ms, int repeat_count)
        : clock_(clock), delay_ms_(delay_ms), repeat_(repeat_count) {}
    void schedule();
    void fire();
    Clock& clock_;
    double delay_ms_;
    int repeat_;
    int count_ = 0;
    bool running_ = false;
    CallId pending_ = 0;
    uint64_t next_listener_ = 1;
    std::vector<std::pair<uint64_t, Listener>> listeners_;
};

}  // namespace engine
