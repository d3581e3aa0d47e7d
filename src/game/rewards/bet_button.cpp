/*
 * Draws a bet button in one of two states and switches between them in set_live. Each switch sets
 * the picture, alpha, label position, click handler and roll-over together, so they cannot
 * disagree. It may be called as often as the owner likes, since earlier click handlers are dropped
 * each time.
 */
#include "game/rewards/bet_button.h"

#include "engine/runtime.h"
#include "game/art/shell_art.h"
#include "game/shell/root_services.h"

namespace game {

namespace {
constexpr float DIMMED_ALPHA = 0.5f;
constexpr float PRESSED_DROP = 2;  // the label sinks with the face
}  // namespace

bet_button::bet_button(const std::string& button_name, const std::string& up_picture, const std::string& down_picture,
                       const std::string& text, float text_size) {
    name = button_name;
    mouse_children = false;
    face = art::picture(up_picture, "face");
    up_ = face->picture;
    // Stays empty without a runtime; set_live then keeps the raised face for the dimmed state too.
    if (engine::Runtime::exists()) down_ = engine::rt().assets.picture(down_picture);
    add_child(face);
    if (!text.empty()) {
        // Without a face picture the label is fitted as if to a 120 by 48 face, which leaves 96 by
        // 34 for the text after the margins.
        const float w = up_ ? up_->width() : 120, h = up_ ? up_->height() : 48;
        auto fmt =
            art::text_format(art::UI_FONT, text_size, engine::Color::rgb(0xffffff), engine::TextAlign::Center, true);
        label = engine::make<engine::TextField>(text, fmt, w - 24);
        label->name = "label";
        art::fit_text(*label, w - 24, h - 14);
        label_y_ = -2;
        art::centre_text(*label, 0, label_y_);
        add_child(label);
    }
}

void bet_button::set_live(bool live, root_services* root, std::function<void()> on_click) {
    live_ = live;
    off_all(engine::PointerType::Click);
    alpha = live ? 1.f : DIMMED_ALPHA;
    button_mode = live;
    face->picture = live || !down_ ? up_ : down_;
    // Always worked out from label_y_, so repeated calls do not add up: the label stands at -2
    // when live and at 0 when dimmed.
    if (label) art::centre_text(*label, 0, label_y_ + (live ? 0 : PRESSED_DROP));
    if (!live) {
        if (root) root->remove_roll_over(*this);
        // Back to rest at once, should it be grown under the pointer.
        engine::rt().tweens.scale_to(this, 1, 0);
        return;
    }
    if (root) root->add_roll_over(*this);
    // With no callback given, the button looks live but has no click handler.
    if (on_click) on(engine::PointerType::Click, [fn = std::move(on_click)](engine::PointerEvent&) { fn(); });
}

}  // namespace game
