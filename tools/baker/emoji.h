#pragma once
// The Fluent pictures named in assets/emoji.json, decoded once and shared by every painter.
#include <map>
#include <string>

#include "surface.h"

namespace baker {

struct Emoji {
    std::string file;
    Surface surf;       // premultiplied ARGB32, as decoded
    PixelRect content;  // bounds of its visible pixels
};

// One Fluent WebP file as a premultiplied ARGB32 surface; throws naming the file.
Surface decode_webp(const std::string& path);

class EmojiBook {
public:
    // Reads the manifest and decodes every file it names; throws with a plain message on error.
    void load(const std::string& manifest_path, const std::string& emoji_dir);

    const Emoji& get(const std::string& name) const;

    // Draws an emoji so that its visible part is `height` units tall with its bottom centre at
    // (cx, bottom), turned by `angle` about that point.
    void draw_bottom(cairo_t* cr, const std::string& name, double cx, double bottom, double height, double angle = 0,
                     double alpha = 1) const;
    // The same with the centre of its visible part at (cx, cy) and its larger side `size` units.
    void draw_centre(cairo_t* cr, const std::string& name, double cx, double cy, double size, double angle = 0,
                     double alpha = 1) const;
    // Width of the visible part when drawn `height` units tall.
    double width_at(const std::string& name, double height) const;

private:
    void draw_scaled(cairo_t* cr, const Emoji& e, double k, double ax, double ay, double angle, double alpha) const;
    std::map<std::string, Emoji> book_;
    std::string manifest_;
};

}  // namespace baker
