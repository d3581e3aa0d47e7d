// Implements platform::null (see null_platform.h): no window, device or decoder, deterministic.
#include "platform/null/null_platform.h"

#include "platform/page_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace platform::null {

using engine::Image;

// ------------------------------------------------------------------ renderer

engine::TextureId NullRenderer::create_texture(const Image& image) {
    // Ids count upward and a destroyed one is not handed out again, so a stale id cannot come to
    // mean a newer texture.
    engine::TextureId id = next_++;
    sizes_[id] = {image.width, image.height};
    return id;
}

void NullRenderer::update_texture(engine::TextureId id, const Image& image) {
    // An unknown id is ignored; inserting it here would make live_textures() count a texture that
    // was never created.
    if (auto it = sizes_.find(id); it != sizes_.end()) it->second = {image.width, image.height};
}

void NullRenderer::destroy_texture(engine::TextureId id) { sizes_.erase(id); }

void NullRenderer::begin_frame(engine::Color clear) {
    clear_ = clear;
    clear_.a = 255;  // no alpha: the draws cover the stage, and a frame is opaque either way
    draws_ = 0;
}

Image NullRenderer::read_frame() {
    Image img(engine::STAGE_WIDTH, engine::STAGE_HEIGHT);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = clear_.r;
        img.rgba[i + 1] = clear_.g;
        img.rgba[i + 2] = clear_.b;
        img.rgba[i + 3] = clear_.a;
    }
    return img;
}

engine::Vec2 NullRenderer::texture_size(engine::TextureId id) const {
    auto it = sizes_.find(id);
    if (it == sizes_.end()) return {};
    return {float(it->second.first), float(it->second.second)};
}

// ------------------------------------------------------------------ text

