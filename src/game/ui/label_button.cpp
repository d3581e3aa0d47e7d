/*
 * Builds buttons in two forms: a picture with a fitted text label over it, and a bare picture
 * flagged as a button. In the first, the scaled size of the face decides how much room the label
 * gets.
 */
#include "game/ui/label_button.h"

#include "game/art/shell_art.h"

namespace game {

label_button::label_button(const std::string& button_name, const std::string& face_picture, const std::string& text,
                           float text_size, float face_scale) {
    name = button_name;
    button_mode = true;
    mouse_children = false;
    face = art::picture(face_picture, "face");
    face->scale_x = face->scale_y = face_scale;
    add_child(face);
    // The label keeps clear of the rounded ends and the bottom lip of the face.
    float w = (face->picture ? face->picture->width() : 170) * face_scale;
    // Without a picture the face counts as 170 by 54, so the label still gets a size.
    float h = (face->picture ? face->picture->height() : 54) * face_scale;
    auto fmt = art::text_format(art::UI_FONT, text_size, engine::Color::rgb(0xffffff), engine::TextAlign::Center, true);
    // At 170 by 54 and scale 0.8 the face is 136 by 43.2, which leaves the label 108 by 29.2.
    label = engine::make<engine::TextField>(text, fmt, w - 28);
    label->name = "label";
    art::fit_text(*label, w - 28, h - 14);
    art::centre_text(*label, 0, -2);
    add_child(label);
}

std::shared_ptr<engine::Bitmap> icon_button(const std::string& name, const std::string& picture, float x, float y) {
    auto b = art::picture(picture, name, x, y);
    b->button_mode = true;
    return b;
}

}  // namespace game
