#include "game/scenes/too_fast_block.h"

#include <cmath>

#include "engine/runtime.h"
#include "game/art/shell_art.h"
#include "game/scenes/bottom_gui.h"

namespace game {

too_fast_block::too_fast_block() {
    name = "block_animation";
    x = PARKED_X;
    y = art::STAGE_H / 2;
    // The block is of the whole play area, not only of the panel: the picture and the inventory
    // take no click while it is up. The hint controls at the bar's left stay free.
    catcher = engine::make<engine::Shape>();
    catcher->name = "catcher";
    const float left = -SHOWN_X, top = -y, bar = BAR_TOP - y;
    const auto clear = engine::Color::rgb(0x000000, 0);
    catcher->fill_rect({left, top, art::STAGE_W, BAR_TOP}, clear);
    catcher->fill_rect({left + INVENTORY_LEFT, bar, art::STAGE_W - INVENTORY_LEFT, BAR_HEIGHT}, clear);
    add_child(catcher);
    add_child(art::picture("block_panel", "panel"));
    hourglass = art::picture("block_hourglass", "hourglass", -118, 0);
    add_child(hourglass);
    text = engine::make<engine::TextField>(
        "Too fast!\nTake a breath...",
        art::text_format(art::TITLE_FONT, 28, engine::Color::rgb(0xffe2a0), engine::TextAlign::Center, true), 210,
        true);
    text->name = "text";
    art::fit_text(*text, 210, 120, 12);
    art::centre_text(*text, 52, 0);
    add_child(text);
}

void too_fast_block::spin() {
    if (spinning_) return;
    spinning_ = true;
    std::weak_ptr<Node> weak = weak_from_this();
    // Half a turn with a pause at each end, like an hourglass being flipped.
    auto step = std::make_shared<std::function<void()>>();
    *step = [weak, step_weak = std::weak_ptr<std::function<void()>>(step)] {
        auto self = std::static_pointer_cast<too_fast_block>(weak.lock());
        if (!self) return;
        if (self->x == PARKED_X) {
            self->spinning_ = false;
            return;
        }
        self->hourglass->rotation = std::fmod(self->hourglass->rotation, 360.0f);
        engine::TweenPlan s;
        s.seconds = 1.2;
        s.curve = engine::Ease::BackInOut;
        engine::TweenTarget t = engine::to_rotation(180);
        t.relative = true;
        s.targets = {t};
        auto next = step_weak.lock();
        s.on_complete = [next] {
            if (next) (*next)();
        };
        engine::rt().tweens.tween(self->hourglass, std::move(s));
    };
    (*step)();
}

}  // namespace game
