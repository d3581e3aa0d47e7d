// Argument parsing and the loop; nothing else.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "automation/script_driver.h"
#include "automation/start_at.h"
#include "engine/runtime.h"
#include "game/root/game.h"
#include "platform/platform_factory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#ifdef __EMSCRIPTEN__
#include "platform/web/web_page.h"
#endif

namespace {

// One pass of the windowed loop: input, the logical frames that are due, one drawing.
class RealtimeLoop : public automation::FrameLoop {
public:
    RealtimeLoop(engine::Runtime& rt, game::game_root& root) : rt_(rt), root_(root) {
        last_ = rt_.platform()->wall_ms();
    }
    bool quit = false;

    size_t queue(const std::vector<engine::InputEvent>& events) override {
        size_t ahead = pending_.size();
        pending_.insert(pending_.end(), events.begin(), events.end());
        return ahead;
    }

    bool pump() override {
        auto* pf = rt_.platform();
        std::vector<engine::InputEvent> input;
        pf->poll_events(input);
        for (auto& e : input)
            if (e.kind == engine::InputEvent::Kind::Quit) quit = true;
        uint64_t now = pf->wall_ms();
        // While the window is away the game is paused: the time away is owed to nobody.
        if (!rt_.paused()) owed_ms_ += double(now - last_);
        last_ = now;
        // Catch up at most a few frames after a stall; game logic never sees the wall clock.
        owed_ms_ = std::min(owed_ms_, 5 * frame_ms_);
        pending_.insert(pending_.end(), input.begin(), input.end());
        bool ran = false;
        if (rt_.paused() && !pending_.empty()) {
            // No time passes, but input still goes in: the focus coming back is among it.
            ran = true;
            rt_.frame(pending_);
            pending_.clear();
        }
        while (!rt_.paused() && owed_ms_ >= frame_ms_) {
            ran = true;
            // Input waits for the next logical frame, in the order it came.
            rt_.frame(pending_);
            pending_.clear();
            owed_ms_ -= frame_ms_;
        }
        if (rt_.paused()) owed_ms_ = 0;
        // A frame that would look as the one on screen is neither drawn nor presented.
        if (ran) rt_.present();
        if (game::wants_quit(root_)) quit = true;
        // Asleep until the next logical frame is due, or input comes sooner.
        if (owed_ms_ < frame_ms_) pf->wait_input(rt_.paused() ? 10 : std::max(1, int(std::ceil(frame_ms_ - owed_ms_))));
        return ran;
    }

private:
    engine::Runtime& rt_;
    game::game_root& root_;
    uint64_t last_ = 0;
    double owed_ms_ = 0;
    const double frame_ms_ = 1000.0 / engine::Clock::FPS;
    std::vector<engine::InputEvent> pending_;
};

// The whole range engine::Random takes, in plain decimal digits.
bool parse_seed(const std::string& s, uint64_t& out) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// SIGINT and SIGTERM end the process at once, in any state, with the status a shell expects.
// SDL would turn them into a quit event that only the window loop reads, so a script blocked on
// its input or in a long wait would run on. This keeps SDL's handlers out, before it starts...
void keep_sdl_off_stop_signals() { setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1); }

