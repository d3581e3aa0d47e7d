/*
 * Builds a popup from the caller's panel, heading and body text. Buttons are added afterwards, one
 * add_button call each, and get no handlers here.
 */
#include "game/ui/story_popup.h"

#include "game/art/shell_art.h"

namespace game {

story_popup::story_popup(const std::string& popup_name, const std::string& panel, const std::string& heading_text,
                         const std::string& body) {
    name = popup_name;
    add_child(art::picture(panel, "panel"));
    auto brown = engine::Color::rgb(art::PANEL_TEXT);
    heading = art::centred_text("heading", heading_text, art::text_format(art::TITLE_FONT, 32, brown), 420, 0, -92);
    add_child(heading);
    // The text area is 134 high and its middle is at (-62 + 72) / 2 = 5.
    constexpr float W = 380, TOP = -62, BOTTOM = 72;
    txt = engine::make<engine::TextField>(body, art::text_format(art::UI_FONT, 17, brown), W, true);
    txt->name = "txt";
    art::fit_text(*txt, W, BOTTOM - TOP, 11);
    art::centre_text(*txt, 0, (TOP + BOTTOM) / 2);
    add_child(txt);
}

label_button& story_popup::add_button(const std::string& button_name, const std::string& face, const std::string& text,
                                      float bx) {
    // Only an x of exactly 0 counts as a lone button and gets full size; -95 or 95 gets 0.8.
    auto b = engine::make<label_button>(button_name, face, text, 22, bx == 0 ? 1.0f : 0.8f);
    b->x = bx;
    b->y = 112;
    add_child(b);
    // The vector shares ownership, so the returned reference stays good when later calls make it
    // grow.
    buttons.push_back(b);
    return *b;
}

}  // namespace game
