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
}  // namespace

TextField::~TextField() {
    if (!Runtime::exists()) return;
    auto& assets = Runtime::get().assets;
    if (rendered_) assets.release(rendered_);
    if (rendered_shadow_) assets.release(rendered_shadow_);
}

void TextField::set_text(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    dirty_ = true;
}

void TextField::set_format(const TextFormat& f) {
    format_ = f;
    dirty_ = true;
}

void TextField::set_box_width(float w) {
    if (w == box_width_) return;
    box_width_ = w;
    dirty_ = true;
}

void TextField::set_multiline(bool m) {
    if (m == multiline_) return;
    multiline_ = m;
    dirty_ = true;
}

Vec2 TextField::text_size() const {
    ensure_rendered();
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

void TextField::ensure_rendered() const {
    if (!dirty_) return;
    dirty_ = false;
    Platform* platform = Runtime::exists() ? Runtime::get().platform() : nullptr;
    float wrap = multiline_ ? box_width_ : 0;
    if (Runtime::exists()) {
        auto& assets = Runtime::get().assets;
        if (rendered_) assets.release(rendered_);
        if (rendered_shadow_) assets.release(rendered_shadow_);
    }
    rendered_.reset();
    rendered_shadow_.reset();
    if (!platform) {
        size_ = estimate_size(text_, format_.size, wrap);
        return;
    }
    auto& assets = Runtime::get().assets;
    TextStyle style;
    style.font = assets.font_path(format_.font);
    style.size = format_.size;
    style.color = format_.color;
    style.align = format_.align;
    style.wrap_width = wrap;
    size_ = platform->text().measure(style, text_);
    if (text_.empty()) return;
    constexpr float SCALE = 2;
    Image img = platform->text().render(style, text_, SCALE);
    if (img.empty()) return;
    float w = float(img.width) / SCALE;
    std::string id = std::to_string(next_text++);
    rendered_ = assets.from_image("text#" + id, img, SCALE, -align_offset(w), 0);
    if (format_.shadow) {
        style.color = format_.shadow_color;
        Image sh = platform->text().render(style, text_, SCALE);
        if (!sh.empty()) {
            soften(sh);
            rendered_shadow_ = assets.from_image("text#" + id + "#shadow", sh, SCALE, -align_offset(w), 0);
        }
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
