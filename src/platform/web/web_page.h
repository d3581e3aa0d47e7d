#pragma once
// The page around the browser build: who runs the loop, the page's address, its hooks for JavaScript.
#include <functional>
#include <string>

namespace platform::web {

// False for a file of the page's second download (listed in /assets/later.txt) until it is there.
bool file_ready(const std::string& path);

// True once every file of the second download is there.
bool later_files_in();

// The page in the browser's full screen, or out of it; asks the browser, which grants it shortly
// after a click or key.
void set_fullscreen(bool on);
bool fullscreen();

// True when the page was opened with ?driver=1.
bool driver_wanted();

// True once the page's driver has let the game run at the display's pace again (velmora.live(true)),
// for timing a screen the driver led to.
bool live();

// Hands the loop to the browser: `frame` runs once a display refresh, from now on; main's locals
// stay alive, as the call never returns to it. With `command`, the page gets velmora.command(line),
// which answers one line as `command` does.
void run(std::function<void()> frame, std::function<std::string(const std::string&)> command);

}  // namespace platform::web
