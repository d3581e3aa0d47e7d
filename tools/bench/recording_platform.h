/*
 * Hands the game a platform in which the renderer alone is swapped; the other calls go straight to
 * the inner platform, with their results and error texts unchanged. The game's textures and draws
 * thus pass through the recorder, while sound, input, files and the clock behave as they would
 * without it.
 */
#pragma once
// The platform as the game gets it, with the recording renderer in front of the real one.
#include "bench/recording_renderer.h"
#include "engine/platform_api.h"

namespace bench {

class RecordingPlatform final : public engine::Platform {
public:
    // Both are held by reference and not owned, so they must outlive this object. The renderer
    // passed in should itself forward to the inner platform's, as BenchRig::open sets it up.
    RecordingPlatform(engine::Platform& inner, RecordingRenderer& renderer) : inner_(inner), renderer_(renderer) {}

    // Returned instead of inner_.renderer(), so textures made through this platform reach the
    // recorder's mirror.
    engine::Renderer& renderer() override { return renderer_; }
    engine::TextRenderer& text() override { return inner_.text(); }
    engine::AudioDevice& audio() override { return inner_.audio(); }
    bool load_image(const std::string& path, engine::Image& out, std::string& error) override {
        return inner_.load_image(path, out, error);
    }
    bool save_png(const std::string& path, const engine::Image& image, std::string& error) override {
        return inner_.save_png(path, image, error);
    }
    std::string base_path() override { return inner_.base_path(); }
    void poll_events(std::vector<engine::InputEvent>& out) override { inner_.poll_events(out); }
    void set_cursor(engine::CursorKind kind) override { inner_.set_cursor(kind); }
    bool set_custom_cursor(const engine::Image& image, int hot_x, int hot_y) override {
        return inner_.set_custom_cursor(image, hot_x, hot_y);
    }
    int art_scale() const override { return inner_.art_scale(); }
    void set_fullscreen(bool on) override { inner_.set_fullscreen(on); }
    bool fullscreen() const override { return inner_.fullscreen(); }
    bool open_url(const std::string& url) override { return inner_.open_url(url); }
    void start_text_input() override { inner_.start_text_input(); }
    void stop_text_input() override { inner_.stop_text_input(); }
    uint64_t wall_ms() override { return inner_.wall_ms(); }
    void sleep_ms(int ms) override { inner_.sleep_ms(ms); }
    void wait_input(int ms) override { inner_.wait_input(ms); }

private:
    engine::Platform& inner_;
    RecordingRenderer& renderer_;
};

}  // namespace bench
