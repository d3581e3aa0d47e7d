#pragma once
// Final level and edge treatment, and the checks every sound must pass before it is written.

#include "effects.h"

#include <string>

namespace synth {

// Returns an empty string when the sound is fit to ship, else what is wrong with it.
std::string master(const SoundDef& def, Stereo& s);

}  // namespace synth
