#pragma once
// 16-bit PCM stereo WAV output.

#include "dsp.h"

#include <string>

namespace synth {

// False when the file cannot be opened or fully written.
bool write_wav(const std::string& path, const Stereo& s);

}  // namespace synth
