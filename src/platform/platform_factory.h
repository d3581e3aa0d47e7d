#pragma once
// Creates the platform backend the program runs on. No SDL type appears here, so main and the
// tests can pick a backend without seeing its insides.
#include <memory>
#include <string>

#include "engine/platform_api.h"

namespace platform {

enum class Backend {
    Sdl,   // SDL2: a window, or headless offscreen drawing
    Null,  // nothing drawn, decoded or played: logic at full speed (src/platform/null)
};

struct PlatformOptions {
    Backend backend = Backend::Sdl;
    bool headless = false;    // SDL: no window: frames drawn offscreen, audio on a null (or recording) device
    bool fullscreen = false;  // windowed only: start in full screen
    std::string title = "Velmora";
    // Pixels per stage unit of the art: 1 or 2, or 0 to choose by the window's size (headless: 2).
    int art_scale = 0;
    // Headless SDL only: when set, everything played is recorded to this raw file
    // (signed 16-bit little endian, stereo, 44100 Hz).
    std::string audio_file;
};

// SDL allows one platform at a time: nullptr and a reason when it cannot start or another one
// is alive. Null platforms have no such limit.
std::unique_ptr<engine::Platform> make_platform(const PlatformOptions& options, std::string& error);

}  // namespace platform
