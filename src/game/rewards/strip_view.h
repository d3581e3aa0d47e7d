#pragma once
// A window one cell high onto a strip that moves down and wraps: whatever y the strip has, the
// window shows the part of it that would stand behind the window if the strip repeated
// endlessly. The strip itself is a bare node whose y is the truth; the window draws copies of
// its cells, placed anew on every display frame.
#include <functional>
#include <memory>

#include "engine/display.h"

namespace game {

class strip_view : public engine::Node {
public:
    // `make_cell(i)` draws cell i (0 at the top of the strip), `cell_w` x `cell_h` units with
    // its registration at the top-left.
    strip_view(int cells, float cell_w, float cell_h,
               const std::function<std::shared_ptr<engine::Node>(int)>& make_cell);

    // Watches `strip`, a sibling of the window.
    void follow(const std::shared_ptr<engine::Node>& strip);
    // Where the window's top cuts the strip, 0 up to the strip's length.
    double offset() const;
    // The cell whose top is nearest the window's top.
    int cell_in_window() const;

    void enter_frame() override;
    const char* class_name() const override { return "strip_view"; }

private:
    int cells_;
    float cell_h_;
    std::shared_ptr<engine::Node> reel_;
    std::weak_ptr<engine::Node> strip_;
    void place();
};

}  // namespace game
