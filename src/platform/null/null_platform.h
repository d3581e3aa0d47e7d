#pragma once
// engine::Platform with no window, no device and no decoder, for logic that must run fast:
// - renderer: keeps each texture's size and draws nothing; a frame read back is the clear colour.
// - text: measures with a fixed advance per character scaled by the size, wrapping at spaces,
//   and renders a plain block of that size in the text's colour (no glyphs).
// - audio: loads nothing and records what is loaded, played, stopped and faded.
// - load_image: a page's or PNG's true size from its header, every pixel opaque white; save_png refuses.
// - no input ever arrives; cursor, full screen and links are remembered, not done; the wall
//   clock moves only by sleep_ms, so nothing here depends on the real time.
#include <map>
#include <string>
#include <vector>

#include "engine/platform_api.h"

namespace platform::null {

class NullRenderer final : public engine::Renderer {
public:
    engine::TextureId create_texture(const engine::Image& image) override;
    void update_texture(engine::TextureId id, const engine::Image& image) override;
    void destroy_texture(engine::TextureId id) override;
    void begin_frame(engine::Color clear) override;
    void draw_triangles(engine::TextureId, const engine::Vertex*, int, const int*, int, engine::BlendMode) override {
        ++draws_;
    }
    void set_clip(const engine::Rect*) override {}
    engine::Image read_frame() override;
    void end_frame() override {}

    // The size a live texture was made with; {0, 0} for an unknown one.
    engine::Vec2 texture_size(engine::TextureId id) const;
    size_t live_textures() const { return sizes_.size(); }
    int draws() const { return draws_; }  // since the frame began

private:
    std::map<engine::TextureId, std::pair<int, int>> sizes_;
    engine::TextureId next_ = 1;
    engine::Color clear_;
    int draws_ = 0;
};

class NullText final : public engine::TextRenderer {
public:
    // Per character, in units of the text's size.
    static constexpr float kAdvance = 0.55f;
    static constexpr float kLineHeight = 1.25f;

    engine::Image render(const engine::TextStyle& style, const std::string& utf8, float pixel_scale) override;
    engine::Vec2 measure(const engine::TextStyle& style, const std::string& utf8) override;
};

class NullAudio final : public engine::AudioDevice {
public:
    struct Play {
        std::string name;
        int repeats;
        double start_ms;
        float volume;
    };
    bool load(const std::string& name, const std::string& path) override;
    int play(const std::string& name, int repeats, double start_ms, float volume) override;
    void stop(int channel) override { stopped.push_back(channel); }
    void set_volume(int channel, float volume) override { volumes.emplace_back(channel, volume); }
    void pause_all() override { paused = true; }
    void resume_all() override { paused = false; }
    bool paused = false;

    std::vector<std::string> loaded;
    std::vector<Play> played;
    std::vector<int> stopped;
    std::vector<std::pair<int, float>> volumes;

private:
    int next_channel_ = 0;
};

class NullPlatform : public engine::Platform {
public:
    engine::Renderer& renderer() override { return renderer_; }
    engine::TextRenderer& text() override { return text_; }
    engine::AudioDevice& audio() override { return audio_; }

    bool load_image(const std::string& path, engine::Image& out, std::string& error) override;
    bool save_png(const std::string& path, const engine::Image& image, std::string& error) override;
    std::string base_path() override;

    void poll_events(std::vector<engine::InputEvent>&) override {}
    void set_cursor(engine::CursorKind kind) override { cursor = kind; }
    bool set_custom_cursor(const engine::Image&, int, int) override { return false; }  // no pointer to draw
    void set_fullscreen(bool on) override { fullscreen_ = on; }
    int art_scale() const override { return art_scale_; }
    void set_art_scale(int scale) { art_scale_ = scale; }  // for tests of the half-size art
    bool fullscreen() const override { return fullscreen_; }
    bool open_url(const std::string& url) override;
    const std::vector<std::string>& opened_urls() const override { return urls; }
    void start_text_input() override { text_input = true; }
    void stop_text_input() override { text_input = false; }

    uint64_t wall_ms() override { return wall_ms_; }
    void sleep_ms(int ms) override {
        if (ms > 0) wall_ms_ += uint64_t(ms);
    }

    NullRenderer& null_renderer() { return renderer_; }
    NullAudio& null_audio() { return audio_; }
    engine::CursorKind cursor = engine::CursorKind::Arrow;
    bool text_input = false;
    std::vector<std::string> urls;

private:
    NullRenderer renderer_;
    NullText text_;
    NullAudio audio_;
    bool fullscreen_ = false;
    int art_scale_ = 2;
    uint64_t wall_ms_ = 0;
};

// Width and height from a PNG's header; false with a reason when the file is not a PNG.
bool png_size(const std::string& path, int& width, int& height, std::string& error);
// The same for a baked page (platform/page_file.h).
bool page_file_size(const std::string& path, int& width, int& height, std::string& error);

}  // namespace platform::null
