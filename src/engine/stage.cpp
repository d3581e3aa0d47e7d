/*
 * Turns pointer and key input into events on the display tree. A pointer call stores the position,
 * finds the node under it, sends Out and Over when that node has changed, and then bubbles its own
 * event up to the root. Hover, press, drag and focus are held weakly, so a destroyed node simply
 * drops out, while strong pointers keep nodes alive through their handlers.
 */
#include "engine/stage.h"

#include <algorithm>

#include "engine/display.h"
#include "engine/runtime.h"

namespace engine {

namespace {
// A hit with a null target means there is content here but no node so far may take the event; it
// still blocks what lies beneath.
struct Hit {
    bool hit = false;
    Node* target = nullptr;
};

// Top-most child first. A subtree that ignores the pointer is transparent: the hit falls
// through to what lies beneath. A hit on a node that may not be the target goes to the nearest
// ancestor that may; a node with mouse_children false takes its children's hits.
Hit pick(Node* n, Vec2 sp, const Affine& parent) {
    if (!n->visible || n->alpha <= 0) return {};
    if (!n->mouse_enabled && !n->mouse_children) return {};
    Affine m = parent * n->local_transform();
    // A node scaled to nothing has no inverse transform and no area to hit.
    if (m.determinant() == 0) return {};
    Vec2 local = m.inverse().apply(sp);
    if (n->has_mask && !n->mask.contains(local)) return {};
    auto& kids = n->children();
    for (size_t i = kids.size(); i-- > 0;) {
        Hit h = pick(kids[i].get(), sp, m);
        if (!h.hit) continue;
        // n may take the pointer here, since nodes with both flags off returned at the top.
        if (!n->mouse_children) return {true, n};
        return {true, h.target ? h.target : (n->mouse_enabled ? n : nullptr)};
    }
    if (n->hit_content(local)) return {true, n->mouse_enabled ? n : nullptr};
    return {};
}

std::shared_ptr<Node> owner(Node* n) { return n ? n->weak_from_this().lock() : nullptr; }
}  // namespace

Stage::Stage() : root_(std::make_shared<Node>()) { root_->name.clear(); }

Node* Stage::hit(Vec2 p) const {
    Hit h = pick(root_.get(), p, Affine{});
    // The root stands for the empty stage, so landing on it counts as nothing.
    return h.target == root_.get() ? nullptr : h.target;
}

void Stage::bubble(Node* target, PointerType type, Vec2 p) {
    if (!target) return;
    // The path is fixed before any handler runs; it holds every node on it alive.
    std::vector<std::shared_ptr<Node>> chain;
    for (Node* n = target; n; n = n->parent())
        if (auto s = owner(n)) chain.push_back(std::move(s));
    PointerEvent e;
    e.type = type;
    e.target = target;
    e.stage = p;
    for (auto& n : chain) {
        n->dispatch(e);
        if (e.stopped) break;
    }
}

void Stage::update_over(Node* now, Vec2 p) {
    auto old = over_.lock();
    if (old.get() == now) return;
    auto keep = owner(now);
    // Set before the handlers run, so a handler that causes another update compares with the new
    // node. keep also holds that node alive through the Out handlers.
    over_ = keep;
    if (old) bubble(old.get(), PointerType::Out, p);
    if (keep) bubble(keep.get(), PointerType::Over, p);
}

void Stage::update_drag() {
    auto n = drag_.lock();
    if (!n) return;
    Vec2 local = n->parent() ? n->parent()->stage_to_local(pointer_) : pointer_;
    float x = local.x - drag_offset_.x, y = local.y - drag_offset_.y;
    if (drag_limited_) {
        // The inner max keeps the upper limit from falling below the lower one, which std::clamp
        // requires: x 10 with width -5 gives 10 to 10.
        x = std::clamp(x, drag_limits_.x, std::max(drag_limits_.x, drag_limits_.right()));
        y = std::clamp(y, drag_limits_.y, std::max(drag_limits_.y, drag_limits_.bottom()));
    }
    n->x = x;
    n->y = y;
}

void Stage::start_drag(Node* node, bool lock_center, const Rect* limits) {
    drag_ = owner(node);
    if (!node) return;
    Vec2 local = node->parent() ? node->parent()->stage_to_local(pointer_) : pointer_;
    // With the pointer at 50 and the node at 30 the offset is 20, so a move to 70 puts the node at
    // 50.
    drag_offset_ = lock_center ? Vec2{} : Vec2{local.x - node->x, local.y - node->y};
    drag_limited_ = limits != nullptr;
    if (limits) drag_limits_ = *limits;
    update_drag();
}

void Stage::stop_drag() { drag_.reset(); }

Node* Stage::pointer_move(Vec2 p) {
    pointer_ = p;
    // Moves the dragged node first, so the hit test sees it in its new place.
    update_drag();
    auto t = owner(hit(p));
    update_over(t.get(), p);
    bubble(t.get(), PointerType::Move, p);
    return t.get();
}

Node* Stage::pointer_down(Vec2 p) {
    pointer_ = p;
    auto t = owner(hit(p));
    update_over(t.get(), p);
    // A press on a text input focuses it; a press elsewhere takes the focus away.
    TextInput* input = nullptr;
    for (Node* n = t.get(); n && !input; n = n->parent()) input = dynamic_cast<TextInput*>(n);
    if (input)
        set_focus(input);
    else if (focus())
        set_focus(nullptr);
    down_ = t;
    bubble(t.get(), PointerType::Down, p);
    return t.get();
}

Node* Stage::pointer_up(Vec2 p) {
    pointer_ = p;
    auto t = owner(hit(p));
    update_over(t.get(), p);
    auto d = down_.lock();
    down_.reset();
    // A release over nothing (off the window while dragging) still reaches the stage itself,
    // so whoever listens there for the end of a drag hears it.
    bubble(t ? t.get() : root_.get(), PointerType::Up, p);
    // A press and a release both over nothing leave two equal nulls, which make no click.
    if (t && d == t) bubble(t.get(), PointerType::Click, p);
    return t.get();
}

void Stage::set_focus(TextInput* input) {
    TextInput* old = focus();
    if (old == input) return;
    focus_ = input ? input->weak_from_this() : std::weak_ptr<Node>();
    focus_raw_ = input;
    Platform* platform = Runtime::exists() ? Runtime::get().platform() : nullptr;
    if (!platform) return;
    // Text input starts or stops only between some focus and none; a move from one input to
    // another leaves it running.
    if (input && !old)
        platform->start_text_input();
    else if (!input && old)
        platform->stop_text_input();
}

void Stage::text_input(const std::string& utf8) {
    TextInput* f = focus();
    if (!f) return;
    auto keep = owner(f);
    f->insert_text(utf8);
}

void Stage::key_down(const std::string& key_name) {
    if (TextInput* f = focus()) {
        auto keep = owner(f);
        if (f->key(key_name)) return;
    }
    // Listeners may add or remove listeners, so the loop runs over a copy. Ones removed during the
    // round are skipped, and new ones wait for the next key.
    auto snapshot = key_listeners_;
    for (auto& [id, fn] : snapshot) {
        bool still = std::any_of(key_listeners_.begin(), key_listeners_.end(),
                                 [id = id](const auto& k) { return k.first == id; });
        if (still && fn) fn(key_name);
    }
}

uint64_t Stage::on_key(KeyListener fn) {
    uint64_t id = next_key_++;
    key_listeners_.emplace_back(id, std::move(fn));
    return id;
}

void Stage::off_key(uint64_t id) {
    std::erase_if(key_listeners_, [id](const auto& k) { return k.first == id; });
}

CursorKind Stage::wanted_cursor() const {
    for (Node* n = hit(pointer_); n; n = n->parent())
        if (n->button_mode) return CursorKind::Hand;
    return custom_cursor_ ? CursorKind::Custom : CursorKind::Arrow;
}

void Stage::enter_frame() {
    std::vector<std::shared_ptr<Node>> all;
    std::vector<Node*> todo{root_.get()};
    while (!todo.empty()) {
        Node* n = todo.back();
        todo.pop_back();
        if (auto s = owner(n)) all.push_back(std::move(s));
        auto& kids = n->children();
        // Pushed last to first, so the stack yields parents before children and siblings in order.
        for (size_t i = kids.size(); i-- > 0;) todo.push_back(kids[i].get());
    }
    for (auto& n : all)
        if (n->root() == root_.get()) n->enter_frame();  // skip nodes taken off during the walk
}

void Stage::clear() {
    // Goes through set_focus so that the platform's text input is stopped too.
    set_focus(nullptr);
    over_.reset();
    down_.reset();
    drag_.reset();
    key_listeners_.clear();
    root_->remove_all_children();
}

}  // namespace engine
