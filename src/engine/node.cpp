/*
 * Keeps the display tree linked both ways and answers questions about it. Parents own children
 * through shared pointers while a child has only a raw pointer back, so every change to the child
 * list is paired with a change to the child's parent link. Placement and paths are worked out by
 * climbing the parent links, bounds by descending through the children, with nothing cached in
 * between. Code that may run outside callbacks first takes a shared pointer to the node, since a
 * callback can release its last owner.
 */
#include "engine/node.h"

#include <algorithm>
#include <atomic>

#include "engine/owned.h"

namespace engine {

namespace {
std::atomic<uint64_t> next_instance{1};

// Subtree bounds with `m` mapping this node's local space to the wanted space.
Rect subtree_bounds(const Node& n, const Affine& m) {
    // Children count whether or not they are visible. An empty rectangle adds nothing to a union,
    // so a bare container does not stretch the bounds to its own origin.
    if (n.has_mask) {
        // Clip in local space first; the mask is axis-aligned there, not after a rotation.
        Rect local = n.content_bounds();
        for (auto& c : n.children()) local = local.united(subtree_bounds(*c, c->local_transform()));
        // Intersection by edges: content {0,0,100,50} under mask {20,10,200,20} gives l=20, t=10,
        // r=100, b=30, so {20,10,80,20}. Rectangles that only touch give an empty result.
        float l = std::max(local.x, n.mask.x), t = std::max(local.y, n.mask.y);
        float r = std::min(local.right(), n.mask.right()), b = std::min(local.bottom(), n.mask.bottom());
        if (r <= l || b <= t) return {};
        return m.apply(Rect{l, t, r - l, b - t});
    }
    Rect r = m.apply(n.content_bounds());
    for (auto& c : n.children()) r = r.united(subtree_bounds(*c, m * c->local_transform()));
    return r;
}
}  // namespace

Node::Node() : name("instance" + std::to_string(next_instance++)) {}

Node::~Node() {
    owned_.reset();  // first: its callbacks may use this node, and its subtree's tweens are still found
    // Children may outlive us (a tween holds them); they must not point back here.
    for (auto& c : children_) c->parent_ = nullptr;
}

Owned& Node::owned() {
    if (!owned_) owned_ = std::make_unique<Owned>(this);
    return *owned_;
}

void Node::stop_owned() {
    auto keep = weak_from_this().lock();  // a dropped callback may hold the last owner of this node
    // Goes through owned(), which creates the object if needed: a node that started nothing itself
    // must still end the tweens others run on its subtree.
    owned().stop();
}

Node* Node::add_child(std::shared_ptr<Node> child) { return add_child_at(std::move(child), children_.size() + 1); }

Node* Node::add_child_at(std::shared_ptr<Node> child, size_t index) {
    if (!child) return nullptr;
    for (const Node* p = this; p; p = p->parent_)
        if (p == child.get()) return nullptr;  // would make a cycle
    // Detaching comes before the clamp because the old parent may be this node, whose list then
    // shrinks. With children A, B, C, adding A at 2 leaves B, C and then gives B, C, A. The
    // `child` argument keeps the node alive in between.
    if (child->parent_) child->parent_->remove_child(child.get());
    index = std::min(index, children_.size());
    child->parent_ = this;
    children_.insert(children_.begin() + std::ptrdiff_t(index), child);
    return child.get();
}

void Node::remove_child(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    auto keep = std::move(*it);  // the child may die here; do it after the vector is consistent
    children_.erase(it);
    keep->parent_ = nullptr;
}

void Node::remove_from_parent() {
    if (parent_) parent_->remove_child(this);
}

void Node::remove_all_children() {
    // The list is emptied and all parent links are cut before `old` releases any child, so a
    // destructor run from here finds no half-changed tree.
    auto old = std::move(children_);
    children_.clear();
    for (auto& c : old) c->parent_ = nullptr;
}

size_t Node::child_index(const Node* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return i;
    return children_.size();
}

// Rotating keeps the order of the others: B to the top of A, B, C, D gives A, C, D, B. A node that
// is not a child changes nothing.
void Node::to_top(Node* child) {
    size_t i = child_index(child);
    if (i < children_.size())
        std::rotate(children_.begin() + std::ptrdiff_t(i), children_.begin() + std::ptrdiff_t(i) + 1, children_.end());
}

void Node::to_bottom(Node* child) {
    size_t i = child_index(child);
    if (i < children_.size())
        std::rotate(children_.begin(), children_.begin() + std::ptrdiff_t(i),
                    children_.begin() + std::ptrdiff_t(i) + 1);
}

Node* Node::child(const std::string& child_name) const {
    for (auto& c : children_)
        if (c->name == child_name) return c.get();
    return nullptr;
}

// For "a.b" the first pass looks up "a" and moves start to 2, the second looks up "b" and ends the
// loop. Where siblings share a name, the lowest one is taken. Names containing a dot cannot be
// reached.
Node* Node::find(const std::string& dotted_path) {
    Node* n = this;
    size_t start = 0;
    while (n && start < dotted_path.size()) {
        size_t dot = dotted_path.find('.', start);
        if (dot == std::string::npos) dot = dotted_path.size();
        n = n->child(dotted_path.substr(start, dot - start));
        start = dot + 1;
    }
    return n;
}

std::string Node::path() const {
    std::vector<const std::string*> names;
    // Only the topmost node is left out for having no name; an unnamed node further down keeps its
    // empty place between the dots.
    for (const Node* n = this; n; n = n->parent_)
        if (n->parent_ || !n->name.empty()) names.push_back(&n->name);
    std::string out;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!out.empty()) out += '.';
        out += **it;
    }
    return out;
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

