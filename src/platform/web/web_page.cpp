// The browser's side of the loop: requestAnimationFrame calls the frame, and the page learns
// when the game first drew and, for tests, where to send driver commands.
#include "platform/web/web_page.h"

#include <emscripten.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

// The page keeps the last thousand passes' costs, in milliseconds, for whoever measures.
// clang-format off
EM_JS(void, note_frame_cost, (double ms), {
    var f = Module.velmoraFrameMs || (Module.velmoraFrameMs = []);
    f.push(ms);
    if (f.length > 1000) f.shift();
});
// clang-format on

namespace {

// Where web.cmake mounts the packaged data, and the list of files the page fetches after the start.
const std::string kAssets = "/assets/";
std::set<std::string> pending;
bool pending_read = false;

void read_pending() {
    pending_read = true;
    std::ifstream in(kAssets + "later.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) pending.insert(kAssets + line);
}

std::function<void()> frame_fn;
std::function<std::string(const std::string&)> command_fn;
std::string last_answer;  // lives until the next command, so JavaScript can copy it out
bool started = false;
bool live_on = false;

void one_frame() {
    const double t0 = emscripten_get_now();
    frame_fn();
    note_frame_cost(emscripten_get_now() - t0);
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

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_live(int on) { live_on = on != 0; }

namespace platform::web {

bool live() { return live_on; }

bool file_ready(const std::string& path) {
    if (!pending_read) read_pending();
    if (pending.empty()) return true;
    std::string p = std::filesystem::path(path.empty() || path[0] != '/' ? "/" + path : path).lexically_normal();
    auto it = pending.find(p);
    if (it == pending.end()) return true;
    // The page writes each file whole, in one go, once it has all of it.
    if (access(p.c_str(), F_OK) != 0) return false;
    pending.erase(it);
    return true;
}

bool later_files_in() {
    if (!pending_read) read_pending();
    const std::set<std::string> waiting = pending;
    for (const std::string& path : waiting)
        if (!file_ready(path)) return false;
    return true;
}

void set_fullscreen(bool on) {
    // clang-format off
    if (on)
        EM_ASM({
            var d = document.documentElement;
            if (!document.fullscreenElement && d.requestFullscreen)
                d.requestFullscreen().catch(function (e) { console.warn('full screen refused: ' + e); });
        });
    else
        EM_ASM({ if (document.fullscreenElement) document.exitFullscreen(); });
    // clang-format on
}

bool fullscreen() {
    return EM_ASM_INT({ return document.fullscreenElement ? 1 : 0; }) != 0;
}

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
