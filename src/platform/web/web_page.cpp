// The browser's side of the loop: requestAnimationFrame calls the frame, and the page learns
// when the game first drew and, for tests, where to send driver commands.
#include "platform/web/web_page.h"

#include <emscripten.h>

namespace {

std::function<void()> frame_fn;
std::function<std::string(const std::string&)> command_fn;
std::string last_answer;  // lives until the next command, so JavaScript can copy it out
bool started = false;

void one_frame() {
    frame_fn();
    if (!started) {
        started = true;
        EM_ASM(if (Module.velmoraStarted) Module.velmoraStarted(););
    }
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* velmora_command(const char* line) {
    last_answer = command_fn ? command_fn(line) : std::string();
    return last_answer.c_str();
}

namespace platform::web {

bool driver_wanted() {
    // clang-format off
    return EM_ASM_INT({ return new URLSearchParams(location.search).get('driver') === '1' ? 1 : 0; }) != 0;
    // clang-format on
}

void run(std::function<void()> frame, std::function<std::string(const std::string&)> command) {
    frame_fn = std::move(frame);
    command_fn = std::move(command);
    if (command_fn) EM_ASM(if (Module.velmoraDriver) Module.velmoraDriver(););
    emscripten_set_main_loop(one_frame, 0, 1);
}

}  // namespace platform::web
