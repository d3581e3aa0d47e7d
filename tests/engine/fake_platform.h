/*
 * Stands in for the engine's platform in tests: nothing reaches a screen or a speaker, and much of
 * what is asked for is kept in public lists and counters that a test reads afterwards. The
 * platform object owns its renderer, text renderer and audio device and hands out references to
 * them, so it has to outlive whoever holds those. Draws and clips belong to the latest frame,
 * while the counters run on for the object's whole life.
 */
#pragma once
// A platform that draws nothing and remembers what it was asked to do, for render tests.
#include <map>
#include <string>
#include <vector>

#include "engine/platform_api.h"

namespace enginetest {

struct FakeRenderer : engine::Renderer {
    struct Draw {
        engine::TextureId texture;
        std::vector<engine::Vertex> vertices;
        int indices;
        engine::BlendMode blend;
        std::vector<engine::Rect> rects;  // a rectangle fill's (its vertices are given as well)
    };
    // Ids start at 1, which leaves 0 for draws that use no texture.
    engine::TextureId next = 1;
    std::map<engine::TextureId, engine::Image> textures;
    std::vector<Draw> draws;
    std::vector<std::vector<engine::Rect>> clips;  // empty vector: clip removed
    int frames = 0, presents = 0;
    uint64_t changed = 0;  // textures made or changed, as the SDL renderer counts them

    engine::TextureId create_texture(const engine::Image& image) override {
        ++changed;
        textures[next] = image;
        return next++;
    }
    void update_texture(engine::TextureId id, const engine::Image& image) override {
        ++changed;
        // An id not yet in the map gets an entry here instead of an error.
        textures[id] = image;
    }
    void destroy_texture(engine::TextureId id) override { textures.erase(id); }
    uint64_t changes() const override { return changed; }
    engine::Color clear;
    void begin_frame(engine::Color c) override {
        clear = c;
        ++frames;
        // Emptied when a frame begins, not when it ends, so a test can still read the last frame's
        // draws after rendering. Pointers to single draws go stale here.
        draws.clear();
        clips.clear();
    }
    void draw_triangles(engine::TextureId texture, const engine::Vertex* v, int n, const int*, int ni,
                        engine::BlendMode blend) override {
        // The vertices are copied, so the record does not depend on the caller's buffer. Of the
        // indices only the count is kept.
        draws.push_back({texture, std::vector<engine::Vertex>(v, v + n), ni, blend, {}});
    }
    void fill_rects(const engine::Rect* rects, int count, engine::Color color, engine::BlendMode blend) override {
        // The base version has to turn the fill into a draw_triangles call on this object, because
        // the next line attaches the rectangles to the newest draw.
        Renderer::fill_rects(rects, count, color, blend);
        draws.back().rects.assign(rects, rects + count);
    }
    void set_clip(const engine::Rect* r) override {
        // Lifting the clip is recorded too, as an empty entry, so the list shows the order of
        // setting and lifting.
        clips.push_back(r ? std::vector<engine::Rect>{*r} : std::vector<engine::Rect>{});
    }
    engine::Image read_frame() override { return engine::Image(engine::STAGE_WIDTH, engine::STAGE_HEIGHT); }
    void end_frame() override { ++presents; }
};

// Text is a block 10 pixels per character wide and 20 high, in the style's colour.
struct FakeText : engine::TextRenderer {
    int renders = 0;
    // The size follows the scale: "abc" at scale 2 gives 3 * 5 * 2 = 30 by 20 pixels. Texts of
    // equal length and style give identical images.
    engine::Image render(const engine::TextStyle& style, const std::string& utf8, float scale) override {
        ++renders;
        if (utf8.empty()) return {};
        engine::Image img(int(utf8.size() * 5 * scale), int(10 * scale));
        for (size_t i = 0; i < img.rgba.size(); i += 4) {
            img.rgba[i] = style.color.r;
            img.rgba[i + 1] = style.color.g;
            img.rgba[i + 2] = style.color.b;
            img.rgba[i + 3] = 255;
        }
        return img;
    }
    engine::Vec2 measure(const engine::TextStyle&, const std::string& utf8) override {
        // Sizes without the scale, so "abc" measures 15 by 10; an empty text has no height either.
        return {float(utf8.size() * 5), utf8.empty() ? 0.0f : 10.0f};
    }
};

struct FakeAudio : engine::AudioDevice {
    std::vector<std::string> loaded, played;
    bool load(const std::string& name, const std::string&) override {
        loaded.push_back(name);
        return true;
    }
    // Each call returns the same number, so a test tells sounds apart by the names in played.
    int play(const std::string& name, int, double, float) override {
        played.push_back(name);
        return 3;
    }
    void stop(int) override {}
    void set_volume(int, float) override {}
    void pause_all() override { ++pauses; }
    void resume_all() override { ++resumes; }
    int pauses = 0, resumes = 0;
};

struct FakePlatform : engine::Platform {
    FakeRenderer gfx;
    FakeText txt;
    FakeAudio snd;
    std::vector<engine::CursorKind> cursors;
    std::vector<std::string> urls;
    int text_input_starts = 0, text_input_stops = 0;
    int scale = 2;  // the art scale it asks for

    int art_scale() const override { return scale; }

    engine::Renderer& renderer() override { return gfx; }
    engine::TextRenderer& text() override { return txt; }
    engine::AudioDevice& audio() override { return snd; }
    bool load_image(const std::string& path, engine::Image&, std::string& error) override {
        // Loading from a path fails with a message, so tests build their pictures from images in
        // memory.
        error = "fake platform has no decoder for " + path;
        return false;
    }
    bool save_png(const std::string&, const engine::Image&, std::string&) override { return false; }
    std::string base_path() override { return "./"; }
    void poll_events(std::vector<engine::InputEvent>&) override {}
    void set_cursor(engine::CursorKind kind) override { cursors.push_back(kind); }
    // Accepted but not recorded; cursors lists only the kinds given to set_cursor.
    bool set_custom_cursor(const engine::Image&, int, int) override { return true; }
    void set_fullscreen(bool) override {}
    bool fullscreen() const override { return false; }
    bool open_url(const std::string& url) override {
        urls.push_back(url);
        return true;
    }
    void start_text_input() override { ++text_input_starts; }
    void stop_text_input() override { ++text_input_stops; }
    // A fixed time keeps results the same from run to run.
    uint64_t wall_ms() override { return 1234; }
    void sleep_ms(int) override {}
};

}  // namespace enginetest
