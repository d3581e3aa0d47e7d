#pragma once
// What the engine needs from a platform backend. Backends (src/platform) implement these;
// the engine and the game only ever see these interfaces, never a backend's own types.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/geom.h"
#include "engine/image.h"

namespace engine {

constexpr int STAGE_WIDTH = 874;
constexpr int STAGE_HEIGHT = 576;

using TextureId = uint32_t;  // 0 means "no texture": solid colour

struct Vertex {
    float x = 0, y = 0;  // stage units
    Color color;         // multiplies the texture (straight alpha)
    float u = 0, v = 0;  // 0..1 across the texture
};

// Opaque: the source replaces what is under it, no blending. The runtime asks for it only for
// draws it knows to be opaque throughout, where it looks as Normal would, for less work.
enum class BlendMode { Normal, Additive, Opaque };

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual TextureId create_texture(const Image& image) = 0;
    virtual void update_texture(TextureId id, const Image& image) = 0;  // same size as created
    virtual void destroy_texture(TextureId id) = 0;
    // A texture whose own pixels are written in place, so that a page decodes straight into it:
    // `width` * `height` straight RGBA bytes, rows `width` * 4 apart, which any thread may fill
    // until end_texture; it draws nothing till then. nullptr where the renderer keeps no such
    // memory of its own (a GPU): create_texture from an image instead.
    virtual uint8_t* begin_texture([[maybe_unused]] TextureId& id, [[maybe_unused]] int width,
                                   [[maybe_unused]] int height) {
        return nullptr;
    }
    virtual void end_texture([[maybe_unused]] TextureId id) {}
    // A clear of no alpha says the frame's draws cover the whole stage opaquely: only what lies
    // around the stage needs clearing.
    virtual void begin_frame(Color clear) = 0;
    // Indexed triangles in stage units; texture 0 draws the vertex colours alone.
    virtual void draw_triangles(TextureId texture, const Vertex* vertices, int vertex_count, const int* indices,
                                int index_count, BlendMode blend) = 0;
    // Upright solid rectangles of one colour in stage units. A backend that fills rectangles
    // faster than triangles says so here; by default they go as triangles.
    virtual void fill_rects(const Rect* rects, int count, Color color, BlendMode blend);
    // Rectangular clip in stage units; nullptr removes it.
    virtual void set_clip(const Rect* stage_rect) = 0;
    // The frame drawn so far, STAGE_WIDTH x STAGE_HEIGHT, read before it is presented.
    virtual Image read_frame() = 0;
    virtual void end_frame() = 0;
    // Moves whenever frames drawn alike could now look different: a texture made or changed
    // (ids freed are not given again), the output resized or uncovered. An unchanged frame is presented again only then.
    virtual uint64_t changes() const { return 0; }
};

// Rectangles of one colour as two triangles each, appended to `v` and `idx`.
inline void rect_triangles(const Rect* rects, int count, Color color, std::vector<Vertex>& v, std::vector<int>& idx) {
    v.reserve(v.size() + size_t(count) * 4);
    idx.reserve(idx.size() + size_t(count) * 6);
    for (int i = 0; i < count; ++i) {
        const Rect& r = rects[i];
        const int k = int(v.size());
        v.insert(v.end(), {{r.x, r.y, color, 0, 0},
                           {r.right(), r.y, color, 0, 0},
                           {r.right(), r.bottom(), color, 0, 0},
                           {r.x, r.bottom(), color, 0, 0}});
        idx.insert(idx.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
    }
}

inline void Renderer::fill_rects(const Rect* rects, int count, Color color, BlendMode blend) {
    if (!rects || count <= 0) return;
    std::vector<Vertex> v;
    std::vector<int> idx;
    rect_triangles(rects, count, color, v, idx);
    draw_triangles(0, v.data(), int(v.size()), idx.data(), int(idx.size()), blend);
}

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    std::string font;  // path of a font file
    float size = 16;   // stage units
    Color color;
    TextAlign align = TextAlign::Left;
    float wrap_width = 0;  // stage units; 0: one line, no wrapping
};

