#pragma once
// The frame cost of the final bonus at its fullest: a hundred balls on the path while runs of
// them keep breaking, through the engine next to the same pictures drawn with plain SDL.
#include "bench/busiest_scene.h"

namespace bench {

int run_chain_scene(const SceneBenchOptions& options);

}  // namespace bench
