/*
 * Builds the panel that introduces a round: a heading, a sentence chosen by the mode's name and a
 * Continue button over a scaled picture. The constructor does all the assembly and asks mode_hint
 * for the sentence.
 */
#include "game/scenes/hidden_object_scene_popup.h"

#include "game/art/shell_art.h"

namespace game {

namespace {
constexpr float PANEL_SCALE = 0.78f;
constexpr float TEXT_W = 330;
}  // namespace

std::string scene_intro_popup::mode_hint(const std::string& module) {
    if (module == "normal") return "Find the 10 items listed below.";
    if (module == "night") return "Night has fallen! Use your flashlight to find the 10 items listed below.";
    if (module == "silhouette") return "Find the items by their silhouettes.";
    if (module == "sameitems") return "Find two of each item.";
    if (module == "splititems") return "Every item is split in two: find both halves.";
    // A name that matches no mode yields an empty text, and the popup is still built with its
    // heading and button.
    return "";
}

scene_intro_popup::scene_intro_popup(const std::string& popup_name, const std::string& title,
                                     const std::string& module) {
    name = popup_name;
    panel = art::picture("popup_panel_intro", "panel");
    // Only the picture shrinks: the texts and the button are its siblings, not its children, and
    // keep their own size.
    panel->scale_x = panel->scale_y = PANEL_SCALE;
    add_child(panel);
    const auto brown = engine::Color::rgb(art::PANEL_TEXT);
    heading = art::centred_text("heading", title, art::text_format(art::TITLE_FONT, 32, brown), TEXT_W, 0, -86);
    art::fit_text(*heading, TEXT_W, 44, 18);
    // Centred again because fit_text runs after centred_text has placed the heading and may change
    // its size.
    art::centre_text(*heading, 0, -86);
    add_child(heading);
    txt = engine::make<engine::TextField>(mode_hint(module), art::text_format(art::UI_FONT, 19, brown), TEXT_W, true);
    txt->name = "txt";
    art::fit_text(*txt, TEXT_W, 96, 12);
    art::centre_text(*txt, 0, -8);
    add_child(txt);
    btn_continue = engine::make<label_button>("btn_continue", "button_medium_green", "Continue");
    btn_continue->y = 88;
    add_child(btn_continue);
}

}  // namespace game