class TextRenderer {
public:
    virtual ~TextRenderer() = default;
    // Renders at `pixel_scale` pixels per stage unit (2 for crisp full screen). Empty text gives an empty image.
    virtual Image render(const TextStyle& style, const std::string& utf8, float pixel_scale) = 0;
    // Size in stage units of the rendered text.
    virtual Vec2 measure(const TextStyle& style, const std::string& utf8) = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Loads a WAV file under a library name; false (with a logged reason) when it cannot.
    virtual bool load(const std::string& name, const std::string& path) = 0;
    // Plays `name` from `start_ms`, then repeats it `repeats` more times. Returns a channel, or -1.
    virtual int play(const std::string& name, int repeats, double start_ms, float volume) = 0;
    virtual void stop(int channel) = 0;
    virtual void set_volume(int channel, float volume) = 0;
    // Holds every playing sound where it is, and lets them all go on again.
    virtual void pause_all() = 0;
    virtual void resume_all() = 0;
};

struct InputEvent {
    // FocusLost and FocusGained: the window went to the background or was minimised, and came back.
    enum class Kind { PointerMove, PointerDown, PointerUp, KeyDown, Text, Quit, FocusLost, FocusGained };
    Kind kind = Kind::PointerMove;
    float x = 0, y = 0;  // stage units, for pointer events
    std::string key;     // SDL key name for KeyDown ("Return", "Escape", "Backspace", "F11", ...)
    std::string text;    // UTF-8 for Text
};

enum class CursorKind { Arrow, Hand, Custom };

class Platform {
public:
    virtual ~Platform() = default;
    virtual Renderer& renderer() = 0;
    virtual TextRenderer& text() = 0;
    virtual AudioDevice& audio() = 0;

    // May be called from a worker thread (the assets decode atlases ahead of the loader). `out`
    // may come holding an earlier page's pixels, whose buffer may be reused: the result replaces
    // its size and every byte.
    virtual bool load_image(const std::string& path, Image& out, std::string& error) = 0;
    // A baked page decoded into `pixels`, `width` * `height` * 4 bytes: the size its header gives.
    // From any thread, as load_image. This one decodes a copy and moves it in.
    virtual bool load_page_into(const std::string& path, uint8_t* pixels, int width, int height, std::string& error) {
        Image img;
        if (!load_image(path, img, error)) return false;
        if (img.width != width || img.height != height) {
            error = "the page is not of the size its header gave";
            return false;
        }
        std::copy(img.rgba.begin(), img.rgba.end(), pixels);
        return true;
    }
    virtual bool save_png(const std::string& path, const Image& image, std::string& error) = 0;
    virtual std::string base_path() = 0;  // folder of the executable, ending in '/'
    // False while a file the platform fetches later (the browser's second download) is not there yet.
    virtual bool file_ready([[maybe_unused]] const std::string& path) { return true; }

    virtual void poll_events(std::vector<InputEvent>& out) = 0;
    virtual void set_cursor(CursorKind kind) = 0;
    // A native pointer image; false where the platform has none (the system pointer stays).
    virtual bool set_custom_cursor(const Image& image, int hot_x, int hot_y) = 0;
    // Pixels per stage unit of the art to load: 1 where the output is about the stage's size
    // (half the memory and fill), 2 where it is larger.
    virtual int art_scale() const { return 2; }
    virtual void set_fullscreen(bool on) = 0;
    virtual bool fullscreen() const = 0;
    virtual bool open_url(const std::string& url) = 0;  // never through a shell
    // Headless, no browser opens: the addresses asked for, in order. Empty for a real window.
    virtual const std::vector<std::string>& opened_urls() const {
        static const std::vector<std::string> none;
        return none;
    }
    virtual void start_text_input() = 0;
    virtual void stop_text_input() = 0;
    // The name the platform's KeyDown events give the key called `name` (any case it accepts),
    // or empty when it knows no such key. A backend that cannot tell takes the name as it is.
    virtual std::string canonical_key(const std::string& name) { return name; }

    // Wall time, for pacing the windowed loop only; game logic never reads it.
    virtual uint64_t wall_ms() = 0;
    virtual void sleep_ms(int ms) = 0;
    // Waits until input arrives or `ms` have passed, whichever is first.
    virtual void wait_input(int ms) { sleep_ms(ms); }
};

}  // namespace engine
