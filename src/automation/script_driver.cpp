#include "automation/script_driver.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "automation/node_probe.h"
#include "engine/display.h"
#include "engine/runtime.h"
#include "game/root/game.h"
#include "game/root/game_root.h"

namespace automation {

using engine::InputEvent;
using nlohmann::json;

namespace {

json fail(const std::string& why) { return json{{"ok", false}, {"error", why}}; }

// Length of the UTF-8 sequence at `i`, or 0 when the bytes there are not one
// (stray continuation, overlong form, surrogate, beyond U+10FFFF, cut short).
size_t utf8_length(const std::string& s, size_t i) {
    auto at = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    const unsigned c = at(i);
    size_t n = 0;
    unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if ((at(i + k) & 0xC0u) != 0x80u) return 0;
    return n;
}

// Why a line cannot be read as a command at all, and the byte where it goes wrong; empty when it can.
std::string line_fault(const std::string& s, size_t& at) {
    for (at = 0; at < s.size();) {
        const auto c = static_cast<unsigned char>(s[at]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t') || c == 0x7F) {
                static const char hex[] = "0123456789ABCDEF";
                return std::string("a control character (0x") + hex[c >> 4] + hex[c & 15] + ")";
            }
            ++at;
            continue;
        }
        size_t n = utf8_length(s, at);
        if (n == 0) return "bytes that are not UTF-8";
        at += n;
    }
    return {};
}

// At most the first QUOTE_CHARS characters, so a runaway line does not come back whole.
std::string quote(const std::string& s) {
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;  // inside a character
        if (chars++ == ScriptDriver::QUOTE_CHARS) return s.substr(0, i) + "...";
    }
    return s;
}

// Plain decimals only: digits with an optional fraction, a minus sign where allowed.
// No exponent, hex, sign "+", "inf" or "nan"; the value comes out finite.
bool parse_decimal(const std::string& s, bool negative_ok, double& out) {
    size_t i = 0;
    auto digits = [&] {
        size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i > from;
    };
    if (negative_ok && i < s.size() && s[i] == '-') ++i;
    if (!digits()) return false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i != s.size()) return false;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
#else
    // A standard library without floating-point from_chars (emscripten's); the text is a
    // plain decimal by now, which strtod reads the same way in the C locale the game keeps.
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
#endif
}

std::vector<std::string> split_words(const std::string& s) {
    std::istringstream is(s);
    std::vector<std::string> w;
    for (std::string t; is >> t;) w.push_back(t);
    return w;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t");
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

InputEvent pointer(InputEvent::Kind kind, engine::Vec2 p) {
    InputEvent e;
    e.kind = kind;
    e.x = p.x;
    e.y = p.y;
    return e;
}

}  // namespace

ScriptDriver::ScriptDriver(engine::Runtime& rt, game::game_root& root, FrameLoop* loop)
    : rt_(rt), root_(root), loop_(loop), start_ms_(rt.clock.now_ms()) {}

int ScriptDriver::run(std::istream& in, std::ostream& out) {
    int status = 0;
    bool quit = false;
    for (std::string line; !quit && std::getline(in, line);) {
        bool failed = false;
        std::string text = answer(line, quit, failed);
        if (text.empty()) continue;
        if (failed) status = 1;
        out << text << '\n';
        out.flush();
        // Without a window nobody reads the loader: a run on damaged assets ends here.
        if (!loop_ && game::load_failed(root_)) {
            std::string names;
            if (auto* t = dynamic_cast<engine::TextField*>(resolve("loader_errors"))) names = t->text();
            std::cerr << "velmora: stopped at the loader, files are missing or damaged:\n" << names << "\n";
            return 1;
        }
    }
    return status;
}

std::string ScriptDriver::answer(const std::string& line, bool& quit, bool& failed) {
    json a = execute(line, quit);
    if (a.is_null()) return "";
    failed = a.value("ok", true) == false;
    whole_numbers(a);
    return a.dump(-1, ' ', false, json::error_handler_t::replace);
}

void ScriptDriver::wait(double ms) {
    t_ms_ += ms;
    if (loop_) {
        const uint64_t start = rt_.platform()->wall_ms();
        while (double(rt_.platform()->wall_ms() - start) < ms) loop_->pump();
        return;
    }
    // Frames until game time reaches script time; the frames input took count toward it, as
    // in a window, where input rides frames that come anyway.
    while (rt_.clock.now_ms() - start_ms_ + 1e-6 < t_ms_) headless_frame({});
}

void FrameRecord::add(double ms, double at_ms, const std::string& screen) {
    auto at = std::find_if(longest.begin(), longest.end(), [ms](const Frame& f) { return ms > f.ms; });
    if (at == longest.end() && longest.size() >= KEPT) return;
    longest.insert(at, Frame{ms, at_ms, screen});
    if (longest.size() > KEPT) longest.pop_back();
}

