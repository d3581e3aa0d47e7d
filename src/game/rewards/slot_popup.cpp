/*
 * Lays out a slot wheel popup and restyles its body text depending on whether a picture is set.
 * The constructor builds the parts at scale 0 and finishes with set_text; set_icon changes the
 * picture and runs set_text again on the same words. The text's font, size, colour and height thus
 * follow the icon, whichever of the two is called first.
 */
#include "game/rewards/slot_popup.h"

#include "game/art/shell_art.h"

namespace game {

namespace {
constexpr float TEXT_W = 320;
// Offsets are counted from the registration point by way of the panel's centre: -302 - 90 puts the
// heading at -392, and -302 + 98 puts Continue at -204.
constexpr float HEADING_Y = slot_popup::BODY_DY - 90;
constexpr float TEXT_Y = slot_popup::BODY_DY - 4;    // the text alone
constexpr float ICON_Y = slot_popup::BODY_DY - 26;   // with a picture: the picture...
constexpr float PRIZE_Y = slot_popup::BODY_DY + 36;  // ...and the text under it
constexpr float CONTINUE_Y = slot_popup::BODY_DY + 98;
}  // namespace

slot_popup::slot_popup(const std::string& popup_name, const std::string& heading_text, const std::string& text) {
    name = popup_name;
    scale_x = scale_y = 0;
    add_child(art::picture("popup_panel_slot", "panel", 0, BODY_DY));
    auto brown = engine::Color::rgb(art::PANEL_TEXT);
    heading =
        art::centred_text("heading", heading_text, art::text_format(art::TITLE_FONT, 32, brown), 340, 0, HEADING_Y);
    add_child(heading);
    // Starts without a picture, which is what makes set_text choose the plain layout.
    icon = engine::make<engine::Bitmap>();
    icon->name = "icon";
    icon->x = 0;
    icon->y = ICON_Y;
    add_child(icon);
    _counter = engine::make<engine::TextField>("", art::text_format(art::UI_FONT, 18, brown), TEXT_W, true);
    _counter->name = "_counter";
    add_child(_counter);
    btn_continue = engine::make<label_button>("btn_continue", "button_medium_green", "Continue");
    btn_continue->y = CONTINUE_Y;
    add_child(btn_continue);
    // Must come after icon and _counter are made, since set_text uses both.
    set_text(text);
}

void slot_popup::set_text(const std::string& text) {
    const bool with_icon = icon->picture != nullptr;
    auto f = _counter->format();
    f.font = with_icon ? art::TITLE_FONT : art::UI_FONT;
    f.size = with_icon ? 30 : 18;
    f.color = engine::Color::rgb(with_icon ? 0xa8501e : art::PANEL_TEXT);
    _counter->set_format(f);
    _counter->set_text(text);
    // Beside a picture the text has one short band 40 high; alone it may fill 96.
    art::fit_text(*_counter, TEXT_W, with_icon ? 40 : 96, 11);
    art::centre_text(*_counter, 0, with_icon ? PRIZE_Y : TEXT_Y);
}

void slot_popup::set_icon(engine::PictureRef picture, float scale) {
    icon->picture = std::move(picture);
    icon->scale_x = icon->scale_y = scale;
    // Laid out again because the style depends on the picture; passing an empty picture brings
    // back the plain layout.
    set_text(_counter->text());
}

}  // namespace game
