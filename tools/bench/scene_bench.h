#pragma once
// What the scene benchmarks share: the platform with a recorder in front of its renderer and the
// plain SDL replay beside it, the headless game driven to a screen, and the timing of a screen's
// frames through the engine next to the same draws replayed with plain SDL in the same run.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/busiest_scene.h"
#include "bench/raw_sdl_replay.h"
#include "bench/recording_platform.h"
#include "engine/runtime.h"
#include "game/root/game_root.h"

namespace bench {

// Members go in reverse: the replay's textures before the platform's renderer.
struct BenchRig {
    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<RawSdlReplay> raw;
    std::unique_ptr<RecordingRenderer> rec;
    std::unique_ptr<RecordingPlatform> game_platform;  // what the runtime is given
    std::string renderer_name;
    int out_w = 0, out_h = 0;
    bool windowed = false;

    static std::unique_ptr<BenchRig> open(bool windowed, std::string& error, int art_scale = 0);
    bool open_assets(engine::Runtime& rt, std::string& error);
};

struct bench_game {
    engine::Runtime& rt;
    engine::Platform& platform;
    game::game_root& root;

    void wait(double ms);
    bool press(const std::string& path);
    // The real first visit: New game, the name skipped, the intro and mood popups.
    bool to_map();
};

// Times `frames` frames of what is on the stage (ten more first, to warm the caches). Without
// `step` one recorded frame is drawn again and again and the logic is timed after; with it the
// game moves on by `step` (timed as the logic) before each frame, which is recorded anew.
// `png_base`: where the first frame's two pictures go, when the options ask for them.
nlohmann::json measure_frames(BenchRig& rig, engine::Runtime& rt, const SceneBenchOptions& o,
                              const std::function<void()>& step, const std::string& png_base);

}  // namespace bench