void ScriptDriver::headless_frame(const std::vector<InputEvent>& events) {
    // Wall time, for the benchmarks' longest frame only: the game runs on its own clock.
    const auto t0 = std::chrono::steady_clock::now();
    rt_.frame(events);
    if (draw_every_frame_) rt_.render();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++record_.frames;
    record_.add(ms, rt_.clock.now_ms(), root_.screen());
}

std::vector<json> ScriptDriver::deliver(const std::vector<InputEvent>& events) {
    std::vector<json> taken;
    size_t ahead = 0;
    rt_.on_input = [&](const InputEvent&, engine::Node* taker) {
        if (ahead > 0) {
            --ahead;  // the window's own, queued before ours
        } else if (taken.size() < events.size()) {
            taken.push_back(hit_path(taker));  // now, before the tick can change the tree
        }
    };
    struct Unhook {
        engine::Runtime& rt;
        ~Unhook() { rt.on_input = nullptr; }
    } unhook{rt_};
    if (loop_) {
        ahead = loop_->queue(events);
        while (!loop_->pump()) {}
    } else {
        headless_frame(events);
    }
    taken.resize(events.size());
    return taken;
}

std::string ScriptDriver::known_key(const std::string& name) {
    // Modifiers in front, as the window writes them.
    std::string mods, key = name;
    for (std::string m : {"Ctrl+", "Alt+", "Gui+"}) {
        if (key.size() > m.size() && key.compare(0, m.size(), m) == 0) {
            mods += m;
            key.erase(0, m.size());
        }
    }
    std::string known = rt_.platform() ? rt_.platform()->canonical_key(key) : key;
    return known.empty() ? known : mods + known;
}

engine::Node* ScriptDriver::resolve(const std::string& path) { return game::root_node(root_).find(path); }

