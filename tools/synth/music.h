#pragma once
// The background music: a light tune in C major that loops with no seam.

#include "dsp.h"

namespace synth {

Stereo loop_music();

}  // namespace synth
