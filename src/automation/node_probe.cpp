/*
 * Reads live nodes into JSON and finds where a click would reach them. click_point does the
 * central work: it samples the part of a node that lies on the stage and puts the samples to the
 * stage's own hit test, while is_inside decides whether a hit belongs to the node. describe_node
 * reports one node and clickables walks a subtree, both taking their click points from there.
 * Nothing is kept between calls, so an answer holds only until the tree changes.
 */
#include "automation/node_probe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/display.h"
#include "engine/platform_api.h"
#include "engine/stage.h"

namespace automation {

using nlohmann::json;

// The climb gathers names from the leaf up and the second loop joins them backwards. If `n` is not
// below `root`, the climb runs to the top and the path starts there; use is_inside first where
// that can happen.
std::string path_from(const engine::Node* root, const engine::Node* n) {
    std::vector<std::string> names;
    for (const engine::Node* p = n; p && p != root; p = p->parent()) names.push_back(p->name);
    std::string out;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!out.empty()) out += '.';
        out += *it;
    }
    return out;
}

// A node counts as inside itself, which click_point needs for a hit on the node's own pixels; a
// null `n` is inside nothing.
bool is_inside(const engine::Node* root, const engine::Node* n) {
    for (const engine::Node* p = n; p; p = p->parent())
        if (p == root) return true;
    return false;
}

std::optional<engine::Vec2> click_point(const engine::Stage& stage, const engine::Node& n, float max_points) {
    const engine::Rect stage_rect{0, 0, float(engine::STAGE_WIDTH), float(engine::STAGE_HEIGHT)};
    engine::Rect b = n.stage_bounds();
    float l = std::max(b.x, stage_rect.x), t = std::max(b.y, stage_rect.y);
    float r = std::min(b.right(), stage_rect.right()), btm = std::min(b.bottom(), stage_rect.bottom());
    if (r <= l || btm <= t) return std::nullopt;
    // This is the centre of the whole bounds, not of the clipped part: a node from x -100 to 100
    // has cx 0, so samples near the stage's left edge are tried first.
    const float cx = (b.x + b.right()) / 2, cy = (b.y + b.bottom()) / 2;

    // A grid over the visible bounds, fine enough to find small opaque parts, nearest first.
    const float area = (r - l) * (btm - t);
    // A visible part of 400 by 400 with 40000 points gives sqrt(160000 / 40000) = 2, so 200
    // samples each way. The floor of 1 keeps small nodes from being sampled finer than a pixel.
    const float step = std::max(1.0f, std::sqrt(area / max_points));
    std::vector<engine::Vec2> pts;
    for (float y = t + step / 2; y < btm; y += step)
        for (float x = l + step / 2; x < r; x += step) pts.push_back({x, y});
    // Equal distances fall back to the upper, then the left sample, so an unchanged tree gives the
    // same point on every run.
    std::sort(pts.begin(), pts.end(), [&](engine::Vec2 a, engine::Vec2 c) {
        float da = (a.x - cx) * (a.x - cx) + (a.y - cy) * (a.y - cy);
        float dc = (c.x - cx) * (c.x - cx) + (c.y - cy) * (c.y - cy);
        if (da != dc) return da < dc;
        return a.y != c.y ? a.y < c.y : a.x < c.x;
    });
    for (auto p : pts) {
        engine::Node* hit = stage.hit(p);
        if (hit && is_inside(&n, hit)) return engine::Vec2{std::round(p.x * 10) / 10, std::round(p.y * 10) / 10};
    }
    return std::nullopt;
}

namespace {

// Keeps three decimals and drops an empty fraction: 12.3456 becomes 12.346 and 12.0004 becomes the
// integer 12. The 9e15 limit keeps the cast within what int64_t and a double hold exactly.
json num(double v) {
    double r = std::round(v * 1000) / 1000;
    if (r == std::round(r) && std::fabs(r) < 9e15) return json(int64_t(r));
    return json(r);
}

bool has_handler_up(const engine::Node* n) {
    for (const engine::Node* p = n; p; p = p->parent())
        if (p->has_handlers()) return true;
    return false;
}

}  // namespace

