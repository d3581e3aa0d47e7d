#pragma once
// The script driver: one command a line, one line of JSON an answer, logs on standard error.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Runtime;
class Node;
struct InputEvent;
}  // namespace engine
namespace game {
class game_root;
}

namespace automation {

// The windowed loop as the driver uses it: its input queue and one pass of it.
class FrameLoop {
public:
    virtual ~FrameLoop() = default;
    // Queues events behind those already waiting for the next frame; returns how many wait ahead.
    virtual size_t queue(const std::vector<engine::InputEvent>& events) = 0;
    // One pass: the window's events, the frames due, the drawing. True when a frame ran.
    virtual bool pump() = 0;
};

// Headless frames run, and the longest in wall time: when on the game clock, and on which screen.
struct FrameRecord {
    struct Frame {
        double ms = 0, at_ms = 0;
        std::string screen;
    };
    static constexpr size_t KEPT = 5;  // enough to see what comes after the worst one
    uint64_t frames = 0;
    std::vector<Frame> longest;  // longest first, at most KEPT
    void add(double ms, double at_ms, const std::string& screen);
};

class ScriptDriver {
public:
    // Game time one command may take (wait, drag); a longer run is several commands.
    static constexpr double MAX_COMMAND_MS = 600000;
    // How far off the stage, either way, a pointer command may reach.
    static constexpr double MAX_COORD = 100000;
    // How much of a line an error quotes.
    static constexpr size_t QUOTE_CHARS = 80;

    // With a `loop` (windowed runs) a wait runs that loop in real time and input rides its next
    // frame; without one, time is virtual and moves only as the script goes.
    ScriptDriver(engine::Runtime& rt, game::game_root& root, FrameLoop* loop = nullptr);

    // Runs every line of `in`, printing one answer a command to `out`. Returns the process
    // exit status: 0 when every command worked, 1 when any failed.
    int run(std::istream& in, std::ostream& out);

    // One line's answer as run() prints it, without the newline; empty for a blank or comment
    // line. Sets `failed` when the command could not be done.
    std::string answer(const std::string& line, bool& quit, bool& failed);

    // One line; returns the answer, or a null json for a blank or comment line.
    // Sets `quit` when the script asked to end.
    nlohmann::json execute(const std::string& line, bool& quit);

    // Advances game time by `ms` (virtual or real).
    void wait(double ms);

    // Without a window nothing is drawn but for a shot. Tests turn this on to draw after every
    // frame and check that drawing changes nothing the game does or shows.
    void set_draw_every_frame(bool on) { draw_every_frame_ = on; }

    // The frames so far (the `frames` command's answer); a driver that follows another, as the
    // script's follows the testing start's, carries on its record.
    const FrameRecord& frame_record() const { return record_; }
    void continue_frames(const FrameRecord& before) { record_ = before; }

private:
    engine::Runtime& rt_;
    game::game_root& root_;
    FrameLoop* loop_;
    double t_ms_ = 0;      // script time: the sum of waits and drags
    double start_ms_ = 0;  // game time when the driver began
    bool draw_every_frame_ = false;
    FrameRecord record_;

    void headless_frame(const std::vector<engine::InputEvent>& events);

    // Hands `events` to one frame, the next one due, and answers the node each reached.
    std::vector<nlohmann::json> deliver(const std::vector<engine::InputEvent>& events);
    std::string known_key(const std::string& name);
    engine::Node* resolve(const std::string& path);
    nlohmann::json node_info(const std::string& path);
    nlohmann::json hit_path(engine::Node* hit);
};

}  // namespace automation
