#pragma once
// The stage: the root of the display tree, pointer dispatch, keyboard focus and the pointer image.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"

namespace engine {

class TextInput;
class Platform;

class Stage {
public:
    Stage();
    Node& root() { return *root_; }
    const std::shared_ptr<Node>& root_ptr() const { return root_; }

    // The node that would take a pointer event at a stage point (topmost that takes the pointer,
    // with alpha hit tests; redirected to an ancestor whose mouse_children is false), or nullptr.
    Node* hit(Vec2 stage_point) const;

    // Pointer input; each returns the node that took the event (or nullptr).
    Node* pointer_move(Vec2 p);
    Node* pointer_down(Vec2 p);
    Node* pointer_up(Vec2 p);  // sends Up, then Click when it lands on the node that took Down
    Vec2 pointer() const { return pointer_; }

    // Keyboard focus for text input.
    void set_focus(TextInput* input);
    TextInput* focus() const { return focus_.lock().get() ? focus_raw_ : nullptr; }
    void text_input(const std::string& utf8);
    // Goes to the focused input first; keys it does not take go to the key listeners.
    void key_down(const std::string& key_name);
    using KeyListener = std::function<void(const std::string& key_name)>;
    uint64_t on_key(KeyListener fn);
    void off_key(uint64_t id);

    // Dragging: the node follows the pointer (keeping its offset from it, or centred on it),
    // inside `limits` in its parent's units when given, until stop_drag.
    void start_drag(Node* node, bool lock_center = false, const Rect* limits = nullptr);
    void stop_drag();
    Node* dragged() const { return drag_.lock().get(); }

    // The pointer image wanted now: hand over a node (or ancestor) with button_mode.
    CursorKind wanted_cursor() const;
    void set_custom_cursor_active(bool on) { custom_cursor_ = on; }
    bool custom_cursor_active() const { return custom_cursor_; }

    // Calls enter_frame on every node of the tree (over a snapshot).
    void enter_frame();

    // Empties the tree and drops focus, dragging and key listeners.
    void clear();

private:
    std::shared_ptr<Node> root_;
    Vec2 pointer_;
    std::weak_ptr<Node> over_;  // node under the pointer last time
    std::weak_ptr<Node> down_;  // node that took the last Down
    std::weak_ptr<Node> focus_;
    TextInput* focus_raw_ = nullptr;
    bool custom_cursor_ = false;
    std::vector<std::pair<uint64_t, KeyListener>> key_listeners_;
    uint64_t next_key_ = 1;
    std::weak_ptr<Node> drag_;
    Vec2 drag_offset_;
    bool drag_limited_ = false;
    Rect drag_limits_;
    void bubble(Node* target, PointerType type, Vec2 p);
    void update_over(Node* now, Vec2 p);
    void update_drag();
};

}  // namespace engine
