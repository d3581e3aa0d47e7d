/*
 * Shows the part of an endlessly repeating strip that falls in the window. The constructor builds
 * the cells once; after that, follow and enter_frame only shift the reel behind the mask.
 */
#include "game/rewards/strip_view.h"

#include <cmath>

namespace game {

strip_view::strip_view(int cells, float cell_w, float cell_h,
                       const std::function<std::shared_ptr<engine::Node>(int)>& make_cell)
    : cells_(cells), cell_h_(cell_h) {
    name = "strip_window";
    ignore_pointer();
    has_mask = true;
    mask = {0, 0, cell_w, cell_h};
    reel_ = engine::make<engine::Node>();
    reel_->name = "reel";
    // One more than the strip has, so the wrap from the last cell to the first is seamless.
    for (int i = 0; i <= cells; ++i) {
        auto c = make_cell(i % cells);
        c->y = float(i) * cell_h;
        reel_->add_child(c);
    }
    add_child(reel_);
}

void strip_view::follow(const std::shared_ptr<engine::Node>& strip) {
    strip_ = strip;
    place();
}

double strip_view::offset() const {
    auto strip = strip_.lock();
    if (!strip) return 0;
    const double length = double(cells_) * cell_h_;
    // fmod keeps the sign of the difference, which is negative once the strip has moved down:
    // -2160 over a length of 1800 leaves -360, which becomes 1440, place 8.
    double o = std::fmod(double(y) - double(strip->y), length);
    if (o < 0) o += length;
    return o;
}

int strip_view::cell_in_window() const { return int(std::lround(offset() / cell_h_)) % cells_; }

void strip_view::place() { reel_->y = -float(offset()); }

void strip_view::enter_frame() { place(); }

}  // namespace game
