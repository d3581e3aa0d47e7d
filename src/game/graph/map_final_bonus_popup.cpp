/*
 * Builds the final bonus announcement at scale 0 and lets its Continue button shrink it back to 0.
 * The constructor only lays out the parts; arm() has to follow once a shared_ptr holds the popup,
 * because the listener is made from shared_from_this. Closing does not remove the popup from its
 * parent, so the same object can be grown again.
 */
#include "game/graph/map_final_bonus_popup.h"

#include "engine/runtime.h"
#include "game/art/shell_art.h"
#include "game/shell/root_services.h"

namespace game {

final_bonus_popup::final_bonus_popup() {
    name = "popup_final_bonus";
    scale_x = scale_y = 0;
    // Clear, but it takes the clicks around the panel: the map waits behind the popup until
    // Continue. The popup stands at the stage's centre.
    auto block = art::stage_rect("block", engine::Color::rgb(0x000000, 0));
    // The popup's own origin is its centre, so the block starts half a stage to the left and half
    // a stage up in order to cover the stage.
    block->x = -art::STAGE_W / 2;
    block->y = -art::STAGE_H / 2;
    add_child(block);
    add_child(art::picture("popup_panel_final", "panel"));
    auto brown = engine::Color::rgb(art::PANEL_TEXT);
    add_child(art::centred_text("heading", "The Final Bonus is open!", art::text_format(art::TITLE_FONT, 30, brown),
                                420, 0, -78));
    auto body = engine::make<engine::TextField>(
        "You have won all three keys. The golden gate on the world map now leads to the final bonus game.",
        art::text_format(art::UI_FONT, 16, brown), 360, true);
    body->name = "txt";
    // Fitted before it is centred, since fitting may change the size that the centring works from.
    art::fit_text(*body, 360, 70, 11);
    art::centre_text(*body, 0, 6);
    add_child(body);
    final_bonus_animation = make_plain_effect("fx_twinkle");
    final_bonus_animation->name = "final_bonus_animation";
    // The twinkle is decoration and must not take clicks meant for what lies under it.
    final_bonus_animation->ignore_pointer();
    final_bonus_animation->y = -118;
    add_child(final_bonus_animation);
    btn_continue = engine::make<label_button>("btn_continue", "button_medium_green", "Continue");
    btn_continue->y = 112;
    add_child(btn_continue);
}

void final_bonus_popup::arm() {
    btn_continue->off_all(engine::PointerType::Click);  // it opens again on every pass
    engine::listen(*btn_continue, engine::PointerType::Click,
                   std::static_pointer_cast<final_bonus_popup>(shared_from_this()), &final_bonus_popup::on_continue);
    // The root is found by way of the parents, so off the tree Continue gets its click handler but
    // no roll-over.
    if (auto* r = find_root(this)) r->add_roll_over(*btn_continue);
}

void final_bonus_popup::on_continue(engine::PointerEvent&) {
    if (auto* r = find_root(this)) r->play_sound("_sound_button");
    engine::rt().tweens.scale_to(this, 0, 1);
}

}  // namespace game
