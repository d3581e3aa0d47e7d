#include "automation/script_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "automation/node_probe.h"
#include "engine/display.h"
#include "engine/runtime.h"
#include "game/root/game.h"

namespace automation {

using nlohmann::json;

namespace {

json fail(const std::string& why) { return json{{"ok", false}, {"error", why}}; }

bool parse_number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

std::vector<std::string> split_words(const std::string& s) {
    std::istringstream is(s);
    std::vector<std::string> w;
    for (std::string t; is >> t;) w.push_back(t);
    return w;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Whole numbers print without a fraction, so answers read like the script.
json number(double v) {
    double r = std::round(v);
    if (std::fabs(v - r) < 1e-6 && std::fabs(r) < 9e15) return json(int64_t(r));
    return json(v);
}

// Game numbers are doubles; whole ones print as whole numbers, as a script writer expects.
void whole_numbers(json& j) {
    if (j.is_number_float()) {
        double v = j.get<double>();
        if (std::isfinite(v) && v == std::round(v) && std::fabs(v) < 9e15) j = int64_t(v);
    } else if (j.is_structured()) {
        for (auto& child : j) whole_numbers(child);
    }
}

}  // namespace

ScriptDriver::ScriptDriver(engine::Runtime& rt, game::game_root& root, bool realtime)
    : rt_(rt), root_(root), realtime_(realtime) {}

int ScriptDriver::run(std::istream& in, std::ostream& out) {
    int status = 0;
    bool quit = false;
    for (std::string line; !quit && std::getline(in, line);) {
        json answer = execute(line, quit);
        if (answer.is_null()) continue;
        if (answer.value("ok", true) == false) status = 1;
        whole_numbers(answer);
        out << answer.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
        out.flush();
    }
    return status;
}

void ScriptDriver::wait(double ms) {
    const double target = t_ms_ + ms;
    if (realtime_ && realtime_pump) {
        const uint64_t start = rt_.platform()->wall_ms();
        while (double(rt_.platform()->wall_ms() - start) < ms) realtime_pump();
    } else {
        // Ticks until game time reaches the target; a tick is 1/60 s.
        const double base = rt_.clock.now_ms() - t_ms_;
        while (rt_.clock.now_ms() - base + 1e-6 < target) rt_.frame({});
    }
    t_ms_ = target;
}

engine::Node* ScriptDriver::resolve(const std::string& path) {
    return game::root_node(root_).find(path);
}

std::string ScriptDriver::relative_path(const engine::Node* n) {
    return path_from(&game::root_node(root_), n);
}

json ScriptDriver::hit_answer(engine::Node* hit) {
    json a{{"ok", true}};
    if (hit && is_inside(&game::root_node(root_), hit))
        a["hit"] = relative_path(hit);
    else
        a["hit"] = nullptr;
    return a;
}

json ScriptDriver::node_info(const std::string& path) {
    engine::Node* n = resolve(path);
    if (!n) return json{{"ok", true}, {"path", path}, {"exists", false}};
    json j = describe_node(rt_.stage, *n);
    j["ok"] = true;
    j["path"] = path;
    return j;
}

json ScriptDriver::execute(const std::string& raw, bool& quit) {
    std::string line = trim(raw);
    if (line.empty() || line[0] == '#') return nullptr;
    auto words = split_words(line);
    const std::string& cmd = words[0];
    auto args_are_numbers = [&](size_t count, std::vector<double>& v) {
        if (words.size() != count + 1) return false;
        v.resize(count);
        for (size_t i = 0; i < count; ++i)
            if (!parse_number(words[i + 1], v[i])) return false;
        return true;
    };
    std::vector<double> v;

    if (cmd == "wait") {
        if (!args_are_numbers(1, v) || v[0] < 0) return fail("wait takes one number of milliseconds, 0 or more: " + line);
        if (v[0] > 24.0 * 3600 * 1000) return fail("wait is limited to one day of game time: " + line);
        wait(v[0]);
        return json{{"ok", true}, {"t", number(t_ms_)}};
    }
    if (cmd == "move" || cmd == "down" || cmd == "up" || cmd == "click") {
        if (!args_are_numbers(2, v)) return fail(cmd + " takes two numbers, X and Y: " + line);
        engine::Vec2 p{float(v[0]), float(v[1])};
        engine::Node* hit = nullptr;
        if (cmd == "move") hit = rt_.stage.pointer_move(p);
        if (cmd == "down") hit = rt_.stage.pointer_down(p);
        if (cmd == "up") hit = rt_.stage.pointer_up(p);
        if (cmd == "click") {
            rt_.stage.pointer_move(p);
            rt_.stage.pointer_down(p);
            hit = rt_.stage.pointer_up(p);
        }
        rt_.apply_cursor();
        return hit_answer(hit);
    }
    if (cmd == "drag") {
        if (!args_are_numbers(5, v) || v[4] < 0) return fail("drag takes X1 Y1 X2 Y2 MS: " + line);
        engine::Vec2 a{float(v[0]), float(v[1])}, b{float(v[2]), float(v[3])};
        rt_.stage.pointer_move(a);
        rt_.stage.pointer_down(a);
        // One move a display frame, so the drag is seen as a person would make it.
        const int steps = std::max(1, int(std::ceil(v[4] * engine::Clock::FPS / 1000.0)));
        for (int i = 1; i <= steps; ++i) {
            float f = float(i) / float(steps);
            wait(v[4] / steps);
            rt_.stage.pointer_move({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f});
        }
        engine::Node* hit = rt_.stage.pointer_up(b);
        return hit_answer(hit);
    }
    if (cmd == "key") {
        if (words.size() != 2) return fail("key takes one key name: " + line);
        rt_.stage.key_down(words[1]);
        return json{{"ok", true}};
    }
    if (cmd == "type") {
        // The rest of the line after "type ", spaces kept.
        size_t at = raw.find("type");
        std::string text = raw.substr(at + 4);
        if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.erase(0, 1);
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
        if (!rt_.stage.focus()) return fail("no text field has the keyboard focus");
        rt_.stage.text_input(text);
        return json{{"ok", true}};
    }
    if (cmd == "shot") {
        if (words.size() < 2) return fail("shot takes a file name");
        std::string file = trim(line.substr(4));
        if (!rt_.platform()) return fail("no display to take a picture of");
        rt_.render();
        engine::Image img = rt_.read_frame();
        std::string err;
        if (img.empty()) return fail("the frame could not be read");
        if (!rt_.platform()->save_png(file, img, err)) return fail("cannot write " + file + ": " + err);
        return json{{"ok", true}, {"file", file}, {"w", img.width}, {"h", img.height}};
    }
    if (cmd == "state") {
        if (words.size() != 1) return fail("state takes no argument");
        json s = game::game_state(root_);
        s["ok"] = true;
        return s;
    }
    if (cmd == "node" || cmd == "children") {
        if (words.size() > 2) return fail(cmd + " takes one dotted path: " + line);
        std::string path = words.size() == 2 ? words[1] : "";
        if (cmd == "node") return node_info(path);
        engine::Node* n = resolve(path);
        if (!n) return fail("no node at " + path);
        json names = json::array();
        for (auto& c : n->children()) names.push_back(c->name);
        return json{{"ok", true}, {"path", path}, {"children", names}};
    }
    if (cmd == "quit") {
        quit = true;
        return json{{"ok", true}};
    }
    return fail("unknown command: " + cmd);
}

}  // namespace automation
