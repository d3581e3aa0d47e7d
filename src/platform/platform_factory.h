#pragma once
// Creates the platform backend the program runs on. No SDL type appears here, so main and the
// tests can pick a backend without seeing its insides.
#include <memory>
#include <string>

#include "engine/platform_api.h"

namespace platform {

struct PlatformOptions {
    bool headless = false;    // no window: frames drawn offscreen, audio on a null (or recording) device
    bool fullscreen = false;  // windowed only: start in full screen
    std::string title = "Velmora";
    // Headless only: when set, everything played is recorded to this raw file
    // (signed 16-bit little endian, stereo, 44100 Hz).
    std::string audio_file;
};

// One platform at a time: nullptr and a reason when SDL cannot start or another one is alive.
std::unique_ptr<engine::Platform> make_platform(const PlatformOptions& options, std::string& error);

}  // namespace platform
