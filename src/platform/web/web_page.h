#pragma once
// The page around the browser build: who runs the loop, the page's address, its hooks for JavaScript.
#include <functional>
#include <string>

namespace platform::web {

// True when the page was opened with ?driver=1.
bool driver_wanted();

// Hands the loop to the browser: `frame` runs once a display refresh, from now on; main's locals
// stay alive, as the call never returns to it. With `command`, the page gets velmora.command(line),
// which answers one line as `command` does.
void run(std::function<void()> frame, std::function<std::string(const std::string&)> command);

}  // namespace platform::web
