/*
 * Draws loading progress as a masked fill with a percentage text; set_progress updates both
 * together.
 */
#include "game/ui/loader_bar.h"

#include <algorithm>
#include <cmath>

#include "game/art/shell_art.h"

namespace game {

loader_bar::loader_bar() {
    name = "loader_bar";
    add_child(art::picture(BACK_PICTURE, "back"));
    fill = art::picture(FILL_PICTURE, "fill", (WIDTH - FILL_W) / 2, 4);
    fill->has_mask = true;
    add_child(fill);
    percent = engine::make<engine::TextField>(
        "", art::text_format(art::UI_FONT, 16, engine::Color::rgb(0xffffff), engine::TextAlign::Center, true), WIDTH);
    percent->name = "percent";
    percent->y = 42;
    add_child(percent);
    // The stored progress starts at -1, so this first 0 is not skipped as unchanged and draws the
    // empty bar.
    set_progress(0);
}

void loader_bar::set_progress(double p) {
    p = std::clamp(p, 0.0, 1.0);
    if (p == progress_) return;
    progress_ = p;
    // Only the mask grows: p = 0.5 shows 206 of the 412 units and the text reads 50%.
    fill->mask = {0, 0, float(FILL_W * p), FILL_H};
    percent->set_text("Loading... " + std::to_string(int(std::lround(p * 100))) + "%");
}

}  // namespace game
