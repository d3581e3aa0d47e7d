#pragma once
// The display tree. A node lives while anything holds it: its parent, a running tween, a
// pending call. Handlers attached to a node should hold their owner weakly (see `listen`),
// so that a tree never keeps itself alive.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geom.h"
#include "engine/platform_api.h"

namespace engine {

class Node;
class Owned;
class RenderContext;

enum class PointerType { Click, Over, Out, Down, Up, Move };

struct PointerEvent {
    PointerType type = PointerType::Click;
    Node* target = nullptr;          // the node hit
    Node* current_target = nullptr;  // the node whose handler is running
    Vec2 stage;                      // pointer position, stage units
    bool stopped = false;            // a handler may stop the travel upwards
};

using PointerHandler = std::function<void(PointerEvent&)>;

class Node : public std::enable_shared_from_this<Node> {
public:
    Node();  // gives the node a generated name ("instance12") so every node has a path
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- placement ---
    std::string name;
    float x = 0, y = 0;
    float scale_x = 1, scale_y = 1;
    float rotation = 0;  // degrees
    float alpha = 1;
    bool visible = true;
    ColorTransform color;  // multiplied with the parents'
    BlendMode blend = BlendMode::Normal;

    // --- pointer ---
    bool mouse_enabled = true;   // may be the target of pointer events
    bool mouse_children = true;  // children may be targets; when false this node takes their hits
    bool button_mode = false;    // hand pointer while over it
    void ignore_pointer() {
        mouse_enabled = false;
        mouse_children = false;
    }

    // --- tree ---
    Node* parent() const { return parent_; }
    const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
    Node* add_child(std::shared_ptr<Node> child);  // on top; moves it from any old parent
    Node* add_child_at(std::shared_ptr<Node> child, size_t index);
    void remove_child(Node* child);
    void remove_from_parent();
    void remove_all_children();
    size_t child_index(const Node* child) const;       // children().size() when not a child
    void to_top(Node* child);                          // draw last
    void to_bottom(Node* child);                       // draw first
    Node* child(const std::string& child_name) const;  // direct child by name, or nullptr
    Node* find(const std::string& dotted_path);        // "a.b.c" from here; "" is this node
    template <class T>
    T* child_as(const std::string& n) const {
        return dynamic_cast<T*>(child(n));
    }
    std::string path() const;  // dotted names from the stage root (which has no name)
    Node* root();              // topmost ancestor

    // --- transforms and bounds ---
    Affine local_transform() const { return Affine::compose(x, y, scale_x, scale_y, rotation); }
    Affine stage_transform() const;  // local to stage
    Vec2 local_to_stage(Vec2 p) const { return stage_transform().apply(p); }
    Vec2 stage_to_local(Vec2 p) const { return stage_transform().inverse().apply(p); }
    virtual Rect content_bounds() const { return {}; }  // own drawing, local units
    Rect bounds_in(const Node* space) const;            // this subtree in another node's space (nullptr: stage)
    Rect stage_bounds() const { return bounds_in(nullptr); }
    float width() const;  // of the subtree, in the parent's units
    float height() const;

    // True when this node and every ancestor is visible with alpha above 0.
    bool shown_in_tree() const;

    // --- pointer handlers ---
    uint64_t on(PointerType type, PointerHandler fn);
    void off(uint64_t id);
    void off_all(PointerType type);
    bool has_handlers() const { return !handlers_.empty(); }
    bool has_handler(PointerType type) const;
    void dispatch(PointerEvent& e);  // runs this node's handlers of e.type

    // Own-content hit test at a local point, using the picture's alpha where there is one.
    virtual bool hit_content(Vec2 local) const {
        (void)local;
        return false;
    }

    // --- per-display-frame hook (clips advance here); called by the stage for every node on it ---
    virtual void enter_frame() {}

    // --- drawing ---
    virtual void draw_content(RenderContext& ctx) const { (void)ctx; }
    // Optional rectangular mask in local units: children and content are clipped to it.
    bool has_mask = false;
    Rect mask;

    virtual const char* class_name() const { return "Node"; }

    // --- what this node starts: calls, timers and tweens (engine/owned.h) ---
    // They end with stop_owned() or with the node; stop_owned() also ends every tween of this
    // subtree, whoever started it. Safe from inside any of them; the node can start anew after.
    Owned& owned();
    void stop_owned();

private:
    std::unique_ptr<Owned> owned_;  // made on first use
    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    struct Handler {
        uint64_t id;
        PointerType type;
        PointerHandler fn;
    };
    std::vector<Handler> handlers_;
    uint64_t next_handler_ = 1;
};

// Attach a handler that calls `method` on `owner` while the owner lives; holds it weakly.
template <class T>
uint64_t listen(Node& node, PointerType type, const std::shared_ptr<T>& owner, void (T::*method)(PointerEvent&)) {
    std::weak_ptr<T> weak = owner;
    return node.on(type, [weak, method](PointerEvent& e) {
        if (auto o = weak.lock()) ((*o).*method)(e);
    });
}

template <class T, class... A>
std::shared_ptr<T> make(A&&... args) {
    return std::make_shared<T>(std::forward<A>(args)...);
}

}  // namespace engine