json ScriptDriver::hit_path(engine::Node* hit) {
    if (hit && is_inside(&game::root_node(root_), hit)) return path_from(&game::root_node(root_), hit);
    return nullptr;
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
    // A CR before the newline is part of the line's end (a script saved with CR LF).
    std::string whole = raw;
    if (!whole.empty() && whole.back() == '\r') whole.pop_back();
    // Every line, a comment too, is UTF-8 text without control characters but the tab.
    size_t bad = 0;
    std::string fault = line_fault(whole, bad);
    if (!fault.empty()) {
        // What comes before the fault is good text, safe to quote.
        std::string where = fault + " at byte " + std::to_string(bad + 1);
        return fail("the line has " + where + (bad > 0 ? ", after: " + quote(whole.substr(0, bad)) : ""));
    }
    const std::string line = trim(whole);
    if (line.empty() || line[0] == '#') return nullptr;
    const auto words = split_words(line);
    const std::string& cmd = words[0];
    const size_t args = words.size() - 1;
    // `count` plain decimals; the last `ms_count` of them are durations.
    std::vector<double> v;
    auto numbers = [&](size_t count, size_t ms_count) {
        if (args != count) return false;
        v.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const bool is_ms = i + ms_count >= count;
            if (!parse_decimal(words[i + 1], !is_ms, v[i])) return false;
            if (!is_ms && std::fabs(v[i]) > MAX_COORD) return false;
        }
        return true;
    };
    const std::string max_ms = std::to_string(int64_t(MAX_COMMAND_MS));
    const std::string coords = std::to_string(-int64_t(MAX_COORD)) + " to " + std::to_string(int64_t(MAX_COORD));
    auto too_long = [&](double ms) {
        if (ms <= MAX_COMMAND_MS) return json();
        const std::string minutes = std::to_string(int64_t(MAX_COMMAND_MS / 60000));
        return fail(cmd + " is limited to " + max_ms + " ms (" + minutes + " minutes) of game time a command; " +
                    "split it: " + quote(line));
    };

    if (cmd == "wait") {
        if (!numbers(1, 1)) return fail("wait takes one number of milliseconds, 0 to " + max_ms + ": " + quote(line));
        if (auto refusal = too_long(v[0]); !refusal.is_null()) return refusal;
        wait(v[0]);
        return json{{"ok", true}, {"t", number(t_ms_)}};
    }
    if (cmd == "move" || cmd == "down" || cmd == "up" || cmd == "click") {
        if (!numbers(2, 0)) return fail(cmd + " takes two numbers X and Y, each " + coords + ": " + quote(line));
        const engine::Vec2 p{float(v[0]), float(v[1])};
        std::vector<InputEvent> events;
        if (cmd == "move" || cmd == "click") events.push_back(pointer(InputEvent::Kind::PointerMove, p));
        if (cmd == "down" || cmd == "click") events.push_back(pointer(InputEvent::Kind::PointerDown, p));
        if (cmd == "up" || cmd == "click") events.push_back(pointer(InputEvent::Kind::PointerUp, p));
        // A click is a quick one: move, press and release in the same frame.
        return json{{"ok", true}, {"hit", deliver(events).back()}};
    }
    if (cmd == "drag") {
        if (!numbers(5, 1))
            return fail("drag takes X1 Y1 X2 Y2 MS, points " + coords + " and MS 0 to " + max_ms + ": " + quote(line));
        if (auto refusal = too_long(v[4]); !refusal.is_null()) return refusal;
        const engine::Vec2 a{float(v[0]), float(v[1])}, b{float(v[2]), float(v[3])};
        const double ms = v[4];
        // The press has a frame of its own, then one move a display frame, so the drag is seen
        // as a person would make it; the release rides the last move.
        const int steps = ms > 0 ? std::max(1, int(std::ceil(ms * engine::Clock::FPS / 1000.0 - 1e-9))) : 0;
        std::vector<InputEvent> events{pointer(InputEvent::Kind::PointerMove, a),
                                       pointer(InputEvent::Kind::PointerDown, a)};
        for (int i = 1; i <= steps; ++i) {
            deliver(events);
            const float f = float(i) / float(steps);
            events = {pointer(InputEvent::Kind::PointerMove, {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f})};
        }
        if (steps == 0) events.push_back(pointer(InputEvent::Kind::PointerMove, b));
        events.push_back(pointer(InputEvent::Kind::PointerUp, b));
        json hit = deliver(events).back();
        t_ms_ += ms;
        return json{{"ok", true}, {"hit", hit}};
    }
    if (cmd == "key") {
        // SDL names may hold a space ("Keypad Enter"): the rest of the line is the name.
        std::string name = trim(line.substr(cmd.size()));
        if (name.empty()) return fail("key takes a key name");
        std::string known = known_key(name);
        if (known.empty())
            return fail("no key is called \"" + quote(name) + "\"; keys go by SDL's names: Return, Escape, F11, ...");
        InputEvent e;
        e.kind = InputEvent::Kind::KeyDown;
        e.key = known;
        deliver({e});
        return json{{"ok", true}};
    }
    if (cmd == "type") {
        // The rest of the line after "type ", spaces kept.
        std::string text = whole.substr(whole.find("type") + 4);
        if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.erase(0, 1);
        if (!rt_.stage.focus()) return fail("no text field has the keyboard focus");
        InputEvent e;
        e.kind = InputEvent::Kind::Text;
        e.text = text;
        deliver({e});
        return json{{"ok", true}};
    }
    if (cmd == "shot") {
        // The rest of the line is the file name, spaces and all.
        if (args == 0) return fail("shot takes a file name");
        std::string file = trim(line.substr(cmd.size()));
        if (!rt_.platform()) return fail("no display to take a picture of");
        rt_.render();
        engine::Image img = rt_.read_frame();
        std::string err;
        if (img.empty()) return fail("the frame could not be read");
        if (!rt_.platform()->save_png(file, img, err)) return fail("cannot write " + quote(file) + ": " + err);
        return json{{"ok", true}, {"file", file}, {"w", img.width}, {"h", img.height}};
    }
    if (cmd == "state") {
        if (args != 0) return fail("state takes no argument: " + quote(line));
        json s = game::game_state(root_);
        s["ok"] = true;
        return s;
    }
    if (cmd == "frames") {
        if (args != 0) return fail("frames takes no argument: " + quote(line));
        const auto ms = [](double v) { return std::round(v * 100) / 100; };
        const FrameRecord::Frame top = record_.longest.empty() ? FrameRecord::Frame{} : record_.longest.front();
        json slowest = json::array();
        for (const auto& f : record_.longest)
            slowest.push_back({{"ms", ms(f.ms)}, {"at_ms", number(f.at_ms)}, {"screen", f.screen}});
        return json{{"ok", true},
                    {"frames", record_.frames},
                    {"drawn", draw_every_frame_},
                    {"longest_ms", ms(top.ms)},
                    {"longest_at_ms", number(top.at_ms)},
                    {"longest_screen", top.screen},
                    {"slowest", slowest}};
    }
    if (cmd == "urls") {
        if (args != 0) return fail("urls takes no argument: " + quote(line));
        json list = json::array();
        if (rt_.platform())
            for (const auto& u : rt_.platform()->opened_urls()) list.push_back(u);
        return json{{"ok", true}, {"urls", list}};
    }
    if (cmd == "node" || cmd == "children") {
        if (args > 1) return fail(cmd + " takes one dotted path: " + quote(line));
        std::string path = args == 1 ? words[1] : "";
        if (cmd == "node") return node_info(path);
        engine::Node* n = resolve(path);
        if (!n) return fail("no node at " + quote(path));
        json names = json::array();
        for (auto& c : n->children()) names.push_back(c->name);
        return json{{"ok", true}, {"path", path}, {"children", names}};
    }
    if (cmd == "clickables") {
        if (args != 0) return fail("clickables takes no argument: " + quote(line));
        return json{{"ok", true}, {"clickables", clickables(rt_.stage, game::root_node(root_))}};
    }
    if (cmd == "quit") {
        if (args != 0) return fail("quit takes no argument: " + quote(line));
        quit = true;
        return json{{"ok", true}};
    }
    return fail("unknown command: " + quote(cmd));
}

}  // namespace automation
