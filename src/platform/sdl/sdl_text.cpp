// Implements engine::TextRenderer with SDL_ttf: one TTF_Font per (file, pixel size), blended
// (anti-aliased) rendering, word wrapping at a width in pixels, and alignment of wrapped lines.
// Text the style's font covers goes straight to SDL_ttf. Other text is cut into runs by the font
// of the fallback chain that has each glyph; the runs are set on a shared baseline, right-to-left
// runs in their own order, and wrapped by words.
#include "platform/sdl/sdl_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/utf8.h"
#include "platform/sdl/sdl_image_io.h"
#include "platform/sdl/sdl_log.h"

namespace platform::sdl {

namespace {

// Rounds to the nearest pixel and keeps at least one: size 12 at scale 1.5 gives 18, size 0.2 at
// scale 1 gives 1.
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
    // Left ends up here, as would a value outside the enumeration, so every path returns.
    return TTF_WRAPPED_ALIGN_LEFT;
}

// File names carry no folder: fallback_files adds that of the style's font. chain matches entries
// to files by index, so the order here is also the order of preference.
struct Fallback {
    const char* regular;
    const char* bold;
    int bitmap_pixels;  // the one size of a bitmap-only face; 0 for outline faces
};

// Wider Latin, Greek and Cyrillic first, then the scripts, emoji before CJK so that symbols both
// carry come in colour.
const Fallback kFallbacks[] = {
    {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf", 0},
    {"NotoSansHebrew-Regular.ttf", "NotoSansHebrew-Bold.ttf", 0},
    {"NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf", 0},
    {"NotoColorEmoji.ttf", "NotoColorEmoji.ttf", 109},
    {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 0},
};

// A negative code point from utf8_chars becomes U+FFFD, so it keeps a place in the text.
std::vector<char32_t> decode(const std::string& s) {
    std::vector<char32_t> out;
    for (const engine::U8Char& ch : engine::utf8_chars(s))
        out.push_back(ch.cp < 0 ? char32_t(0xfffd) : char32_t(ch.cp));
    return out;
}

// Rebuilds UTF-8 for the runs that lay_line cuts. The first byte holds the top bits and each
// further byte six more: U+05D0 splits into 0x17 and 0x10 and gives d7 90.
void encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

bool is_arabic(char32_t c) {
    return (c >= 0x0600 && c <= 0x06ff) || (c >= 0x0750 && c <= 0x077f) || (c >= 0x08a0 && c <= 0x08ff) ||
           (c >= 0xfb50 && c <= 0xfdff) || (c >= 0xfe70 && c <= 0xfeff);
}
bool is_rtl(char32_t c) { return (c >= 0x0590 && c <= 0x05ff) || (c >= 0xfb1d && c <= 0xfb4f) || is_arabic(c); }
// ASCII digits are not neutral, so lay_line sets them left to right and a number among Hebrew
// words keeps its digits in order.
bool is_neutral(char32_t c) {
    return c < 0x80 ? !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                    : (c >= 0x2000 && c <= 0x206f) || c == 0x00a0 || (c >= 0x2190 && c <= 0x2bff) ||
                          (c >= 0x1f000 && c <= 0x1faff);  // punctuation, symbols and emoji
}
// Marks, joiners and variation selectors stay with the glyph before them.
bool clings(char32_t c) {
    return (c >= 0x0300 && c <= 0x036f) || (c >= 0x0591 && c <= 0x05c7) || (c >= 0x064b && c <= 0x065f) ||
           c == 0x0670 || c == 0x200c || c == 0x200d || (c >= 0xfe00 && c <= 0xfe0f) ||
           (c >= 0x1f3fb && c <= 0x1f3ff) || (c >= 0xe0020 && c <= 0xe007f);
}

using Face = SdlText::Face;

// A run of one face and one direction. Its text stays in reading order, as SDL_ttf orders the
// glyphs by the direction set on the font. x counts from the line's left edge, and the sizes
// already include the face's scale.
struct Piece {
    size_t face = 0;
    std::string utf8;
    bool rtl = false;
    bool arabic = false;
    int x = 0, w = 0, h = 0, ascent = 0;
};

struct Line {
    std::vector<Piece> pieces;  // in visual order, left to right
    int w = 0, h = 0, baseline = 0;
};

int scaled(int v, float s) { return s == 1 ? v : int(std::lround(float(v) * s)); }

// Runs `fn` with the font set for the piece's direction; fonts are shared, so it is put back after.
template <class Fn>
auto with_direction(TTF_Font* f, const Piece& p, Fn fn) {
    if (!p.rtl) return fn();
    TTF_SetFontDirection(f, TTF_DIRECTION_RTL);
    // The script tag selects the shaping rules, such as the joining of Arabic letters. Zzzz, set
    // afterwards, is the code for an unknown script.
    TTF_SetFontScriptName(f, p.arabic ? "Arab" : "Hebr");
    auto r = fn();
    TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, "Zzzz");
    return r;
}

// The first letter or digit decides the paragraph's direction: an opening bracket before a Hebrew
// word is passed over and the result is right to left. Text with neither, or no text, counts as
// left to right.
bool first_strong_rtl(const std::vector<char32_t>& cps) {
    for (char32_t c : cps)
        if (!is_neutral(c) && !clings(c)) return is_rtl(c);
    return false;
}

// Picks a face and direction for each code point, groups equal neighbours into runs, puts the runs
// in visual order, then measures them. Nothing is drawn here; compose does that from the stored
// positions. chain[0].font must not be null, which draw and measure check before they come here.
Line lay_line(const std::vector<Face>& chain, const std::vector<char32_t>& cps, bool base_rtl) {
    Line line;
    TTF_Font* main = chain[0].font;
    // Starting from the style font's own ascent and descent gives an empty line, or one set wholly
    // in fallback faces, at least that font's height.
    line.baseline = TTF_FontAscent(main);
    int descent = TTF_FontHeight(main) - line.baseline;
    const size_t n = cps.size();
    // Which face draws each code point, and its direction (0 left to right, 1 right to left).
    std::vector<size_t> face(n, 0);
    std::vector<int> dir(n, -1);
    for (size_t i = 0; i < n; ++i) {
        char32_t c = cps[i];
        // A mark has to share its base's face even if another face comes first for it: in a
        // separate run SDL_ttf could not combine the two.
        if (clings(c) && i > 0) {
            face[i] = face[i - 1];
        } else {
            // The first face with the glyph wins, and faces that did not open are passed over. If
            // none has it, face 0 stays and the style's font draws its missing-glyph mark.
            for (size_t k = 0; k < chain.size(); ++k)
                if (chain[k].font && TTF_GlyphIsProvided32(chain[k].font, c)) {
                    face[i] = k;
                    break;
                }
        }
        // A mark after a neutral copies its -1 and is settled together with it in the next loop.
        if (clings(c))
            dir[i] = i > 0 ? dir[i - 1] : -1;
        else if (!is_neutral(c))
            dir[i] = is_rtl(c) ? 1 : 0;
    }
    // Neutrals between two strong letters of one direction take it; others take the paragraph's.
    const int base = base_rtl ? 1 : 0;
    for (size_t i = 0; i < n;) {
        if (dir[i] >= 0) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < n && dir[j] < 0) ++j;
        // The ends of the line count as the paragraph's direction. In a left-to-right paragraph, a
        // space between two Hebrew words becomes 1 and keeps them in one run, while a space
        // between a Hebrew and a Latin word becomes 0.
        int before = i > 0 ? dir[i - 1] : base, after = j < n ? dir[j] : base;
        std::fill(dir.begin() + long(i), dir.begin() + long(j), before == after ? before : base);
        i = j;
    }
    // Runs of one face and one direction, with their embedding levels.
    std::vector<Piece> runs;
    std::vector<int> levels;
    for (size_t i = 0; i < n; ++i) {
        if (runs.empty() || face[i] != runs.back().face || (dir[i] == 1) != runs.back().rtl) {
            runs.push_back(Piece{face[i], {}, dir[i] == 1, false});
            // Right-to-left runs get level 1. Left-to-right runs get 0 in a left-to-right
            // paragraph and 2 in a right-to-left one, where they sit embedded.
            levels.push_back(dir[i] == 1 ? 1 : base_rtl ? 2 : 0);
        }
        encode(cps[i], runs.back().utf8);
        if (is_arabic(cps[i])) runs.back().arabic = true;
    }
    // Visual order: reverse every stretch at or above each level, highest first.
    int top = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    // For runs A, B, C with levels 1, 2, 1, the pass for level 2 reverses B alone and the pass for
    // level 1 reverses all three, giving C, B, A. Level 0 runs keep their places.
    for (int lv = top; lv >= 1; --lv)
        for (size_t i = 0; i < runs.size();) {
            if (levels[i] < lv) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && levels[j] >= lv) ++j;
            std::reverse(runs.begin() + long(i), runs.begin() + long(j));
            // The levels move with their runs, or the next lower pass would test the wrong ones.
            std::reverse(levels.begin() + long(i), levels.begin() + long(j));
            i = j;
        }
    for (Piece& p : runs) {
        const Face& f = chain[p.face];
        int w = 0, h = 0;
        // If measuring fails, both sizes stay 0 and the piece takes no room in the line.
        with_direction(f.font, p, [&] { return TTF_SizeUTF8(f.font, p.utf8.c_str(), &w, &h); });
        p.x = line.w;
        p.w = scaled(w, f.scale);
        p.h = scaled(h, f.scale);
        p.ascent = scaled(TTF_FontAscent(f.font), f.scale);
        line.w += p.w;
        line.baseline = std::max(line.baseline, p.ascent);
        // Ascent and descent grow separately so that all pieces share one baseline. With a style
        // font of 20 above and 5 below, a piece 32 high with ascent 26 moves the baseline to 26
        // and the descent to 6, so the line is 32 high.
        descent = std::max(descent, p.h - p.ascent);
    }
    line.pieces = std::move(runs);
    line.h = line.baseline + descent;
    return line;
}

