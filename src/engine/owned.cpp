/*
 * Ties everything an owner starts to one id or list, so that a single stop can end it. Calls and
 * tweens are handed to the clock and the tween list tagged with the id; timers and extra nodes are
 * remembered here through weak pointers, which do not keep them alive. Methods that start
 * something bind to the runtime first, and stopping binds too, because the runtime may have been
 * replaced since.
 */
#include "engine/owned.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "engine/runtime.h"

namespace engine {

namespace {
std::atomic<OwnerId> next_owner{1};

void add_subtree(const Node* n, std::vector<const Node*>& out) {
    out.push_back(n);
    for (auto& c : n->children()) add_subtree(c.get(), out);
}
}  // namespace

// Takes no runtime yet, so an owner can be made before one exists.
Owned::Owned(Node* self) : self_(self), id_(next_owner++) {}

Owned::Owned(Runtime& runtime, Node* self) : Owned(self) {
    clock_ = &runtime.clock;
    tweens_ = &runtime.tweens;
    life_ = runtime.life();
}

Owned::~Owned() { stop(); }

bool Owned::bind() {
    // An expired life_ means clock_ and tweens_ dangle: they may be cleared but not followed. The
    // owner can then bind to a newer runtime.
    if (clock_ && !life_.expired()) return true;
    if (clock_) {
        // Its runtime is gone and its timers' clock with it: they can only be detached.
        for (auto& w : timers_)
            if (auto t = w.lock()) t->remove_all_listeners();
        timers_.clear();
        clock_ = nullptr;
        tweens_ = nullptr;
    }
    if (!Runtime::exists()) return false;
    Runtime& r = Runtime::get();
    clock_ = &r.clock;
    tweens_ = &r.tweens;
    life_ = r.life();
    return true;
}

// Ends the program when unbound, which is why the callers use clock_ and tweens_ without a null
// check.
static void need(bool bound) {
    if (bound) return;
    Runtime::log("engine: an owner starts things only while a runtime exists");
    std::abort();
}

template <class T>
void Owned::prune(std::vector<std::weak_ptr<T>>& list, size_t& prune_at) {
    if (list.size() < prune_at) return;
    std::erase_if(list, [](const std::weak_ptr<T>& w) { return w.expired(); });
    // With 8 entries of which 3 are dead, 5 stay and the next sweep waits for 10; 10 live ones
    // move it to 20.
    prune_at = std::max<size_t>(8, list.size() * 2);  // amortised: a sweep per doubling
}

CallId Owned::delay(double ms, std::function<void()> fn) {
    need(bind());
    return clock_->delay(ms, std::move(fn), id_);
}

CallId Owned::every_frame(std::function<void()> fn) {
    need(bind());
    return clock_->every_frame(std::move(fn), id_);
}

std::shared_ptr<Timer> Owned::timer(double delay_ms, int repeat_count) {
    need(bind());
    auto t = Timer::create(*clock_, delay_ms, repeat_count);
    own(t);
    return t;
}

void Owned::own(const std::shared_ptr<Timer>& timer) {
    if (!timer) return;
    prune(timers_, timers_prune_at_);
    // Owning a timer twice keeps one entry. A dead entry locks to null and so cannot match.
    for (auto& w : timers_)
        if (w.lock() == timer) return;
    timers_.push_back(timer);
}

uint64_t Owned::tween(const std::shared_ptr<Node>& node, TweenPlan plan) {
    need(bind());
    return tweens_->tween(node, std::move(plan), id_);
}

uint64_t Owned::tween(Node* node, TweenPlan plan) {
    // The node must already be held by a shared pointer, or shared_from_this() throws.
    return node ? tween(node->shared_from_this(), std::move(plan)) : 0;
}

void Owned::own(Node* node) {
    // The owner's own node needs no entry, as stop() walks its subtree anyway.
    if (!node || node == self_) return;
    prune(nodes_, nodes_prune_at_);
    for (auto& w : nodes_)
        if (w.lock().get() == node) return;
    nodes_.push_back(node->weak_from_this());
}

void Owned::stop() {
    // Everything is gathered first: dropping a callback runs destructors, which may end this
    // owner itself, so after the first drop only locals are used.
    const bool live = bind();
    std::vector<std::shared_ptr<Timer>> timers;
    for (auto& w : timers_)
        if (auto t = w.lock()) timers.push_back(std::move(t));
    std::vector<const Node*> nodes;
    // The subtree is read at this moment, so nodes added since the tweens began are included and
    // nodes moved elsewhere are not.
    if (self_) add_subtree(self_, nodes);
    for (auto& w : nodes_)
        if (auto n = w.lock()) add_subtree(n.get(), nodes);
    Clock* clock = clock_;
    Tweens* tweens = tweens_;
    const OwnerId id = id_;

    if (live) {
        tweens->kill_owned(id, std::move(nodes));  // first, while every gathered node is alive
        clock->cancel_owned(id);
    }
    for (auto& t : timers) {
        // Without a live runtime there is no clock to work on, so the timer is only detached from
        // its listeners.
        if (live) t->stop();
        t->remove_all_listeners();
    }
}

size_t Owned::pending() const {
    // Does not bind: before the first binding, or once the runtime is gone, the answer is 0 and
    // the stored pointers are left alone.
    if (!clock_ || life_.expired()) return 0;
    size_t n = clock_->pending_calls_of(id_) + tweens_->count_owned(id_);
    for (auto& w : timers_)
        if (auto t = w.lock()) n += t->running();
    return n;
}

}  // namespace engine