// ...and this puts the default action back should a backend have set its own anyway.
// A signal the parent ignored stays ignored.
void default_stop_signals() {
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) std::signal(sig, SIG_DFL);
    }
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pages come and go as blocks of megabytes. With a fixed threshold each stays mapped on its own,
    // so a released page goes back to the system; glibc would raise it past them after the first.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
    CLI::App app{"Velmora, a hidden-object adventure"};
    bool headless = false, fullscreen = false;
    std::string script, seed_text;
    std::vector<std::string> sets;
    app.add_flag("--headless", headless, "No window and no audio device; time moves only as a script goes");
    auto* script_opt = app.add_option("--script", script, "Run the commands of FILE (- for standard input)");
    auto* seed_opt =
        app.add_option("--seed", seed_text, "Seed the random generator: a whole number, 0 to 18446744073709551615");
    app.add_option("--set", sets, "Override one setting of the game, NAME=VALUE (may be repeated)");
    app.add_flag("--fullscreen", fullscreen, "Start in full screen");
    std::string art = "auto";
    app.add_option("--art", art,
                   "Art to load: 1x, 2x, or auto (1x in a window about the stage's size, else 2x; headless 2x)");
    std::string start_at;
    auto* start_opt =
        app.add_option("--start-at", start_at,
                       "For testing: begin at world2, world3, final or end, everything before it played through");
    bool draw_every_frame = false;  // for tests: headless runs draw only for a shot otherwise
    app.add_flag("--draw-every-frame", draw_every_frame)->group("");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help asked for is a success; any other refusal of the command line is status 2.
        return app.exit(e) == 0 ? 0 : 2;
    }

    uint64_t seed = 0;
    const bool seed_given = seed_opt->count() > 0;
    if (seed_given && !parse_seed(seed_text, seed)) {
        std::cerr << "velmora: --seed wants a whole number from 0 to 18446744073709551615, got \"" << seed_text
                  << "\"\n";
        return 2;
    }
    if (script_opt->count() > 0 && script.empty()) {
        std::cerr << "velmora: --script wants a file name (- for standard input)\n";
        return 2;
    }

    const int art_scale = art == "1x" ? 1 : art == "2x" ? 2 : 0;
    if (art_scale == 0 && art != "auto") {
        std::cerr << "velmora: --art wants 1x, 2x or auto, got \"" << art << "\"\n";
        return 2;
    }

    if (start_opt->count() > 0 && !automation::known_start(start_at)) {
        std::cerr << "velmora: --start-at wants world2, world3, final or end, got \"" << start_at << "\"\n";
        return 2;
    }

    game::SettingOverrides overrides;
    for (auto& s : sets) {
        auto eq = s.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::cerr << "velmora: --set wants NAME=VALUE, got \"" << s << "\"\n";
            return 2;
        }
        overrides.emplace_back(s.substr(0, eq), s.substr(eq + 1));
    }
    std::string error;
    if (!game::check_overrides(overrides, error)) {
        std::cerr << "velmora: " << error << "\n";
        return 2;
    }
    if (headless && script.empty()) {
        std::cerr << "velmora: --headless needs --script (nothing would ever happen)\n";
        return 2;
    }
    std::ifstream script_file;
    if (!script.empty() && script != "-") {
        std::error_code ec;
        if (std::filesystem::is_directory(script, ec)) {
            std::cerr << "velmora: the script " << script << " is a folder, not a file\n";
            return 2;
        }
        script_file.open(script);
        if (!script_file) {
            std::cerr << "velmora: cannot read the script " << script << "\n";
            return 2;
        }
    }

    platform::PlatformOptions popts;
    popts.headless = headless;
    popts.fullscreen = fullscreen;
    popts.art_scale = art_scale;
    keep_sdl_off_stop_signals();
    auto pf = platform::make_platform(popts, error);
    if (!pf) {
        std::cerr << "velmora: cannot start the display: " << error << "\n";
        return 1;
    }
    default_stop_signals();

    int status = 0;
    {
        engine::Runtime rt(pf.get());
        rt.random.reseed(seed_given ? seed : pf->wall_ms() * 2654435761ULL + 1);
        if (fullscreen) rt.set_fullscreen(true);
        rt.sounds.attach(&pf->audio());
        if (!rt.assets.open(pf->base_path() + "assets", pf.get(), error)) {
            std::cerr << "velmora: " << error << "\n";
            return 1;
        }
        // Headless, what a script sees depends on frames alone: a screen's pages are finished
        // when it asks for them. A window never stalls a frame on them.
        rt.assets.settle_on_ask(headless);
        auto root = game::create_game(overrides);
        automation::FrameRecord prelude_frames;
        // Played in game time, without a window's pace, before the script or the player takes over.
        auto play_in = [&] {
            // Played as fast as frames go, so a screen's pages are finished when it asks, as headless.
            rt.assets.settle_on_ask(true);
            automation::ScriptDriver prelude(rt, *root);
            prelude.set_draw_every_frame(headless && draw_every_frame);
            const bool reached = automation::play_to_start(prelude, start_at, error);
            prelude_frames = prelude.frame_record();
            rt.assets.settle_on_ask(headless);
            if (!reached) std::cerr << "velmora: " << error << "\n";
            return reached;
        };
#ifndef __EMSCRIPTEN__
        if (!start_at.empty() && !play_in()) {
            rt.shutdown();
            return 1;
        }
#endif
        RealtimeLoop loop(rt, *root);
        if (!script.empty()) {
            automation::ScriptDriver driver(rt, *root, headless ? nullptr : &loop);
            driver.set_draw_every_frame(headless && draw_every_frame);
            driver.continue_frames(prelude_frames);
            std::istream& in = script == "-" ? std::cin : static_cast<std::istream&>(script_file);
            status = driver.run(in, std::cout);
        } else {
#ifdef __EMSCRIPTEN__
            // In a page the browser owns the loop. Opened for a driver, time moves only as its
            // commands go, as with --script in a window.
            std::unique_ptr<automation::ScriptDriver> driver;
            if (platform::web::driver_wanted()) driver = std::make_unique<automation::ScriptDriver>(rt, *root, &loop);
            // The page fetches its second part only between frames, and a testing start needs all of
            // it: the game runs at the display's pace until it is in, then plays in at once; the
            // driver answers from then on.
            bool started = start_at.empty();
            std::function<std::string(const std::string&)> command;
            if (driver)
                command = [&](const std::string& line) -> std::string {
                    if (!started) return R"({"ok":false,"error":"still playing in to the start"})";
                    bool quit = false, failed = false;
                    return driver->answer(line, quit, failed);
                };
            platform::web::run(
                [&] {
                    if (!started) {
                        if (!platform::web::later_files_in()) {
                            loop.pump();
                            return;
                        }
                        started = true;
                        rt.assets.settle_on_ask(true);
                        play_in();
                        rt.assets.settle_on_ask(false);
                        return;
                    }
                    if (!driver || platform::web::live()) loop.pump();
                },
                command);
#endif
            while (!loop.quit) loop.pump();
        }
        if (game::load_failed(*root)) {
            // The loader names the damaged files until the window is closed; the run failed.
            while (!headless && !loop.quit) loop.pump();
            status = 1;
        }
        rt.shutdown();
    }
    return status;
}
