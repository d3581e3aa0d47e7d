// Frame cost of a screen: runs the headless game to a screen, then times logic frames and
// drawings of it. For stable figures run it under `valgrind --tool=callgrind` with --frames.
//   velmora_bench [--screen splash|level_select] [--frames N]
//   velmora_bench --scene busiest [--frames N] [--windowed] [--art 1x|2x] [--rounds 7,12] [--png DIR] [--profile]
//   velmora_bench --scene chain [--frames N] [--windowed] [--png DIR] [--profile]
// The others time the night rounds or the final bonus at its fullest through the engine and, in
// the same run, the same pictures drawn with plain SDL (see busiest_scene.h, chain_scene.h);
// --windowed draws in a window (run under Xvfb).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "bench/busiest_scene.h"
#include "bench/chain_scene.h"
#include "engine/runtime.h"
#include "game/root/game.h"
#include "platform/platform_factory.h"

int main(int argc, char** argv) {
    std::string screen = "splash";
    std::string scene;
    int frames = 300;
    bench::SceneBenchOptions scene_options;
    scene_options.rounds = {7, 12};
    for (int i = 1; i < argc; ++i) {
        const bool has_value = i + 1 < argc;
        if (!std::strcmp(argv[i], "--windowed")) {
            scene_options.windowed = true;
        } else if (!std::strcmp(argv[i], "--profile")) {
            scene_options.profile = true;
        } else if (has_value && !std::strcmp(argv[i], "--screen")) {
            screen = argv[++i];
        } else if (has_value && !std::strcmp(argv[i], "--scene")) {
            scene = argv[++i];
        } else if (has_value && !std::strcmp(argv[i], "--frames")) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (has_value && !std::strcmp(argv[i], "--png")) {
            scene_options.png_dir = argv[++i];
        } else if (has_value && !std::strcmp(argv[i], "--art")) {
            const std::string art = argv[++i];
            scene_options.art_scale = art == "1x" ? 1 : art == "2x" ? 2 : -1;
            if (scene_options.art_scale < 0) {
                std::fprintf(stderr, "bench: --art takes 1x or 2x\n");
                return 2;
            }
        } else if (has_value && !std::strcmp(argv[i], "--rounds")) {
            scene_options.rounds.clear();
            std::stringstream list(argv[++i]);
            for (std::string r; std::getline(list, r, ',');)
                scene_options.rounds.push_back(unsigned(std::atoi(r.c_str())));
        } else {
            std::fprintf(stderr, "bench: unknown or incomplete option %s\n", argv[i]);
            return 2;
        }
    }
    if (!scene.empty()) {
        scene_options.frames = frames;
        if (scene == "busiest") return bench::run_busiest_scene(scene_options);
        if (scene == "chain") return bench::run_chain_scene(scene_options);
        std::fprintf(stderr, "bench: --scene takes \"busiest\" or \"chain\"\n");
        return 2;
    }
    std::string err;
    platform::PlatformOptions opts;
    opts.headless = true;
    auto pf = platform::make_platform(opts, err);
    if (!pf) {
        std::fprintf(stderr, "bench: %s\n", err.c_str());
        return 1;
    }
    engine::Runtime rt(pf.get());
    rt.random.reseed(1);
    rt.sounds.attach(&pf->audio());
    if (!rt.assets.open(pf->base_path() + "../assets", pf.get(), err) &&
        !rt.assets.open(pf->base_path() + "assets", pf.get(), err)) {
        std::fprintf(stderr, "bench: %s\n", err.c_str());
        return 1;
    }
    auto root = game::create_game({});
    using clk = std::chrono::steady_clock;
    auto t0 = clk::now();
    // The loader, its fade and the title's fade from black.
    int warm = 0;
    while (game::game_state(*root)["screen"] != "splash" && warm < 60 * 30) {
        rt.frame({});
        ++warm;
    }
    double to_title_ms = std::chrono::duration<double, std::milli>(clk::now() - t0).count();
    for (int i = 0; i < 150; ++i) rt.frame({});  // the title's 2 s fade from black, mostly
    if (screen == "level_select") {
        std::fprintf(stderr, "bench: level_select needs a click path; timing the title instead\n");
    }
    auto t1 = clk::now();
    for (int i = 0; i < frames; ++i) rt.frame({});
    auto t2 = clk::now();
    for (int i = 0; i < frames; ++i) rt.render();
    auto t3 = clk::now();
    double logic = std::chrono::duration<double, std::micro>(t2 - t1).count() / frames;
    double draw = std::chrono::duration<double, std::micro>(t3 - t2).count() / frames;
    std::printf(
        "{\"screen\":\"%s\",\"frames\":%d,\"logic_frames_to_title\":%d,\"cpu_ms_to_title\":%.1f,"
        "\"logic_us_per_frame\":%.1f,\"draw_us_per_frame\":%.1f}\n",
        screen.c_str(), frames, warm, to_title_ms, logic, draw);
    rt.shutdown();
    return 0;
}
