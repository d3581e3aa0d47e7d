#pragma once
// Logging for the SDL backend: lines on standard error (standard output carries the script's answers).
#include <cstdio>
#include <set>
#include <string>

namespace platform::sdl {

inline void log_line(const std::string& message) { std::fprintf(stderr, "[platform] %s\n", message.c_str()); }

// Logs each distinct message once, so a fault repeated every frame does not flood the log.
class LogOnce {
public:
    void operator()(const std::string& message) {
        if (seen_.insert(message).second) log_line(message);
    }

private:
    std::set<std::string> seen_;
};

}  // namespace platform::sdl