struct Layout {
    std::vector<Line> lines;
    std::vector<int> tops;
    int w = 0, h = 0;
};

// Lines at newlines, and between words where a line would pass `wrap` pixels (0: no wrapping).
Layout lay_out(const std::vector<Face>& chain, const std::vector<char32_t>& cps, int wrap) {
    Layout out;
    // One paragraph exists from the start, so a newline at the end still yields an empty last
    // line: "a\n" makes two lines.
    std::vector<std::vector<char32_t>> paragraphs(1);
    for (char32_t c : cps) {
        if (c == '\n')
            paragraphs.emplace_back();
        else
            paragraphs.back().push_back(c);
    }
    for (const auto& para : paragraphs) {
        bool rtl = first_strong_rtl(para);
        if (wrap <= 0) {
            out.lines.push_back(lay_line(chain, para, rtl));
            continue;
        }
        std::vector<char32_t> current;
        Line current_line = lay_line(chain, current, rtl);
        size_t i = 0;
        do {
            size_t j = i;
            while (j < para.size() && para[j] != ' ') ++j;
            std::vector<char32_t> candidate = current;
            if (!candidate.empty()) candidate.push_back(' ');
            candidate.insert(candidate.end(), para.begin() + long(i), para.begin() + long(j));
            // The whole candidate is laid out again instead of adding up word widths, since a new
            // word can change the runs, their order and their shaping.
            Line l = lay_line(chain, candidate, rtl);
            // The first word of a line is taken whatever its width, so a word wider than the wrap
            // stands alone and sticks out instead of being split.
            if (current.empty() || l.w <= wrap) {
                current = std::move(candidate);
                current_line = std::move(l);
            } else {
                out.lines.push_back(std::move(current_line));
                current.assign(para.begin() + long(i), para.begin() + long(j));
                current_line = lay_line(chain, current, rtl);
            }
            // Steps over the space. For "ab cd", i goes 0, 3, 6; 6 is past the size of 5 and ends
            // the loop.
            i = j + 1;
        } while (i <= para.size());
        out.lines.push_back(std::move(current_line));
    }
    const int skip = TTF_FontLineSkip(chain[0].font);
    for (size_t k = 0; k < out.lines.size(); ++k) {
        out.tops.push_back(out.h);
        out.w = std::max(out.w, out.lines[k].w);
        out.h += k + 1 < out.lines.size() ? std::max(skip, out.lines[k].h) : out.lines[k].h;
    }
    // A layout of only empty lines would otherwise have no width for compose's surface.
    out.w = std::max(out.w, 1);
    return out;
}