namespace {

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx, so a
// two-byte letter such as é counts once.
size_t chars_in(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Lines as counts of characters: broken at newlines and, given a width, greedily at spaces; a
// word wider than the width alone is cut, as the real text renderer does.
std::vector<size_t> line_lengths(const std::string& utf8, size_t max_chars) {
    std::vector<size_t> lines;
    size_t start = 0;
    for (;;) {
        size_t nl = utf8.find('\n', start);
        std::string para = utf8.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (max_chars == 0) {
            lines.push_back(chars_in(para));
        } else {
            size_t line = 0;
            // Tells a line with nothing on it from one holding an empty word. A leading or doubled
            // space yields an empty word, and the space after it must still count: " ab" is 3
            // long.
            bool any = false;
            size_t pos = 0;
            for (;;) {
                size_t sp = para.find(' ', pos);
                size_t word = chars_in(para.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos));
                // The 1 is the space that would join the word to the line. With a limit of 5, "ab
                // cd efghijkl" first fills a line of 5, then the long word is cut into 5 and 3.
                if (any && line + 1 + word > max_chars) {
                    lines.push_back(line);
                    line = 0;
                    any = false;
                }
                if (any) ++line;
                line += word;
                any = true;
                // Strictly greater, so a word of exactly max_chars stays whole and leaves no empty
                // line behind it.
                while (line > max_chars) {
                    lines.push_back(max_chars);
                    line -= max_chars;
                }
                if (sp == std::string::npos) break;
                pos = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        // After a final newline start equals the length, which substr accepts, so "ab\n" gives two
        // lines, of 2 and 0 characters.
        start = nl + 1;
    }
    return lines;
}

}  // namespace

engine::Vec2 NullText::measure(const engine::TextStyle& style, const std::string& utf8) {
    const float advance = kAdvance * style.size, line_h = kLineHeight * style.size;
    // Empty text still has a line's height, which a caret in an empty field needs.
    if (utf8.empty()) return {0, line_h};
    size_t max_chars = 0;
    // At size 20 the advance is 11, so a wrap width of 100 holds 9 characters. The floor of 1
    // matters because 0 means no wrapping to line_lengths, and a very narrow width would otherwise
    // turn wrapping off.
    if (style.wrap_width > 0) max_chars = std::max<size_t>(1, size_t(style.wrap_width / advance));
    std::vector<size_t> lines = line_lengths(utf8, max_chars);
    // line_lengths returns at least one entry whatever the text, so the iterator can be
    // dereferenced.
    size_t widest = *std::max_element(lines.begin(), lines.end());
    return {float(widest) * advance, float(lines.size()) * line_h};
}

Image NullText::render(const engine::TextStyle& style, const std::string& utf8, float pixel_scale) {
    // Empty text has a height in measure() but no picture here, so this check comes before
    // measuring.
    if (utf8.empty() || pixel_scale <= 0) return {};
    engine::Vec2 size = measure(style, utf8);
    // Rounded up so that a fraction of a pixel at the right or bottom edge is still covered.
    int w = int(std::ceil(size.x * pixel_scale)), h = int(std::ceil(size.y * pixel_scale));
    if (w <= 0 || h <= 0) return {};
    Image img(w, h);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = style.color.r;
        img.rgba[i + 1] = style.color.g;
        img.rgba[i + 2] = style.color.b;
        img.rgba[i + 3] = style.color.a;
    }
    return img;
}

// ------------------------------------------------------------------ audio

bool NullAudio::load(const std::string& name, const std::string&) {
    loaded.push_back(name);
    return true;
}

int NullAudio::play(const std::string& name, int repeats, double start_ms, float volume) {
    played.push_back({name, repeats, start_ms, volume});
    // Channels count from 0 and advance once per play, so channel n belongs to played[n] as long
    // as nobody edits that list.
    return next_channel_++;
}

// ------------------------------------------------------------------ platform

bool png_size(const std::string& path, int& width, int& height, std::string& error) {
    // Reads only the header and decodes no pixels, so a file damaged further on still passes. On
    // failure width and height are left as they were and error holds the reason.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    // Signature, then the IHDR chunk: length, type, width and height big-endian.
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The count is checked first, so a file shorter than 24 bytes is refused even if its signature
    // is right.
    if (in.gcount() != std::streamsize(sizeof head) || !std::equal(signature, signature + 8, head) ||
        !std::equal(head + 12, head + 16, "IHDR")) {
        error = "not a PNG: " + path;
        return false;
    }
    // Each byte is widened to uint32_t before its shift, because a byte of 128 or more moved up by
    // 24 would overflow a signed int. The bytes 0, 0, 2, 128 give 640.
    auto be32 = [&](int at) {
        return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) | (uint32_t(head[at + 2]) << 8) |
               uint32_t(head[at + 3]);
    };
    uint32_t w = be32(16), h = be32(20);
    // The format allows 2^31 - 1; nothing of ours comes near a page of 16384.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) {
        error = "unlikely size in " + path;
        return false;
    }
    width = int(w);
    height = int(h);
    return true;
}

// Works as png_size does, but leaves the check of the header's contents to page_size, which also
// fills in width and height.
bool page_file_size(const std::string& path, int& width, int& height, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    char head[PAGE_HEADER] = {};
    in.read(head, sizeof head);
    if (in.gcount() != std::streamsize(sizeof head) || !page_size(head, sizeof head, width, height)) {
        error = "not a page: " + path;
        return false;
    }
    return true;
}

bool NullPlatform::load_image(const std::string& path, Image& out, std::string& error) {
    int w = 0, h = 0;
    // The path alone decides which header is expected; the contents are not used to guess the
    // format.
    const bool sized = is_page_path(path) ? page_file_size(path, w, h, error) : png_size(path, w, h, error);
    if (!sized) {
        // Clears whatever the caller's image held, so a failed load cannot be taken for the
        // previous picture.
        out = Image();
        return false;
    }
    // Opaque, so a picture without a baked mask still takes the pointer over its whole region.
    out.width = w;
    out.height = h;
    out.rgba.assign(size_t(w) * size_t(h) * 4, 255);
    return true;
}

bool NullPlatform::save_png(const std::string& path, const Image&, std::string& error) {
    error = "the null platform writes no pictures (" + path + ")";
    return false;
}

// Finds the folder of the running program through Linux's /proc link and falls back to the working
// directory when that cannot be read. The result ends in a slash on every path, which callers rely
// on when they append a name directly, as main does with "assets".
std::string NullPlatform::base_path() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return "./";
    std::string s = exe.parent_path().string();
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

bool NullPlatform::open_url(const std::string& url) {
    urls.push_back(url);
    return true;
}

}  // namespace platform::null