Affine Node::stage_transform() const {
    Affine m = local_transform();
    // Parents multiply on the left so that the child's transform is applied first: a child at x=10
    // in a parent at x=100 with scale 2 lands at 120.
    for (const Node* p = parent_; p; p = p->parent_) m = p->local_transform() * m;
    return m;
}

Rect Node::bounds_in(const Node* space) const {
    Affine m = stage_transform();
    // Local to stage, then stage to `space`. If `space` is scaled to zero its inverse is all
    // zeros, and the bounds collapse to an empty rectangle.
    if (space) m = space->stage_transform().inverse() * m;
    return subtree_bounds(*this, m);
}

float Node::width() const { return subtree_bounds(*this, local_transform()).w; }
float Node::height() const { return subtree_bounds(*this, local_transform()).h; }

bool Node::shown_in_tree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible || n->alpha <= 0) return false;
    return true;
}

uint64_t Node::on(PointerType type, PointerHandler fn) {
    uint64_t id = next_handler_++;
    handlers_.push_back({id, type, std::move(fn)});
    return id;
}

void Node::off(uint64_t id) {
    std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
}

void Node::off_all(PointerType type) {
    std::erase_if(handlers_, [type](const Handler& h) { return h.type == type; });
}

bool Node::has_handler(PointerType type) const {
    return std::any_of(handlers_.begin(), handlers_.end(), [type](const Handler& h) { return h.type == type; });
}

void Node::dispatch(PointerEvent& e) {
    auto keep = weak_from_this().lock();  // a handler may drop the last owner of this node
    // Handlers may add or remove handlers, so the loop runs over copies. One added now waits for
    // the next event, one removed by an earlier handler is skipped by the id check, and one
    // removing itself stays alive until it returns. Setting e.stopped does not hold back the rest
    // of this node's handlers.
    std::vector<Handler> snapshot;
    for (auto& h : handlers_)
        if (h.type == e.type) snapshot.push_back(h);
    e.current_target = this;
    for (auto& h : snapshot) {
        bool still = std::any_of(handlers_.begin(), handlers_.end(), [&](const Handler& o) { return o.id == h.id; });
        if (still && h.fn) h.fn(e);
    }
}

}  // namespace engine
