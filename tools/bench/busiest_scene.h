#pragma once
// The frame cost of the night rounds (the flashlight on, the torch on an item): the game's own
// drawing through the engine next to the same pictures drawn with plain SDL in the same run.
#include <string>
#include <vector>

namespace bench {

struct SceneBenchOptions {
    int frames = 300;
    bool windowed = false;         // the window's renderer (GPU where there is one) instead of the offscreen one
    std::string png_dir;           // when set: both pictures of each round, to compare by eye
    std::vector<unsigned> rounds;  // the candidates; the costlier is named the busiest
    bool profile = false;          // also the costliest single pictures of each round's raw frame
    int art_scale = 0;             // --art 1x|2x; 0 lets the platform choose (a window at stage size: 1x)
};

int run_busiest_scene(const SceneBenchOptions& options);

}  // namespace bench
