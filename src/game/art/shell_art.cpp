/*
 * Builds and places the nodes that screens are laid out from. Centring works from the measured
 * text, so it has to be done again after a change of text or font size; fit_text changes the size
 * but leaves the position alone.
 */
#include "game/art/shell_art.h"

#include "engine/runtime.h"

namespace game::art {

engine::TextFormat text_format(const std::string& font, float size, engine::Color color, engine::TextAlign align,
                               bool shadow) {
    engine::TextFormat f;
    f.font = font;
    f.size = size;
    f.color = color;
    f.align = align;
    f.shadow = shadow;
    return f;
}

std::shared_ptr<engine::Bitmap> picture(const std::string& picture_name, const std::string& name, float x, float y) {
    auto b = engine::make<engine::Bitmap>();
    // Without a runtime there are no assets to ask, and the node is returned with its name and
    // position but no picture.
    if (engine::Runtime::exists()) b->picture = engine::rt().assets.picture(picture_name);
    b->name = name;
    b->x = x;
    b->y = y;
    return b;
}

std::shared_ptr<engine::TextField> centred_text(const std::string& name, const std::string& text,
                                                const engine::TextFormat& format, float box_width, float cx, float cy,
                                                bool multiline) {
    auto t = engine::make<engine::TextField>(text, format, box_width, multiline);
    t->name = name;
    centre_text(*t, cx, cy);
    return t;
}

void centre_text(engine::TextField& field, float cx, float cy) {
    engine::Vec2 size = field.text_size();
    // A field with no box width is centred by its rendered width. A box of 200 centred on 400 gets
    // x = 300 whatever its text.
    float w = field.box_width() > 0 ? field.box_width() : size.x;
    field.x = cx - w / 2;
    field.y = cy - size.y / 2;
}

void fit_text(engine::TextField& field, float max_w, float max_h, float min_size) {
    engine::TextFormat f = field.format();
    for (;;) {
        engine::Vec2 size = field.text_size();
        if ((size.x <= max_w && size.y <= max_h) || f.size <= min_size) return;
        // From 12.5 with a minimum of 10 the sizes tried are 11.5, 10.5 and 10. The loop ends at
        // the minimum even if the text is still too large.
        f.size = std::max(min_size, f.size - 1);
        field.set_format(f);
    }
}

std::shared_ptr<engine::Shape> stage_rect(const std::string& name, engine::Color color) {
    auto s = engine::make<engine::Shape>();
    s->name = name;
    s->fill_rect({0, 0, STAGE_W, STAGE_H}, color);
    return s;
}

}  // namespace game::art