// Lays `src` over `dst` at (x, y), both ARGB8888 with straight alpha.
void put_over(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    SDL_LockSurface(src);
    SDL_LockSurface(dst);
    for (int sy = 0; sy < src->h; ++sy) {
        int dy = y + sy;
        // Rows, and columns below, that fall outside the target are dropped, so a piece drawn
        // larger than it was measured cannot write past the pixels.
        if (dy < 0 || dy >= dst->h) continue;
        auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + sy * src->pitch);
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch);
        for (int sx = 0; sx < src->w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst->w) continue;
            uint32_t sp = s[sx], dp = d[dx];
            uint32_t sa = sp >> 24, da = dp >> 24;
            if (sa == 0) continue;
            // Nothing needs mixing if the source is opaque or the target is clear. From here on sa
            // is at least 1, so the division by a below never meets zero.
            if (sa == 255 || da == 0) {
                d[dx] = sp;
                continue;
            }
            // With straight alpha, each colour is weighted by its own alpha and divided by the
            // total. Source alpha 128 over an opaque pixel gives a = 128 * 255 + 255 * 127 =
            // 65025, hence alpha 255, and white over black comes out as 128.
            uint32_t a = sa * 255 + da * (255 - sa);  // out alpha times 255
            uint32_t px = (a + 127) / 255 << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                uint32_t sc = (sp >> shift) & 0xff, dc = (dp >> shift) & 0xff;
                uint32_t c = (sc * sa * 255 + dc * da * (255 - sa) + a / 2) / a;
                px |= std::min<uint32_t>(c, 255) << shift;
            }
            d[dx] = px;
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(src);
}

