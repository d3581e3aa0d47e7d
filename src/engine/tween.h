#pragma once
// Tweens of node properties over seconds, driven by the clock. A new tween of a property
// replaces the one running on that property of that node; the replaced tween's completion
// never runs. Completions may start or replace tweens.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/node.h"

namespace engine {

enum class Ease { ExpoOut, ElasticOut, BackInOut, QuadOut, Linear };

// Pure curves of t in [0, 1].
double ease(Ease curve, double t);

enum class Prop { X, Y, ScaleX, ScaleY, Alpha, Rotation, Custom };

struct TweenTarget {
    Prop prop = Prop::X;
    double value = 0;
    bool relative = false;  // value is added to the current value
    // For Prop::Custom: a named property read and written through these.
    std::string key;
    std::function<double()> get;
    std::function<void(double)> set;
};

struct TweenPlan {
    double seconds = 1;
    double delay = 0;  // seconds
    Ease curve = Ease::ExpoOut;
    std::vector<TweenTarget> targets;
    std::function<void()> on_complete;
};

// Shorthands for targets.
inline TweenTarget target(Prop p, double v) {
    TweenTarget t;
    t.prop = p;
    t.value = v;
    return t;
}
inline TweenTarget to_x(double v) { return target(Prop::X, v); }
inline TweenTarget to_y(double v) { return target(Prop::Y, v); }
inline TweenTarget to_alpha(double v) { return target(Prop::Alpha, v); }
inline TweenTarget to_rotation(double v) { return target(Prop::Rotation, v); }
inline TweenTarget to_scale_x(double v) { return target(Prop::ScaleX, v); }
inline TweenTarget to_scale_y(double v) { return target(Prop::ScaleY, v); }
// The same target, added to the value the property has when the tween begins.
inline TweenTarget relative(TweenTarget t) {
    t.relative = true;
    return t;
}
TweenTarget custom(std::string key, std::function<double()> get, std::function<void(double)> set, double value);

class Tweens {
public:
    explicit Tweens(Clock& clock) : clock_(clock) {}
    // Starts a tween of `node`; it holds the node alive until it ends or is replaced.
    uint64_t tween(const std::shared_ptr<Node>& node, TweenPlan params, OwnerId owner = 0);
    uint64_t tween(Node* node, TweenPlan params, OwnerId owner = 0) {
        return tween(node->shared_from_this(), std::move(params), owner);
    }
    // Convenience: scale both axes.
    uint64_t scale_to(Node* node, double scale, double seconds, Ease curve = Ease::ExpoOut,
                      std::function<void()> done = {});
    // Moves the node along a circle of `radius` around `centre`, from angle a0 to a1 (degrees).
    uint64_t along_circle(Node* node, Vec2 centre, double radius, double a0_deg, double a1_deg, double seconds,
                          Ease curve, std::function<void()> done = {});
    void kill(uint64_t id);          // stops without completing
    void kill_of(const Node* node);  // every tween of that node, without completing
    // Every tween started for `owner` or running on one of `nodes`, without completing; this
    // reaches tweens that ended on the step now running and whose completion has not run yet.
    void kill_owned(OwnerId owner, std::vector<const Node*> nodes = {});
    size_t count_owned(OwnerId owner) const;
    bool running_on(const Node* node, Prop prop, const std::string& key = "") const;
    size_t count() const { return active_.size(); }
    void step();  // one display frame; called by the runtime after the clock's tick
    void clear();

private:
    struct Active {
        uint64_t id;
        std::shared_ptr<Node> node;
        TweenPlan params;
        double start_ms;
        bool begun = false;
        std::vector<double> from;
        bool done = false;
        OwnerId owner = 0;
    };
    template <class Match>
    void kill_if(Match match);
    Clock& clock_;
    uint64_t next_ = 1;
    std::vector<std::shared_ptr<Active>> active_;
    std::vector<std::shared_ptr<Active>> completing_;  // ended this step, completion still to run
};

}  // namespace engine
