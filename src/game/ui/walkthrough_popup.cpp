/*
 * Builds a speech bubble from children placed off one point, the bubble's tip, and fades a ring
 * around the control it points at. The constructor works from the tip to the body's box, puts the
 * heading at its top and the button at its bottom, and fits the text between. The popup starts at
 * PARKED_X, and pulse() reads that same x as its signal to stop, so move the popup on stage before
 * calling pulse().
 */
#include "game/ui/walkthrough_popup.h"

#include <functional>

#include "engine/runtime.h"
#include "game/art/hint_art.h"
#include "game/art/shell_art.h"

namespace game {

namespace {
constexpr float INSET = 16;
constexpr float TITLE_H = 30;
constexpr float OK_SCALE = 0.52f;
}  // namespace

walkthrough_popup::walkthrough_popup(const std::string& popup_name, const std::string& heading, const std::string& text,
                                     look l) {
    name = popup_name;
    x = PARKED_X;
    bubble = engine::make<engine::Bitmap>(engine::rt().assets.picture(l.bubble));
    bubble->name = "bubble";
    bubble->x = l.tip_dx;
    bubble->y = l.tip_dy;
    add_child(bubble);

    // The body's box in local units.
    const float left = l.tip_dx + l.body_left;
    const float bottom = l.tip_dy - l.tail;
    const float top = bottom - l.height;
    auto brown = engine::Color::rgb(art::PANEL_TEXT);

    title = engine::make<engine::TextField>(
        heading, art::text_format(art::TITLE_FONT, 21, brown, engine::TextAlign::Left), W - 2 * INSET);
    title->name = "title";
    title->x = left + INSET;
    title->y = top + 9;
    add_child(title);

    const float ok_h = l.with_ok ? 34 : 0;
    // With the default look, bottom is -16 and top is -134, so the text starts at -96 and gets 36
    // units of height; without the button it gets 70.
    const float text_top = top + TITLE_H + 8, text_h = bottom - 10 - ok_h - text_top;
    txt = engine::make<engine::TextField>(text, art::text_format(art::UI_FONT, 13.5f, brown, engine::TextAlign::Left),
                                          W - 2 * INSET, true);
    txt->name = "txt";
    art::fit_text(*txt, W - 2 * INSET, text_h, 10);
    txt->x = left + INSET;
    txt->y = text_top;
    add_child(txt);

    if (l.with_ok) {
        btn_ok = engine::make<label_button>("btn_ok", "button_medium_green", "OK", 20, OK_SCALE);
        btn_ok->x = left + W - INSET - 170 * OK_SCALE / 2;
        btn_ok->y = bottom - 10 - 54 * OK_SCALE / 2;
        add_child(btn_ok);
    }
    if (l.target_w > 0) {
        ring = engine::make<engine::Bitmap>(paint::picture(hint_art::glow_ring(l.target_w, l.target_h)));
        ring->name = "ring";
        ring->x = l.target_dx;
        ring->y = l.target_dy;
        ring->ignore_pointer();  // the control under it must take the click
        add_child(ring);
    }
}

void walkthrough_popup::pulse() {
    if (!ring || pulsing_) return;
    pulsing_ = true;
    std::weak_ptr<engine::Node> weak = weak_from_this();
    // The function refers to itself only weakly, since a strong reference would be a cycle that
    // never frees. Between steps the running tween's on_complete keeps it alive.
    auto step = std::make_shared<std::function<void(bool)>>();
    *step = [weak, step_weak = std::weak_ptr<std::function<void(bool)>>(step)](bool fade) {
        auto self = std::static_pointer_cast<walkthrough_popup>(weak.lock());
        if (!self) return;
        // Looked at only between fades, so a parked popup's ring may run on for up to 0.7 seconds.
        // Clearing pulsing_ lets a later pulse() start again.
        if (self->x == PARKED_X) {
            self->pulsing_ = false;
            self->ring->alpha = 1;
            return;
        }
        engine::TweenPlan s;
        s.seconds = 0.7;
        s.curve = engine::Ease::QuadOut;
        s.targets = {engine::to_alpha(fade ? 0.25 : 1)};
        auto next = step_weak.lock();
        s.on_complete = [next, fade] {
            if (next) (*next)(!fade);
        };
        engine::rt().tweens.tween(self->ring, std::move(s));
    };
    (*step)(true);
}

}  // namespace game
