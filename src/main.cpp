// Argument parsing and the loop; nothing else.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <memory>

#include "automation/script_driver.h"
#include "engine/runtime.h"
#include "game/root/game.h"
#include "platform/platform_factory.h"

namespace {

// One pass of the windowed loop: input, the logical frames that are due, one drawing.
class RealtimeLoop {
public:
    RealtimeLoop(engine::Runtime& rt, game::game_root& root) : rt_(rt), root_(root) {
        last_ = rt_.platform()->wall_ms();
    }
    bool quit = false;

    void pump() {
        auto* pf = rt_.platform();
        std::vector<engine::InputEvent> input;
        pf->poll_events(input);
        for (auto& e : input)
            if (e.kind == engine::InputEvent::Kind::Quit) quit = true;
        uint64_t now = pf->wall_ms();
        owed_ms_ += double(now - last_);
        last_ = now;
        // Catch up at most a few frames after a stall; game logic never sees the wall clock.
        owed_ms_ = std::min(owed_ms_, 5 * frame_ms_);
        pending_.insert(pending_.end(), input.begin(), input.end());
        bool ran = false;
        while (owed_ms_ >= frame_ms_) {
            ran = true;
            // Input waits for the next logical frame, in the order it came.
            rt_.frame(pending_);
            pending_.clear();
            owed_ms_ -= frame_ms_;
        }
        if (ran) {
            rt_.render();
            pf->renderer().end_frame();
        }
        if (game::wants_quit(root_)) quit = true;
        if (owed_ms_ < frame_ms_) pf->sleep_ms(1);
    }

private:
    engine::Runtime& rt_;
    game::game_root& root_;
    uint64_t last_ = 0;
    double owed_ms_ = 0;
    const double frame_ms_ = 1000.0 / engine::Clock::FPS;
    std::vector<engine::InputEvent> pending_;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Velmora, a hidden-object adventure"};
    bool headless = false, fullscreen = false;
    std::string script;
    uint64_t seed = 0;
    bool seed_given = false;
    std::vector<std::string> sets;
    app.add_flag("--headless", headless, "No window and no audio device; time moves only when a script waits");
    app.add_option("--script", script, "Run the commands of FILE (- for standard input)");
    app.add_option_function<uint64_t>("--seed", [&](const uint64_t& s) { seed = s; seed_given = true; },
                                      "Seed the random generator");
    app.add_option("--set", sets, "Override one setting of the game, NAME=VALUE (may be repeated)");
    app.add_flag("--fullscreen", fullscreen, "Start in full screen");
    CLI11_PARSE(app, argc, argv);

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
        script_file.open(script);
        if (!script_file) {
            std::cerr << "velmora: cannot read the script " << script << "\n";
            return 2;
        }
    }

    platform::PlatformOptions popts;
    popts.headless = headless;
    popts.fullscreen = fullscreen;
    auto pf = platform::make_platform(popts, error);
    if (!pf) {
        std::cerr << "velmora: cannot start the display: " << error << "\n";
        return 1;
    }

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
        auto root = game::create_game(overrides);
        RealtimeLoop loop(rt, *root);
        if (!script.empty()) {
            automation::ScriptDriver driver(rt, *root, !headless);
            driver.realtime_pump = [&] { loop.pump(); };
            std::istream& in = script == "-" ? std::cin : static_cast<std::istream&>(script_file);
            status = driver.run(in, std::cout);
        } else {
            while (!loop.quit) loop.pump();
        }
        rt.shutdown();
    }
    return status;
}
