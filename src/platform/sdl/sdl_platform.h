/*
 * Gives the engine one object through which it reaches drawing, text, sound, image files, input
 * and time. The object holds the renderer, text and audio devices and hands them out as references
 * to engine interfaces, so callers see no SDL types. Pictures travel as engine::Image: text
 * rendering produces one, and the renderer turns it into a texture.
 */
#pragma once
// engine::Platform on SDL2 (with SDL_image, SDL_ttf, SDL_mixer), windowed or headless.
#include <memory>
#include <string>
#include <thread>

#include <SDL.h>

#include "engine/platform_api.h"
#include "platform/platform_factory.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_text.h"

namespace platform::sdl {

class SdlPlatform final : public engine::Platform {
public:
    static std::unique_ptr<engine::Platform> create(const PlatformOptions& options, std::string& error);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // These three dereference their pointer unchecked, so each device must exist before its
    // accessor is called. The reference is good only while that device lives.
    engine::Renderer& renderer() override { return *renderer_; }
    engine::TextRenderer& text() override { return *text_; }
    engine::AudioDevice& audio() override { return *audio_; }

    bool load_image(const std::string& path, engine::Image& out, std::string& error) override;
    bool load_page_into(const std::string& path, uint8_t* pixels, int width, int height, std::string& error) override;
    bool save_png(const std::string& path, const engine::Image& image, std::string& error) override;
    std::string base_path() override;
    bool file_ready(const std::string& path) override;

    void poll_events(std::vector<engine::InputEvent>& out) override;
    void set_cursor(engine::CursorKind kind) override;
    bool set_custom_cursor(const engine::Image& image, int hot_x, int hot_y) override;
    int art_scale() const override { return art_scale_; }
    void set_fullscreen(bool on) override;
    bool fullscreen() const override;
    bool open_url(const std::string& url) override;
    const std::vector<std::string>& opened_urls() const override { return opened_urls_; }
    void start_text_input() override;
    std::string canonical_key(const std::string& name) override;
    void stop_text_input() override;

    uint64_t wall_ms() override;
    void sleep_ms(int ms) override;
    void wait_input(int ms) override;

private:
    // The initialiser runs in the constructor, so this is the id of the thread that constructs the
    // platform.
    std::thread::id game_thread_ = std::this_thread::get_id();
    explicit SdlPlatform(bool headless) : headless_(headless) {}
    bool start(const PlatformOptions& options, std::string& error);
    engine::Vec2 window_to_stage(float wx, float wy) const;
    engine::Vec2 normalized_to_stage(float nx, float ny) const;
    void apply_cursor();

    bool headless_;
    std::vector<std::string> opened_urls_;
    bool sdl_started_ = false, ttf_started_ = false, img_started_ = false;
    SDL_Window* window_ = nullptr;
    // These devices are destroyed after the destructor's body has run, and SdlText closes its
    // fonts and SdlRenderer its textures only then. Any shutdown of SDL_ttf or SDL in that body
    // must therefore come after resetting these pointers.
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlText> text_;
    std::unique_ptr<SdlAudio> audio_;
    int art_scale_ = 2;
    int art_asked_ = 0;  // --art: 1 or 2 fixes the scale; 0 follows the drawable's size
    void follow_drawable();
    bool fullscreen_ = false;  // headless only: windows answer from their own state
    engine::CursorKind cursor_ = engine::CursorKind::Arrow;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    SDL_Cursor* custom_ = nullptr;
    bool finger_down_ = false;  // one finger drives the pointer; others are ignored until it lifts
    SDL_FingerID finger_ = 0;
};

}  // namespace platform::sdl
