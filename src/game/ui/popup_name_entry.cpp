/*
 * Builds the name form: title, input field, a hidden error line and two buttons side by side. It
 * neither checks the name nor attaches handlers; the public members let its owner read the input,
 * reveal the error and connect the buttons.
 */
#include "game/ui/popup_name_entry.h"

#include "game/art/shell_art.h"

namespace game {

namespace {
constexpr float FIELD_Y = -20;
constexpr float FIELD_TEXT_W = 270;
}  // namespace

popup_name_entry::popup_name_entry() {
    name = "popup_name";
    add_child(art::picture("popup_panel_name", "panel"));

    auto brown = engine::Color::rgb(art::PANEL_TEXT);
    title = art::centred_text("title", "What is your name?", art::text_format(art::TITLE_FONT, 32, brown), 400, 0, -88);
    art::fit_text(*title, 400, 46);
    // Fitting may change the title's size, so it is centred on -88 again.
    art::centre_text(*title, 0, -88);
    add_child(title);

    add_child(art::picture("input_field", "field", 0, FIELD_Y));
    your_name =
        engine::make<engine::TextInput>(art::text_format(art::UI_FONT, 21, brown), FIELD_TEXT_W, NAME_MAX_CHARS);
    your_name->name = "your_name";
    your_name->x = -FIELD_TEXT_W / 2;
    // Raises the input by 0.65 of the text size so that the line sits around the field's middle:
    // -20 - 21 * 0.65 = -33.65.
    your_name->y = FIELD_Y - your_name->format().size * 0.65f;
    add_child(your_name);

    your_name_error = art::centred_text("your_name_error", "Please enter your name.",
                                        art::text_format(art::UI_FONT, 16, engine::Color::rgb(0xd42a2a)), 380, 0, 24);
    // Laid out now but invisible, so showing the error only takes a change of alpha.
    your_name_error->alpha = 0;
    your_name_error->ignore_pointer();
    add_child(your_name_error);

    btn_okay = engine::make<label_button>("btn_okay", "button_medium_green", "OK");
    btn_okay->x = -95;
    btn_okay->y = 82;
    add_child(btn_okay);
    btn_skip = engine::make<label_button>("btn_skip", "button_medium_blue", "Skip");
    btn_skip->x = 95;
    btn_skip->y = 82;
    add_child(btn_skip);
}

}  // namespace game
