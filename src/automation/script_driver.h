#pragma once
// The script driver: one command a line, one line of JSON an answer, logs on standard error.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Runtime;
class Node;
}
namespace game {
class game_root;
}

namespace automation {

class ScriptDriver {
public:
    // `realtime`: a wait runs the windowed loop for that long (a person can watch);
    // otherwise time is virtual and moves only when a script waits.
    ScriptDriver(engine::Runtime& rt, game::game_root& root, bool realtime);

    // Runs every line of `in`, printing one answer a command to `out`. Returns the process
    // exit status: 0 when every command worked, 1 when any failed.
    int run(std::istream& in, std::ostream& out);

    // One line; returns the answer, or a null json for a blank or comment line.
    // Sets `quit` when the script asked to end.
    nlohmann::json execute(const std::string& line, bool& quit);

    // Advances game time by `ms` (virtual or real).
    void wait(double ms);

    // Set by main for windowed runs: one pass of the real loop (events, frames due, drawing).
    std::function<void()> realtime_pump;

private:
    engine::Runtime& rt_;
    game::game_root& root_;
    bool realtime_;
    double t_ms_ = 0;

    engine::Node* resolve(const std::string& path);
    nlohmann::json node_info(const std::string& path);
    nlohmann::json hit_answer(engine::Node* hit);
    std::string relative_path(const engine::Node* n);
};

}  // namespace automation
