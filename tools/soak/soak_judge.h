#pragma once
// What the soak judges a screen by: the game's memory at the start and the end of its hours, and
// the driver's answers then, which must not have changed but where they follow the clock.
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace soak {

struct memory {
    long rss_kb = -1;  // VmRSS: resident now
    long hwm_kb = -1;  // VmHWM: the most ever resident
};

// VmRSS and VmHWM from /proc/PID/status; -1 where the process or the line is gone.
inline memory read_memory(long pid) {
    memory m;
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        long* to = line.rfind("VmRSS:", 0) == 0 ? &m.rss_kb : line.rfind("VmHWM:", 0) == 0 ? &m.hwm_kb : nullptr;
        if (to) std::istringstream(line.substr(6)) >> *to;
    }
    return m;
}

// How much more a screen may hold at its end than at its start: allocator slack and a cache
// filled once are not growth; a leak of 8 bytes a frame is 3.5 MB over two hours.
struct margin {
    long kb = 2048;
    double share = 0.002;  // of the start: about 1.2 MB more on the game's 600 MB
    long allowed(long start_kb) const { return kb + long(double(start_kb) * share); }
};

// The faults of a screen's memory, in words; none when it stayed flat.
inline std::vector<std::string> memory_faults(const memory& start, const memory& end, const margin& m = {}) {
    std::vector<std::string> out;
    if (start.rss_kb < 0 || end.rss_kb < 0 || start.hwm_kb < 0 || end.hwm_kb < 0) {
        out.push_back("the game's memory could not be read");
        return out;
    }
    const auto grew = [&](const char* what, long a, long b) {
        if (b - a > m.allowed(a))
            out.push_back(std::string(what) + " grew from " + std::to_string(a) + " kB to " + std::to_string(b) +
                          " kB (at most " + std::to_string(m.allowed(a)) + " kB more)");
    };
    grew("VmRSS", start.rss_kb, end.rss_kb);
    grew("VmHWM", start.hwm_kb, end.hwm_kb);
    return out;
}

// Where two answers differ, as paths ("state.money", "node.x"), leaving out the paths in
// `moving` (a path also leaves out all below it).
inline void differences(const nlohmann::json& a, const nlohmann::json& b, const std::string& path,
                        const std::set<std::string>& moving, std::vector<std::string>& out) {
    if (moving.count(path)) return;
    if (a.is_object() && b.is_object()) {
        std::set<std::string> keys;
        for (auto& [k, v] : a.items()) keys.insert(k);
        for (auto& [k, v] : b.items()) keys.insert(k);
        for (const auto& k : keys) {
            const std::string p = path.empty() ? k : path + "." + k;
            if (!a.contains(k) || !b.contains(k)) {
                if (!moving.count(p)) out.push_back(p + (a.contains(k) ? " went away" : " appeared"));
                continue;
            }
            differences(a[k], b[k], p, moving, out);
        }
        return;
    }
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
        for (size_t i = 0; i < a.size(); ++i)
            differences(a[i], b[i], path + "[" + std::to_string(i) + "]", moving, out);
        return;
    }
    if (a != b) out.push_back(path + ": " + a.dump() + " -> " + b.dump());
}

inline std::vector<std::string> answer_faults(const nlohmann::json& start, const nlohmann::json& end,
                                              const std::set<std::string>& moving) {
    std::vector<std::string> out;
    differences(start, end, "", moving, out);
    return out;
}

}  // namespace soak