// Draws every piece at the place lay_line gave it and returns a surface that the caller must free,
// or null if none could be made.
SDL_Surface* compose(const std::vector<Face>& chain, const Layout& layout, SDL_Color color, engine::TextAlign align) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, layout.w, layout.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);
    for (size_t k = 0; k < layout.lines.size(); ++k) {
        const Line& line = layout.lines[k];
        int x0 = align == engine::TextAlign::Center  ? (layout.w - line.w) / 2
                 : align == engine::TextAlign::Right ? layout.w - line.w
                                                     : 0;
        for (const Piece& p : line.pieces) {
            const Face& f = chain[p.face];
            SDL_Surface* s =
                with_direction(f.font, p, [&] { return TTF_RenderUTF8_Blended(f.font, p.utf8.c_str(), color); });
            // A piece that fails leaves a gap; the others keep their positions, which were fixed
            // during layout.
            if (!s) continue;
            if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
                SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(s);
                // put_over reads raw 32-bit pixels, so any other format has to be converted first.
                s = c;
                if (!s) continue;
            }
            if (f.scale != 1 && p.w > 0 && p.h > 0) {
                SDL_Surface* z = SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 32, SDL_PIXELFORMAT_ARGB8888);
                // If the stretch fails, the piece is drawn unscaled instead of being lost. Either
                // way s is the one surface left to free.
                if (z && SDL_SoftStretchLinear(s, nullptr, z, nullptr) == 0) {
                    SDL_FreeSurface(s);
                    s = z;
                } else if (z) {
                    SDL_FreeSurface(z);
                }
            }
            // Lowers the piece until its baseline meets the line's: a piece with ascent 24 in a
            // line with baseline 30 starts 6 pixels below the line's top.
            put_over(s, out, x0 + p.x, layout.tops[k] + line.baseline - p.ascent);
            SDL_FreeSurface(s);
        }
    }
    return out;
}

// Newlines are exempt because they break lines and are never drawn as glyphs.
bool covered(TTF_Font* f, const std::vector<char32_t>& cps) {
    for (char32_t c : cps)
        if (c != '\n' && !TTF_GlyphIsProvided32(f, c)) return false;
    return true;
}

}  // namespace

// fonts_ owns every font opened, and they must be closed while SDL_ttf is still running.
SdlText::~SdlText() {
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
}

std::vector<std::string> SdlText::fallback_files(const std::string& style_font) {
    size_t slash = style_font.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : style_font.substr(0, slash + 1);
    // The search starts at the last slash, so a folder with Bold in its name does not count.
    // "fonts/Title-Bold.ttf" leads to "fonts/NotoSans-Bold.ttf" and the other bold files of that
    // folder.
    bool bold = style_font.find("Bold", slash == std::string::npos ? 0 : slash) != std::string::npos;
    std::vector<std::string> out;
    for (const Fallback& f : kFallbacks) out.push_back(folder + (bold ? f.bold : f.regular));
    return out;
}

