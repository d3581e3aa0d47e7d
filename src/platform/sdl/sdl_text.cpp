// Implements engine::TextRenderer with SDL_ttf: one TTF_Font per (file, pixel size), blended
// (anti-aliased) rendering, word wrapping at a width in pixels, and alignment of wrapped lines.
#include "platform/sdl/sdl_text.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/sdl_image_io.h"
#include "platform/sdl/sdl_log.h"

namespace platform::sdl {

namespace {

int pixel_size(float size, float scale) { return std::max(1, int(std::lround(size * scale))); }

int wrapped_align(engine::TextAlign a) {
    switch (a) {
        case engine::TextAlign::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case engine::TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case engine::TextAlign::Left:
            break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

SdlText::~SdlText() {
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* SdlText::font(const std::string& path, int pixels) {
    auto key = std::make_pair(path, pixels);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (missing_.count(path)) return nullptr;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixels);
    if (!f) {
        missing_.insert(path);
        log_line("cannot open the font " + path + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);  // keeps the face's own shapes, which suit scaled drawing
    fonts_[key] = f;
    return f;
}

SDL_Surface* SdlText::draw(const engine::TextStyle& style, const std::string& utf8, float pixel_scale) {
    if (utf8.empty() || pixel_scale <= 0) return nullptr;
    TTF_Font* f = font(style.font, pixel_size(style.size, pixel_scale));
    if (!f) return nullptr;
    SDL_Color c{style.color.r, style.color.g, style.color.b, style.color.a};
    bool wrap = style.wrap_width > 0;
    // One-line rendering does not break at newlines; the wrapping call with width 0 does.
    if (!wrap && utf8.find('\n') == std::string::npos) return TTF_RenderUTF8_Blended(f, utf8.c_str(), c);
    TTF_SetFontWrappedAlign(f, wrapped_align(style.align));
    Uint32 width = wrap ? Uint32(std::max(1L, std::lround(style.wrap_width * pixel_scale))) : 0;
    return TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), c, width);
}

engine::Image SdlText::render(const engine::TextStyle& style, const std::string& utf8, float pixel_scale) {
    engine::Image out;
    SDL_Surface* s = draw(style, utf8, pixel_scale);
    if (!s) return out;
    if (!surface_to_image(s, out)) log_line(std::string("cannot convert rendered text: ") + SDL_GetError());
    SDL_FreeSurface(s);
    return out;
}

engine::Vec2 SdlText::measure(const engine::TextStyle& style, const std::string& utf8) {
    const float scale = kMeasureScale;
    TTF_Font* f = font(style.font, pixel_size(style.size, scale));
    if (!f) return {};
    // Empty text still has a line's height, which a caret in an empty field needs.
    if (utf8.empty()) return {0, float(TTF_FontHeight(f)) / scale};
    if (style.wrap_width <= 0 && utf8.find('\n') == std::string::npos) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return {};
        return {float(w) / scale, float(h) / scale};
    }
    // SDL_ttf has no wrapped measure: the size of the wrapped rendering is the answer.
    SDL_Surface* s = draw(style, utf8, scale);
    if (!s) return {};
    engine::Vec2 size{float(s->w) / scale, float(s->h) / scale};
    SDL_FreeSurface(s);
    return size;
}

}  // namespace platform::sdl
