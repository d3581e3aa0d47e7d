#pragma once
// The game's sound effects and the final bonus's sounds, each rendered dry of mastering.

#include "dsp.h"

#include <string>
#include <vector>

namespace synth {

struct SoundDef {
    std::string name;
    Stereo (*render)();
    bool loop;       // loops are mastered without fades and must meet themselves at the seam
    double peak_db;  // target peak after mastering
    double min_s, max_s;
};

const std::vector<SoundDef>& effect_list();

}  // namespace synth
