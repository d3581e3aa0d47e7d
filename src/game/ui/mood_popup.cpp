/*
 * Lays out a fixed explanation of the mood: title, three half-size faces, a short text and an OK
 * button without a handler. The title, text and button are centred on CX, because x 0 is the
 * popup's left edge and not its middle.
 */
#include "game/ui/mood_popup.h"

#include "game/art/shell_art.h"

namespace game {

namespace {
constexpr float PANEL_W = 340;
constexpr float CX = PANEL_W / 2;
constexpr float TEXT_W = 300;
}  // namespace

mood_popup::mood_popup() {
    name = "popup_mood";
    add_child(art::picture("popup_panel_mood", "panel"));
    auto brown = engine::Color::rgb(art::PANEL_TEXT);
    auto title = art::centred_text("title", "Your mood", art::text_format(art::TITLE_FONT, 24, brown), TEXT_W, CX, 40);
    add_child(title);

    const char* faces[3] = {"mood_sad", "mood_proud", "mood_happy"};
    for (int i = 0; i < 3; ++i) {
        // Steps of 76 around CX = 170 put the faces at 94, 170 and 246.
        auto face = art::picture(faces[i], faces[i], CX + float(i - 1) * 76, 89);
        face->scale_x = face->scale_y = 0.5f;
        add_child(face);
    }

    text = engine::make<engine::TextField>(
        "Your mood shows how well you play. Find items quickly and earn stars to keep your guide happy!",
        art::text_format(art::UI_FONT, 14, brown), TEXT_W, true);
    text->name = "text";
    // The area 40 high centred on 140 runs from 120 to 160, between the faces at 89 and the button
    // at 190.
    art::fit_text(*text, TEXT_W, 40, 10);
    art::centre_text(*text, CX, 140);
    add_child(text);

    btn_ok = engine::make<label_button>("btn_ok", "button_medium_green", "OK", 20, 0.8f);
    btn_ok->x = CX;
    btn_ok->y = 190;
    add_child(btn_ok);
}

}  // namespace game
