#pragma once
// A game for the shell's tests: the baked assets on the null platform (nothing decoded, drawn
// or played; hit tests on the baked masks), with the platform's outward effects (links, pointer
// image, full screen) recorded instead of done. Tests of real pixels use ShellPixelTest, on the
// headless SDL platform.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "game/events/global_dispatcher.h"
#include "game/events/screen_event.h"
#include "game/root/game.h"
#include "game/root/game_root.h"
#include "platform/platform_factory.h"

namespace shelltest {

struct recording_platform : engine::Platform {
    std::unique_ptr<engine::Platform> inner;
    std::vector<std::string> urls;
    std::vector<engine::Image> cursor_images;
    bool has_cursor_images = true;
    bool full = false;
    bool refuse_urls = false;           // as a platform with no browser to hand the address to
    std::atomic<int> images_loaded{0};  // decodes asked for, the loader's workers' too
    // Files not yet there, as a browser fetching them after the title; empty: all are.
    std::function<bool(const std::string&)> ready_files;
    bool file_ready(const std::string& path) override { return !ready_files || ready_files(path); }

    int art = 2;                                // the art scale asked for; a window's changes with its size
    engine::Renderer* drawn_through = nullptr;  // when set, the runtime's textures and draws go through it
    int art_scale() const override { return art; }
    engine::Renderer& renderer() override { return drawn_through ? *drawn_through : inner->renderer(); }
    engine::TextRenderer& text() override { return inner->text(); }
    engine::AudioDevice& audio() override { return inner->audio(); }
    bool load_image(const std::string& path, engine::Image& out, std::string& error) override {
        ++images_loaded;
        return inner->load_image(path, out, error);
    }
    bool save_png(const std::string& path, const engine::Image& image, std::string& error) override {
        return inner->save_png(path, image, error);
    }
    std::string base_path() override { return inner->base_path(); }
    void poll_events(std::vector<engine::InputEvent>& out) override { inner->poll_events(out); }
    void set_cursor(engine::CursorKind kind) override { inner->set_cursor(kind); }
    bool set_custom_cursor(const engine::Image& image, int, int) override {
        cursor_images.push_back(image);
        return has_cursor_images;
    }
    void set_fullscreen(bool on) override { full = on; }
    bool fullscreen() const override { return full; }
    bool open_url(const std::string& url) override {
        if (refuse_urls) return false;
        urls.push_back(url);
        return true;
    }
    void start_text_input() override { inner->start_text_input(); }
    void stop_text_input() override { inner->stop_text_input(); }
    uint64_t wall_ms() override { return inner->wall_ms(); }
    void sleep_ms(int ms) override { inner->sleep_ms(ms); }
};

class ShellTest : public ::testing::Test {
protected:
    std::unique_ptr<recording_platform> pf;
    std::unique_ptr<engine::Runtime> rt;
    std::shared_ptr<game::game_root> root;

    // The null platform unless a fixture needs what SDL draws and decodes.
    virtual platform::Backend backend() const { return platform::Backend::Null; }

    void SetUp() override { open_game(VELMORA_ASSETS_DIR); }

    void open_game(const std::string& assets_folder) {
        game::GlobalDispatcher::getInstance().reset_for_tests();
        std::string error;
        pf = std::make_unique<recording_platform>();
        platform::PlatformOptions options;
        options.backend = backend();
        options.headless = true;
        pf->inner = platform::make_platform(options, error);
        ASSERT_TRUE(pf->inner) << error;
        rt = std::make_unique<engine::Runtime>(pf.get());
        rt->random.reseed(7);
        ASSERT_TRUE(rt->assets.open(assets_folder, pf.get(), error)) << error;
    }

    void TearDown() override {
        root.reset();
        rt.reset();
        pf.reset();
        game::GlobalDispatcher::getInstance().reset_for_tests();
    }

    void start(const game::SettingOverrides& overrides = {}) { root = game::create_game(overrides); }

    // Game time moves in whole display frames.
    void run_ms(double ms) {
        int frames = int(std::lround(ms * engine::Clock::FPS / 1000.0));
        for (int i = 0; i < frames; ++i) rt->frame({});
    }

    engine::Node* node(const std::string& path) { return root->find(path); }

    engine::Vec2 centre_of(engine::Node& n) {
        engine::Rect b = n.stage_bounds();
        return {b.x + b.w / 2, b.y + b.h / 2};
    }

    // A click as a person makes it: onto the node's centre, then one display frame.
    engine::Node* click(const std::string& path) {
        engine::Node* n = node(path);
        EXPECT_NE(n, nullptr) << path;
        if (!n) return nullptr;
        engine::Vec2 p = centre_of(*n);
        rt->stage.pointer_move(p);
        rt->stage.pointer_down(p);
        engine::Node* hit = rt->stage.pointer_up(p);
        rt->frame({});
        return hit;
    }

    void send(const char* type, nlohmann::json payload = nullptr) {
        game::GlobalDispatcher::getInstance().send(game::ScreenEvent(type, std::move(payload)));
    }

    size_t played(const std::string& sound) const {
        size_t n = 0;
        for (auto& s : rt->sounds.played()) n += s == sound;
        return n;
    }

    // Loader, title, then New game: the map with its name popup fully open.
    void reach_name_popup(const game::SettingOverrides& overrides = {}) {
        start(overrides);
        run_ms(3000);
        ASSERT_EQ(root->screen(), "splash");
        click("btn_new_game");
        run_ms(2500);
        ASSERT_EQ(root->screen(), "level select");
    }

    void type_name(const std::string& text) { rt->stage.text_input(text); }

    // Through the name and intro popups to the open mood popup.
    void reach_mood_popup(const game::SettingOverrides& overrides = {}) {
        reach_name_popup(overrides);
        click("popup_name.btn_skip");
        run_ms(1200);
        click("popup_intro.btn_continue");
        run_ms(1200);
    }
};

// The same on the headless SDL platform, for the tests that look at decoded or drawn pixels.
class ShellPixelTest : public ShellTest {
protected:
    platform::Backend backend() const override { return platform::Backend::Sdl; }
};

}  // namespace shelltest
