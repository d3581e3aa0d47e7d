/*
 * Builds a popup of panel, heading, text and Continue button, and lets a caller replace the text.
 * The constructor leaves the text empty; set_message fills it, fits it and centres it between
 * heading and button.
 */
#include "game/ui/intro_popup.h"

#include "game/art/shell_art.h"

namespace game {

namespace {
// The text area between the heading and the button.
constexpr float TEXT_W = 400;
constexpr float TEXT_TOP = -100;
constexpr float TEXT_BOTTOM = 88;
constexpr float TEXT_SIZE = 17;
}  // namespace

intro_popup::intro_popup() {
    name = "popup_intro";
    add_child(art::picture("popup_panel_intro", "panel"));
    auto brown = engine::Color::rgb(art::PANEL_TEXT);
    heading = art::centred_text("heading", "Welcome!", art::text_format(art::TITLE_FONT, 34, brown), 420, 0, -128);
    add_child(heading);
    txt = engine::make<engine::TextField>("", art::text_format(art::UI_FONT, TEXT_SIZE, brown), TEXT_W, true);
    txt->name = "txt";
    txt->x = -TEXT_W / 2;
    txt->y = TEXT_TOP;
    add_child(txt);
    btn_continue = engine::make<label_button>("btn_continue", "button_medium_green", "Continue");
    btn_continue->y = 122;
    add_child(btn_continue);
}

void intro_popup::set_message(const std::string& text) {
    // Each message starts again at 17, so a size set for an earlier one does not carry over.
    auto f = txt->format();
    f.size = TEXT_SIZE;
    txt->set_format(f);
    txt->set_text(text);
    art::fit_text(*txt, TEXT_W, TEXT_BOTTOM - TEXT_TOP, 11);
    // The middle is (-100 + 88) / 2 = -6. Centring follows fitting because it depends on the final
    // text size.
    art::centre_text(*txt, 0, (TEXT_TOP + TEXT_BOTTOM) / 2);
}

}  // namespace game
