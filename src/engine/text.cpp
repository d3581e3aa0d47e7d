#include <atomic>

#include "engine/display.h"
#include "engine/render_context.h"
#include "engine/runtime.h"
#include "engine/stage.h"
#include "engine/utf8.h"

namespace engine {

namespace {
std::atomic<uint64_t> next_text{1};

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t utf8_count(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if (!is_continuation(c)) ++n;
    return n;
}

// Without a platform there is no font: a plausible size so layout logic can still be tested.
Vec2 estimate_size(const std::string& text, float size, float wrap) {
    if (text.empty()) return {0, 0};
    const float cw = 0.55f * size, lh = 1.25f * size;
    size_t lines = 0, widest = 0;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        size_t max_chars = wrap > 0 ? std::max<size_t>(1, size_t(wrap / cw)) : SIZE_MAX;
        size_t line = 0;
        size_t pos = 0;
        bool any = false;
        while (pos <= para.size()) {
            size_t sp = para.find(' ', pos);
            std::string word = para.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
            size_t w = utf8_count(word);
            if (any && line + 1 + w > max_chars) {
                widest = std::max(widest, line);
                ++lines;
                line = w;
            } else {
                line += (any ? 1 : 0) + w;
            }
            any = true;
            if (sp == std::string::npos) break;
            pos = sp + 1;
        }
        widest = std::max(widest, line);
        ++lines;
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return {float(widest) * cw, float(lines) * lh};
}

// A soft copy for the shadow: two passes of a small box blur over the alpha.
void soften(Image& img) {
    for (int pass = 0; pass < 2; ++pass) {
        Image src = img;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                int sum = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= img.width || yy >= img.height) continue;
                        sum += src.alpha(xx, yy);
                        ++n;
                    }
                img.pixel(x, y)[3] = uint8_t(sum / n);
            }
    }
}

// Half size, each pixel the alpha-weighted mean of four (an odd edge meets transparent ones),
// so a single-colour text keeps its colour to the edge.
Image halved(const Image& img) {
    Image out((img.width + 1) / 2, (img.height + 1) / 2);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const int sx = 2 * x + dx, sy = 2 * y + dy;
                    if (sx >= img.width || sy >= img.height) continue;
                    const uint8_t* p = img.pixel(sx, sy);
                    for (int c = 0; c < 3; ++c) sum[c] += unsigned(p[c]) * p[3];
                    sum[3] += p[3];
                }
            uint8_t* d = out.pixel(x, y);
            if (sum[3] == 0) continue;
            for (int c = 0; c < 3; ++c) d[c] = uint8_t((sum[c] + sum[3] / 2) / sum[3]);
            d[3] = uint8_t((sum[3] + 2) / 4);
        }
    return out;
}

// Texts are laid out and rendered at twice the stage's size, where they are measured, and
// halved for 1x art: lines break and sit the same at either scale.
Image paint_text(Platform& platform, const TextStyle& style, const std::string& text, bool soft, int scale,
                 int* full_width) {
    Image img = platform.text().render(style, text, 2);
    if (full_width) *full_width = img.width;
    if (img.empty()) return img;
    if (soft) soften(img);
    return scale == 1 ? halved(img) : img;
}
}  // namespace

TextField::~TextField() { give_back(); }

void TextField::give_back() const {
    if (!rendered_ && !rendered_shadow_) return;
    rendered_.reset();
    rendered_shadow_.reset();
    // Once we no longer hold them the assets hold them alone, and let them go now.
    if (Runtime::exists()) Runtime::get().assets.collect();
}

void TextField::changed() {
    dirty_ = true;
    unpainted_ = true;
    give_back();
}

void TextField::set_text(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    changed();
}

void TextField::set_format(const TextFormat& f) {
    format_ = f;
    changed();
}

void TextField::set_box_width(float w) {
    if (w == box_width_) return;
    box_width_ = w;
    changed();
}

void TextField::set_multiline(bool m) {
    if (m == multiline_) return;
    multiline_ = m;
    changed();
}

Vec2 TextField::text_size() const {
    measure();
    return size_;
}

float TextField::align_offset(float w) const {
    if (box_width_ <= 0) return 0;
    switch (format_.align) {
        case TextAlign::Center:
            return (box_width_ - w) / 2;
        case TextAlign::Right:
            return box_width_ - w;
        default:
            return 0;
    }
}

namespace {
TextStyle style_of(const TextFormat& f, float wrap, const Assets& assets) {
    TextStyle style;
    style.font = assets.font_path(f.font);
    style.size = f.size;
    style.color = f.color;
    style.align = f.align;
    style.wrap_width = wrap;
    return style;
}
}  // namespace

// Measuring is what layout asks for, often many sizes in a row (fitting a text to a box): it
// makes no pictures; they are made when the text is first drawn.
void TextField::measure() const {
    if (!dirty_) return;
    dirty_ = false;
    Platform* platform = Runtime::exists() ? Runtime::get().platform() : nullptr;
    const float wrap = multiline_ ? box_width_ : 0;
    if (!platform) {
        size_ = estimate_size(text_, format_.size, wrap);
        return;
    }
    size_ = platform->text().measure(style_of(format_, wrap, Runtime::get().assets), text_);
}