json describe_node(const engine::Stage& stage, const engine::Node& n) {
    const engine::Rect stage_rect{0, 0, float(engine::STAGE_WIDTH), float(engine::STAGE_HEIGHT)};
    // x and y are the node's own origin on the stage, which need not be a corner of its bounds;
    // clickables reports the bounds' corner under the same names.
    engine::Vec2 origin = n.local_to_stage({0, 0});
    engine::Rect b = n.stage_bounds();
    json j;
    j["exists"] = true;
    j["class"] = n.class_name();
    j["x"] = num(origin.x);
    j["y"] = num(origin.y);
    j["cx"] = num(b.x + b.w / 2);
    j["cy"] = num(b.y + b.h / 2);
    j["w"] = num(b.w);
    j["h"] = num(b.h);
    j["alpha"] = num(n.alpha);
    j["scale_x"] = num(n.scale_x);
    j["scale_y"] = num(n.scale_y);
    j["rotation"] = num(n.rotation);
    j["visible"] = n.visible;
    j["shown"] = n.shown_in_tree() && b.intersects(stage_rect);
    if (auto* clip = dynamic_cast<const engine::Clip*>(&n)) {
        j["frame"] = clip->current_frame();
        std::string label = clip->current_label();
        j["label"] = label.empty() ? json(nullptr) : json(label);
    } else {
        j["frame"] = nullptr;
        j["label"] = nullptr;
    }
    auto* bm = dynamic_cast<const engine::Bitmap*>(&n);
    j["picture"] = bm && bm->picture ? json(bm->picture->name) : json(nullptr);
    if (auto* tf = dynamic_cast<const engine::TextField*>(&n))
        j["text"] = tf->text();
    else
        j["text"] = nullptr;
    auto p = click_point(stage, n);
    // A handler on an ancestor counts too. px and py are filled even without one, so a point alone
    // does not mean that a click does anything.
    j["takes_pointer"] = p.has_value() && has_handler_up(&n);
    j["px"] = p ? num(p->x) : json(nullptr);
    j["py"] = p ? num(p->y) : json(nullptr);
    return j;
}

json clickables(const engine::Stage& stage, const engine::Node& root) {
    const engine::Rect stage_rect{0, 0, float(engine::STAGE_WIDTH), float(engine::STAGE_HEIGHT)};
    json out = json::array();
    // Depth first in display order; a hidden node hides its whole subtree, so it is not entered.
    std::vector<const engine::Node*> todo{&root};
    while (!todo.empty()) {
        const engine::Node* n = todo.back();
        todo.pop_back();
        if (!n->visible || n->alpha <= 0) continue;
        const auto& kids = n->children();
        // The stack gives back the last one pushed, so children go on in reverse to come out in
        // display order.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) todo.push_back(it->get());
        if (n == &root || !n->has_handlers() || !n->shown_in_tree()) continue;
        const engine::Rect b = n->stage_bounds();
        if (!b.intersects(stage_rect)) continue;
        // A coarser grid than a node query's: the listing walks every handler on the stage.
        auto p = click_point(stage, *n, 1600);
        // With 1600 points a 400 by 400 node is sampled every 10 pixels, so a small opaque part
        // that describe_node finds can be absent from this list.
        if (!p) continue;
        auto* bm = dynamic_cast<const engine::Bitmap*>(n);
        out.push_back(json{{"path", path_from(&root, n)},
                           {"class", n->class_name()},
                           {"picture", bm && bm->picture ? json(bm->picture->name) : json(nullptr)},
                           {"x", num(b.x)},
                           {"y", num(b.y)},
                           {"w", num(b.w)},
                           {"h", num(b.h)},
                           {"px", num(p->x)},
                           {"py", num(p->y)}});
    }
    return out;
}

}  // namespace automation
