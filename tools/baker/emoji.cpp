/*
 * Fills a name-to-picture map from a JSON manifest of WebP files and paints the entries through
 * Cairo. Loading comes first, since lookups, measuring and drawing all read that map and throw for
 * a name it lacks. Sizes and anchors are worked out from the rectangle of visible pixels, so
 * transparent margins in a file don't shift or shrink the result. Both public draw calls set
 * position and rotation, then share one private routine for the painting.
 */
#include "emoji.h"

#include <webp/decode.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace baker {

// WebP hands back straight-alpha bytes in R, G, B, A order, while Cairo wants premultiplied
// native-endian words with alpha in the top byte, so each pixel is converted.
Surface decode_webp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("missing emoji file " + path);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    uint8_t* rgba = WebPDecodeRGBA(bytes.data(), bytes.size(), &w, &h);
    if (!rgba) throw std::runtime_error("cannot decode emoji file " + path);
    Surface s = make_surface(w, h);
    unsigned char* px = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(px + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = rgba + (size_t(y) * size_t(w) + size_t(x)) * 4;
            uint32_t a = p[3];
            // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100, and alpha
            // 255 returns the channel unchanged.
            auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pm(p[0]) << 16) | (pm(p[1]) << 8) | pm(p[2]);
        }
    }
    WebPFree(rgba);
    // Cairo has to be told that its pixels were written directly.
    cairo_surface_mark_dirty(s.get());
    return s;
}

void EmojiBook::load(const std::string& manifest_path, const std::string& emoji_dir) {
    manifest_ = manifest_path;
    std::ifstream in(manifest_path);
    if (!in) throw std::runtime_error("missing manifest " + manifest_path);
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in, nullptr, true, true);
    } catch (const std::exception& e) {
        throw std::runtime_error(manifest_path + ": " + e.what());
    }
    if (!j.is_object() || !j.contains("emoji") || !j["emoji"].is_object())
        throw std::runtime_error(manifest_path + ": wants an object \"emoji\" of name -> code point file");
    for (auto& [name, v] : j["emoji"].items()) {
        if (!v.is_string()) throw std::runtime_error(manifest_path + ": \"" + name + "\" is not a string");
        Emoji e;
        e.file = v.get<std::string>();
        e.surf = decode_webp(emoji_dir + "/" + e.file + ".webp");
        e.content = alpha_bounds(e.surf.get(), 8);
        // Later scaling divides by the content's sides, so a picture with nothing visible is
        // refused here.
        if (e.content.empty()) throw std::runtime_error("emoji file " + e.file + ".webp is empty");
        // emplace keeps an entry already held under this name, so a second load adds names but
        // replaces none.
        book_.emplace(name, std::move(e));
    }
}

const Emoji& EmojiBook::get(const std::string& name) const {
    auto it = book_.find(name);
    if (it == book_.end()) throw std::runtime_error(manifest_ + ": no entry \"" + name + "\"");
    return it->second;
}

double EmojiBook::width_at(const std::string& name, double height) const {
    const Emoji& e = get(name);
    return e.content.w * height / e.content.h;
}

void EmojiBook::draw_scaled(cairo_t* cr, const Emoji& e, double k, double ax, double ay, double angle,
                            double alpha) const {
    cairo_save(cr);
    cairo_translate(cr, ax, ay);
    cairo_rotate(cr, angle);
    cairo_scale(cr, k, k);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(e.surf.get());
    cairo_pattern_set_filter(p, CAIRO_FILTER_BEST);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_NONE);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so ours can go before painting.
    cairo_pattern_destroy(p);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void EmojiBook::draw_bottom(cairo_t* cr, const std::string& name, double cx, double bottom, double height, double angle,
                            double alpha) const {
    const Emoji& e = get(name);
    double k = height / e.content.h;
    // The anchor is the content's bottom centre, so move the picture's origin relative to it.
    cairo_save(cr);
    cairo_translate(cr, cx, bottom);
    cairo_rotate(cr, angle);
    // For content at (10, 20) sized 60 x 80 and height 40, k is 0.5 and the origin moves by (-20,
    // -50).
    draw_scaled(cr, e, k, -(e.content.x + e.content.w / 2.0) * k, -(e.content.y + e.content.h) * k, 0, alpha);
    cairo_restore(cr);
}

void EmojiBook::draw_centre(cairo_t* cr, const std::string& name, double cx, double cy, double size, double angle,
                            double alpha) const {
    const Emoji& e = get(name);
    // Scaling by the longer side fits the unrotated content in a size x size square: 60 x 80 at
    // size 40 gives k = 0.5.
    double k = size / std::max(e.content.w, e.content.h);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    draw_scaled(cr, e, k, -(e.content.x + e.content.w / 2.0) * k, -(e.content.y + e.content.h / 2.0) * k, 0, alpha);
    cairo_restore(cr);
}

}  // namespace baker
