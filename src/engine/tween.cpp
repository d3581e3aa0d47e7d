/*
 * Moves node properties and custom values from a start to an end over clock time. tween() queues
 * an entry with its start time; step() begins it once that time has come, writes the eased values
 * and retires it at the end. Start values are read at that first step, so a delayed tween sets out
 * from wherever the node is by then. Setters and completions may call back in here, so step()
 * walks a copy of the list, and the done flag on the shared entries tells it what was killed
 * meanwhile.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/clock.h"

#include <tweeny/easing.h>

namespace engine {

// The curves come from Debian's tweeny; the ends are pinned so a tween lands exactly.
double ease(Ease curve, double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    using e = tweeny::easing;
    const float f = float(t);
    switch (curve) {
        case Ease::Linear:
            return e::linear.run(f, 0.0f, 1.0f);
        case Ease::QuadOut:
            return e::quadraticOut.run(f, 0.0f, 1.0f);
        case Ease::ExpoOut:
            return e::exponentialOut.run(f, 0.0f, 1.0f);
        case Ease::ElasticOut:
            return e::elasticOut.run(f, 0.0f, 1.0f);
        case Ease::BackInOut:
            return e::backInOut.run(f, 0.0f, 1.0f);
    }
    // Reached only by a value outside the enum, which then moves linearly.
    return t;
}

// The getter supplies the start value and `value` is the end. The key is the property's identity:
// two custom targets with the same key on one node replace each other.
TweenTarget custom(std::string key, std::function<double()> get, std::function<void(double)> set, double value) {
    TweenTarget t;
    t.prop = Prop::Custom;
    t.value = value;
    t.key = std::move(key);
    t.get = std::move(get);
    t.set = std::move(set);
    return t;
}

namespace {
double read(const Node& n, const TweenTarget& t) {
    switch (t.prop) {
        case Prop::X:
            return n.x;
        case Prop::Y:
            return n.y;
        case Prop::ScaleX:
            return n.scale_x;
        case Prop::ScaleY:
            return n.scale_y;
        case Prop::Alpha:
            return n.alpha;
        case Prop::Rotation:
            return n.rotation;
        case Prop::Custom:
            // Without a getter the tween starts from 0.
            return t.get ? t.get() : 0;
    }
    return 0;
}

// Node fields are stored as float, while a custom setter receives the full double.
void write(Node& n, const TweenTarget& t, double v) {
    float f = float(v);
    switch (t.prop) {
        case Prop::X:
            n.x = f;
            break;
        case Prop::Y:
            n.y = f;
            break;
        case Prop::ScaleX:
            n.scale_x = f;
            break;
        case Prop::ScaleY:
            n.scale_y = f;
            break;
        case Prop::Alpha:
            n.alpha = f;
            break;
        case Prop::Rotation:
            n.rotation = f;
            break;
        case Prop::Custom:
            if (t.set) t.set(v);
            break;
    }
}

bool same_prop(const TweenTarget& a, Prop prop, const std::string& key) {
    // The key counts for custom properties alone; for the built-in ones the enum value decides.
    return a.prop == prop && (prop != Prop::Custom || a.key == key);
}
}  // namespace

uint64_t Tweens::tween(const std::shared_ptr<Node>& node, TweenPlan params, OwnerId owner) {
    // Ids start at 1, so 0 can stand for "nothing started".
    if (!node) return 0;
    auto a = std::make_shared<Active>();
    a->id = next_++;
    a->node = node;
    a->owner = owner;
    // A negative delay counts as none. At 1000 ms a delay of 0.25 s gives a start of 1250 ms.
    a->start_ms = clock_.now_ms() + std::max(0.0, params.delay) * 1000.0;
    a->params = std::move(params);
    active_.push_back(a);
    return a->id;
}

uint64_t Tweens::scale_to(Node* node, double scale, double seconds, Ease curve, std::function<void()> done) {
    TweenPlan s;
    s.seconds = seconds;
    s.curve = curve;
    s.targets = {to_scale_x(scale), to_scale_y(scale)};
    s.on_complete = std::move(done);
    return tween(node, std::move(s));
}

// Tweens the angle as one custom value and derives x and y from it, so the node keeps to the arc
// instead of cutting across. With centre (100, 50), radius 10 and an end angle of 90 degrees it
// finishes at (100, 60).
uint64_t Tweens::along_circle(Node* node, Vec2 centre, double radius, double a0_deg, double a1_deg, double seconds,
                              Ease curve, std::function<void()> done) {
    // The setter is stored in the tween, so it holds the node weakly and adds no ownership of its
    // own.
    std::weak_ptr<Node> weak = node->weak_from_this();
    auto place = [weak, centre, radius](double deg) {
        auto n = weak.lock();
        if (!n) return;
        double r = deg * 3.14159265358979323846 / 180.0;
        n->x = float(centre.x + radius * std::cos(r));
        n->y = float(centre.y + radius * std::sin(r));
    };
    TweenPlan s;
    s.seconds = seconds;
    s.curve = curve;
    // The getter returns the given start angle, not one measured from the node, so the node jumps
    // to a0 on the first step.
    s.targets = {custom(
        "along_circle", [a0_deg] { return a0_deg; }, place, a1_deg)};
    s.on_complete = std::move(done);
    return tween(node, std::move(s));
}

// Killed tweens are destroyed only once the lists are consistent: their captures may call back.
template <class Match>
void Tweens::kill_if(Match match) {
    std::vector<std::shared_ptr<Active>> gone;
    for (auto& a : active_)
        if (match(*a)) gone.push_back(a);
    std::erase_if(active_, [&](const auto& a) { return match(*a); });
    // Tweens that ended on this step have left active_ but wait here. An empty on_complete means
    // it has already been taken out to run, so there is nothing left to stop.
    for (auto& a : completing_)
        if (a->params.on_complete && match(*a)) gone.push_back(a);
    for (auto& a : gone) {
        // step() may still hold this entry in its snapshot, and the flag makes it skip the entry
        // there.
        a->done = true;
        a->params.on_complete = nullptr;
    }
}

void Tweens::kill(uint64_t id) {
    kill_if([id](const Active& a) { return a.id == id; });
}

void Tweens::kill_of(const Node* node) {
    kill_if([node](const Active& a) { return a.node.get() == node; });
}

void Tweens::kill_owned(OwnerId owner, std::vector<const Node*> nodes) {
    // Sorted for the binary search below.
    std::sort(nodes.begin(), nodes.end());
    kill_if([&](const Active& a) {
        // Owner 0 means no owner and matches nothing here, so that unowned tweens are not swept up
        // together.
        return (owner && a.owner == owner) || std::binary_search(nodes.begin(), nodes.end(), a.node.get());
    });
}

size_t Tweens::count_owned(OwnerId owner) const {
    // Ended or replaced entries stay in active_ until step() erases them, so a call from a setter
    // must leave them out.
    return size_t(std::count_if(active_.begin(), active_.end(),
                                [owner](const auto& a) { return !a->done && a->owner == owner; }));
}

// A tween still waiting out its delay counts as running too.
bool Tweens::running_on(const Node* node, Prop prop, const std::string& key) const {
    for (auto& a : active_) {
        if (a->done || a->node.get() != node) continue;
        for (auto& t : a->params.targets)
            if (same_prop(t, prop, key)) return true;
    }
    return false;
}

void Tweens::step() {
    const double now = clock_.now_ms();
    // A setter may start or kill tweens and so change active_ during the loop. What it starts is
    // not in this copy and waits for the next step.
    auto snapshot = active_;
    std::vector<std::shared_ptr<Active>> finished;
    for (auto& a : snapshot) {
        // The small tolerance keeps a rounding error in the start time from costing a frame.
        if (a->done || now + 1e-9 < a->start_ms) continue;
        if (!a->begun) {
            a->begun = true;
            // The newcomer takes its properties from every tween already running on the node.
            for (auto& other : active_) {
                // Tweens still in their delay keep their targets; they take the property over when
                // their own turn comes.
                if (other == a || other->done || !other->begun || other->node != a->node) continue;
                auto& ots = other->params.targets;
                // Runs backwards so that erasing does not shift the indexes still to be visited.
                for (size_t i = ots.size(); i-- > 0;) {
                    bool taken = std::any_of(a->params.targets.begin(), a->params.targets.end(),
                                             [&](const TweenTarget& t) { return same_prop(ots[i], t.prop, t.key); });
                    if (!taken) continue;
                    ots.erase(ots.begin() + std::ptrdiff_t(i));
                    // targets and from are matched by index, so both lose the same element.
                    if (i < other->from.size()) other->from.erase(other->from.begin() + std::ptrdiff_t(i));
                }
                if (other->params.targets.empty()) {
                    other->done = true;
                    other->params.on_complete = nullptr;  // replaced: its completion never runs
                }
            }
            a->from.clear();
            for (auto& t : a->params.targets) {
                double v = read(*a->node, t);
                a->from.push_back(v);
                // The offset becomes an absolute end once the start is known: +5 on a current 10
                // ends at 15.
                if (t.relative) {
                    t.value += v;
                    t.relative = false;
                }
            }
        }
        // A duration of zero or less ends at once, and a late frame is capped at 1. Half a second
        // begun at 1000 ms is at 0.5 when the clock shows 1250.
        double p = a->params.seconds <= 0 ? 1.0 : std::min(1.0, (now - a->start_ms) / (a->params.seconds * 1000.0));
        double k = p >= 1 ? 1.0 : ease(a->params.curve, p);
        // The done test stops the remaining writes when a setter kills this very tween.
        for (size_t i = 0; i < a->params.targets.size() && i < a->from.size() && !a->done; ++i) {
            auto& t = a->params.targets[i];
            // The last write uses the end value itself, free of interpolation error. Halfway on a
            // linear curve, 10 to 30 writes 20.
            write(*a->node, t, p >= 1 ? t.value : a->from[i] + (t.value - a->from[i]) * k);
        }
        if (p >= 1 && !a->done) {  // a custom setter may have killed it
            a->done = true;
            finished.push_back(a);
        }
    }
    std::erase_if(active_, [](const auto& a) { return a->done; });  // the snapshot keeps them alive until we return
    // A completion may kill tweens that ended on this same step; theirs must then not run.
    const size_t base = completing_.size();
    // Listed here so that kill_if can still reach them while earlier completions run.
    completing_.insert(completing_.end(), finished.begin(), finished.end());
    for (auto& a : finished) {
        // Moved out before the call, so a kill from inside the completion cannot destroy the
        // function while it runs.
        auto fn = std::move(a->params.on_complete);
        a->params.on_complete = nullptr;
        if (fn) fn();
    }
    // Cutting back to base removes just this call's entries, so a step() made from a completion
    // leaves the outer one's list intact.
    completing_.erase(completing_.begin() + std::ptrdiff_t(base), completing_.end());
}

void Tweens::clear() {
    kill_if([](const Active&) { return true; });
}

}  // namespace engine
