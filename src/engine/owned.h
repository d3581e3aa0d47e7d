#pragma once
// What one owner started: delayed and per-frame calls, timers and tweens. `stop()` ends all of it
// at once, so a screen or game that is left leaves nothing running, ticking or calling back, even
// where game code still holds a timer or a node. Every node has one (`Node::owned()`); other
// objects may hold one as a member. Calls and tweens are tagged in the clock and the tween list,
// so the ones that finish on their own leave nothing behind here.
//
//     owned().every_frame([this] { advance(); });       // in a Node subclass; `this` is safe:
//     owned().tween(ball, plan);                        // all of it ends with the node at the latest
//     auto t = owned().timer(1000); t->add_listener(...); t->start();
//     ...
//     stop_owned();                                     // the player leaves
#include <functional>
#include <memory>
#include <vector>

#include "engine/clock.h"
#include "engine/tween.h"

namespace engine {

class Runtime;

class Owned {
public:
    // Binds to the current runtime on first use. `self` (a node holding this) has the tweens
    // of its whole subtree stopped with it, whoever started them.
    explicit Owned(Node* self = nullptr);
    explicit Owned(Runtime& runtime, Node* self = nullptr);
    ~Owned();  // stops: nothing it started may outlive it and call back into a dead owner
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    CallId delay(double ms, std::function<void()> fn);
    CallId every_frame(std::function<void()> fn);
    // A timer on the runtime's clock; stopping stops it and detaches its listeners.
    std::shared_ptr<Timer> timer(double delay_ms, int repeat_count = 0);
    void own(const std::shared_ptr<Timer>& timer);
    uint64_t tween(const std::shared_ptr<Node>& node, TweenPlan plan);
    uint64_t tween(Node* node, TweenPlan plan);
    // Tweens of `node` and its subtree stop with this owner, whoever started them.
    void own(Node* node);

    // Ends every call, timer and tween above without running a completion. Safe from inside
    // any of them; the owner stays usable, and what it starts afterwards runs normally.
    void stop();

    OwnerId id() const { return id_; }
    // Calls, tweens and running timers of this owner still to happen.
    size_t pending() const;
    // What this object itself keeps track of (timers and named nodes); dead ones are pruned.
    size_t tracked() const { return timers_.size() + nodes_.size(); }

private:
    bool bind();  // false when there is no live runtime to work on
    template <class T>
    void prune(std::vector<std::weak_ptr<T>>& list, size_t& prune_at);

    Node* self_;
    OwnerId id_;
    Clock* clock_ = nullptr;
    Tweens* tweens_ = nullptr;
    std::weak_ptr<void> life_;  // the bound runtime's; expired once it is torn down
    std::vector<std::weak_ptr<Timer>> timers_;
    std::vector<std::weak_ptr<Node>> nodes_;
    size_t timers_prune_at_ = 8, nodes_prune_at_ = 8;
};

}  // namespace engine
