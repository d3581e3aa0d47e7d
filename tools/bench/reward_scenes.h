#pragma once
// The frame cost of two busy screens between and after rounds, through the engine next to the same
// pictures drawn with plain SDL: the cups swapping over the round's scene, and the jigsaw with a
// piece held and moving.
#include "bench/busiest_scene.h"

namespace bench {

int run_cups_scene(const SceneBenchOptions& options);
int run_jigsaw_scene(const SceneBenchOptions& options);

}  // namespace bench