// Returns a cached font that stays owned by fonts_, or null. A file that fails to open is
// remembered by path, so it is logged once and not tried again at any size. A file that ready_
// turns down is not remembered, so a later call asks again.
TTF_Font* SdlText::font(const std::string& path, int pixels) {
    auto key = std::make_pair(path, pixels);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (missing_.count(path) || (ready_ && !ready_(path))) return nullptr;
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

// The style's font is always entry 0, with the fallbacks after it in table order. A font that
// cannot be had stays in as null, which lay_line skips.
std::vector<SdlText::Face> SdlText::chain(const std::string& style_font, int pixels) {
    std::vector<Face> out{{font(style_font, pixels), 1}};
    std::vector<std::string> files = fallback_files(style_font);
    for (size_t i = 0; i < files.size(); ++i) {
        const int fixed = kFallbacks[i].bitmap_pixels;
        out.push_back({font(files[i], pixels), fixed ? float(pixels) / float(fixed) : 1.0f});
    }
    return out;
}

// Chooses between SDL_ttf's own rendering and the fallback layout. Null means empty text, a scale
// of zero or less, no style font, or a failed rendering; otherwise the caller frees the surface.
SDL_Surface* SdlText::draw(const engine::TextStyle& style, const std::string& utf8, float pixel_scale) {
    if (utf8.empty() || pixel_scale <= 0) return nullptr;
    const int pixels = pixel_size(style.size, pixel_scale);
    TTF_Font* f = font(style.font, pixels);
    if (!f) return nullptr;
    SDL_Color c{style.color.r, style.color.g, style.color.b, style.color.a};
    bool wrap = style.wrap_width > 0;
    // A requested wrap is kept at 1 pixel or more, because 0 means no wrapping both to lay_out and
    // to SDL_ttf.
    Uint32 width = wrap ? Uint32(std::max(1L, std::lround(style.wrap_width * pixel_scale))) : 0;
    std::vector<char32_t> cps = decode(utf8);
    // One code point missing from the style's font sends the whole text through the fallback
    // layout, so its lines are all set by the same rules.
    if (!covered(f, cps)) {
        std::vector<Face> faces = chain(style.font, pixels);
        return compose(faces, lay_out(faces, cps, int(width)), c, style.align);
    }
    // One-line rendering does not break at newlines; the wrapping call with width 0 does.
    if (!wrap && utf8.find('\n') == std::string::npos) return TTF_RenderUTF8_Blended(f, utf8.c_str(), c);
    TTF_SetFontWrappedAlign(f, wrapped_align(style.align));
    return TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), c, width);
}

// Copies the drawn surface into an engine image and frees it. The image stays empty when there was
// nothing to draw.
engine::Image SdlText::render(const engine::TextStyle& style, const std::string& utf8, float pixel_scale) {
    engine::Image out;
    SDL_Surface* s = draw(style, utf8, pixel_scale);
    if (!s) return out;
    if (!surface_to_image(s, out)) log_line(std::string("cannot convert rendered text: ") + SDL_GetError());
    SDL_FreeSurface(s);
    return out;
}

// Lays text out at kMeasureScale and divides the result by it, so the answer is in the style's own
// units and does not depend on the scale later passed to render. It branches on the same
// conditions as draw, so both use the same line breaking.
engine::Vec2 SdlText::measure(const engine::TextStyle& style, const std::string& utf8) {
    const float scale = kMeasureScale;
    const int pixels = pixel_size(style.size, scale);
    TTF_Font* f = font(style.font, pixels);
    if (!f) return {};
    // Empty text still has a line's height, which a caret in an empty field needs.
    if (utf8.empty()) return {0, float(TTF_FontHeight(f)) / scale};
    std::vector<char32_t> cps = decode(utf8);
    if (!covered(f, cps)) {
        int wrap = style.wrap_width > 0 ? int(std::max(1L, std::lround(style.wrap_width * scale))) : 0;
        // lay_out already knows the size, so the fallback path needs no rendering here.
        Layout l = lay_out(chain(style.font, pixels), cps, wrap);
        return {float(l.w) / scale, float(l.h) / scale};
    }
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