void TextField::ensure_rendered() const {
    measure();
    // Painted for an art scale the window has turned from: painted again at the new one.
    if (rendered_ && Runtime::exists() && int(rendered_->scale) != Runtime::get().assets.art_scale()) unpainted_ = true;
    if (!unpainted_) return;
    unpainted_ = false;
    Platform* platform = Runtime::exists() ? Runtime::get().platform() : nullptr;
    if (!platform || text_.empty()) return;
    auto& assets = Runtime::get().assets;
    TextStyle style = style_of(format_, multiline_ ? box_width_ : 0, assets);
    const int scale = assets.art_scale();
    int full_width = 0;
    Image img = paint_text(*platform, style, text_, false, scale, &full_width);
    if (img.empty()) return;
    // Where the text sits comes from the full-size rendering, so it is the same at either scale.
    const float ox = -align_offset(float(full_width) / 2);
    const std::string id = std::to_string(next_text++);
    // A tinted copy paints the pixels again rather than have them kept beside the texture.
    auto recipe = [pf = platform, text = text_, scale](const TextStyle& st, bool soft) {
        return [pf, text, scale, st, soft] { return paint_text(*pf, st, text, soft, scale, nullptr); };
    };
    rendered_ = assets.from_image("text#" + id, std::move(img), float(scale), ox, 0, recipe(style, false));
    if (format_.shadow) {
        style.color = format_.shadow_color;
        Image sh = paint_text(*platform, style, text_, true, scale, nullptr);
        if (!sh.empty())
            rendered_shadow_ =
                assets.from_image("text#" + id + "#shadow", std::move(sh), float(scale), ox, 0, recipe(style, true));
    }
}

Rect TextField::content_bounds() const {
    Vec2 s = text_size();
    float h = s.y;
    if (box_width_ > 0) return {0, 0, box_width_, std::max(h, format_.size * 1.25f)};
    return {0, 0, s.x, h};
}

bool TextField::hit_content(Vec2 local) const { return content_bounds().contains(local); }

void TextField::draw_content(RenderContext& ctx) const {
    ensure_rendered();
    if (rendered_shadow_) ctx.draw_picture_colored(rendered_shadow_, {1.0f, 1.5f});
    if (rendered_) ctx.draw_picture_colored(rendered_);
}

namespace {
constexpr float CARET_ROOM = 3;  // the caret and a hair of space after it
}

TextInput::TextInput(TextFormat f, float box_width, size_t max_chars_)
    : TextField("", std::move(f), box_width, false), max_chars(max_chars_) {
    if (box_width_ > 0) {
        // Wide letters must not spill over the field's frame.
        has_mask = true;
        mask = {0, -format_.size, box_width_, format_.size * 3};
    }
}

float TextInput::scroll() const {
    if (box_width_ <= 0) return 0;
    const float w = text_size().x;
    return std::min(0.f, box_width_ - CARET_ROOM - (align_offset(w) + w));
}

bool TextInput::focused() const { return Runtime::exists() && Runtime::get().stage.focus() == this; }

void TextInput::focus() {
    if (Runtime::exists()) Runtime::get().stage.set_focus(this);
}

void TextInput::blur() {
    if (focused()) Runtime::get().stage.set_focus(nullptr);
}

bool TextInput::insert_text(const std::string& utf8) {
    size_t count = char_count();
    std::string add;
    for (auto& ch : utf8_chars(utf8)) {
        if (ch.cp < 0x20 || ch.cp == 0x7F) continue;  // control characters and malformed bytes
        if (count >= max_chars) break;
        add += ch.bytes;
        ++count;
    }
    if (add.empty()) return false;
    set_text(text_ + add);
    return true;
}

bool TextInput::key(const std::string& key_name) {
    if (key_name != "Backspace" && key_name != "BackSpace") return false;
    if (text_.empty()) return false;
    size_t end = text_.size();
    while (end > 0 && is_continuation((unsigned char)text_[end - 1])) --end;
    if (end > 0) --end;
    set_text(text_.substr(0, end));
    return true;
}

size_t TextInput::char_count() const { return utf8_count(text_); }

void TextInput::draw_content(RenderContext& ctx) const {
    ensure_rendered();
    const float shift = scroll();
    if (rendered_shadow_) ctx.draw_picture_colored(rendered_shadow_, {1.0f + shift, 1.5f});
    if (rendered_) ctx.draw_picture_colored(rendered_, {shift, 0});
    if (!focused()) return;
    if ((Runtime::get().clock.frame() / 30) % 2 != 0) return;  // blinks twice a second
    float w = text_size().x;
    float cx = align_offset(w) + w + 1 + shift;
    float h = format_.size * 1.2f;
    Color c = format_.color;
    Vertex v[4] = {{cx, 0, c, 0, 0}, {cx + 1.5f, 0, c, 0, 0}, {cx + 1.5f, h, c, 0, 0}, {cx, h, c, 0, 0}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    ctx.draw_triangles(0, v, 4, idx, 6);
}

}  // namespace engine
