#include "automation/start_at.h"

#include <array>
#include <map>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "automation/script_driver.h"
#include "game/shell/rounds_table.h"

namespace automation {

namespace {

using nlohmann::json;

struct stuck : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The driver's commands as a player script uses them; a refusal ends the run.
class player {
public:
    explicit player(ScriptDriver& d) : d_(d) {}

    json cmd(const std::string& line) {
        bool quit = false;
        json j = d_.execute(line, quit);
        if (!j.value("ok", false)) throw stuck(line + " -> " + j.dump());
        return j;
    }
    void wait(int ms) { cmd("wait " + std::to_string(ms)); }
    json node(const std::string& path) { return cmd("node " + path); }
    bool shown(const std::string& path) { return node(path).value("shown", false); }
    bool clickable(const std::string& path) {
        json n = node(path);
        return n.value("shown", false) && n.contains("px") && !n["px"].is_null();
    }
    static std::string point(const json& n) {
        return std::to_string(n["px"].get<double>()) + " " + std::to_string(n["py"].get<double>());
    }
    void click(const std::string& path, int wait_after = 0) {
        json n = node(path);
        if (!n.contains("px") || n["px"].is_null()) throw stuck(path + " cannot be clicked");
        cmd("click " + point(n));
        if (wait_after) wait(wait_after);
    }
    void must(bool ok, const std::string& what) {
        if (!ok) throw stuck(what);
    }

private:
    ScriptDriver& d_;
};

void start_new_game(player& p) {
    p.wait(3000);
    p.click("btn_new_game", 2500);
    p.click("popup_name.btn_skip", 1200);
    p.click("popup_intro.btn_continue", 1200);
    p.click("popup_mood.btn_ok", 2800);
}

// Every item clicked where it shows, slower than the too-fast block, until the score opens.
void play_round(player& p, int round) {
    const auto& row = game::ROUNDS[size_t(round - 1)];
    const std::string scene = row.level;
    p.wait(1200);
    for (const char* b : {"popup1.btn_continue", "popup2.btn_continue"})
        if (p.clickable(scene + "." + b)) p.click(scene + "." + b, 1200);
    for (const char* b : {"popup_hint_normal.btn_ok", "popup_hint_flashlight.btn_ok", "popup_hint_selected.btn_ok",
                          "popup_buy_hint.btn_ok"})
        if (p.clickable(b)) p.click(b, 1200);
    const std::string layer = scene + "." + row.module;
    for (int pass = 0; pass < 6 && !p.shown("_level_score"); ++pass) {
        const json listing = p.cmd("children " + layer);
        if (!listing.contains("children")) break;
        for (const auto& child : listing["children"]) {
            const std::string name = child.get<std::string>();
            if (name.rfind("item_", 0) != 0) continue;
            json n = p.node(layer + "." + name);
            if (!n.value("shown", false) || n["px"].is_null()) continue;
            p.cmd("click " + player::point(n));
            p.wait(700);
        }
        p.wait(1500);
    }
    p.must(p.shown("_level_score"), "round " + std::to_string(round) + " never ended");
    p.wait(5500);
}

// The cups at the opening stake with the ball's cup picked, or one spin of the wheel.
void take_reward(player& p, int round) {
    p.click("_level_score.btn_continue", 2200);
    if (std::string(game::ROUNDS[size_t(round - 1)].show_surprise) == "true") {
        p.click("_surprise.mc_question.btn_play", 1000);
        p.wait(7000);
        p.click("_surprise.cup2", 2600);
        p.click("_surprise.btn_continue", 2500);
        return;
    }
    p.wait(1000);
    p.click("_wheel.popup.btn_continue", 1200);
    p.click("_wheel.spin_btn", 8500);
    p.wait(1000);
    p.click("_wheel.popup2.btn_continue", 2600);
}

bool same_place(const json& a, const json& b) {
    return std::abs(a["x"].get<double>() - b["x"].get<double>()) < 0.01 &&
           std::abs(a["y"].get<double>() - b["y"].get<double>()) < 0.01;
}

void play_jigsaw(player& p) {
    p.click("_bonus1_match3.popup.btn_continue", 3800);
    std::set<std::string> placed;
    for (int pass = 0; pass < 3 && placed.size() < 20; ++pass)
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 4; ++j) {
                const std::string name = "piece_" + std::to_string(i) + "_" + std::to_string(j);
                if (placed.count(name)) continue;
                const std::string piece = "_bonus1_match3.regularCon." + name;
                const json home = p.node("_bonus1_match3.showGuidCon." + name);
                const json n = p.node(piece);
                p.must(home.value("exists", false), "no guide for " + name);
                if (n["px"].is_null()) continue;
                const double px = n["px"].get<double>(), py = n["py"].get<double>();
                const double to_x = px + home["x"].get<double>() - n["x"].get<double>();
                const double to_y = py + home["y"].get<double>() - n["y"].get<double>();
                p.cmd("drag " + std::to_string(px) + " " + std::to_string(py) + " " + std::to_string(to_x) + " " +
                      std::to_string(to_y) + " 120");
                if (same_place(p.node(piece), home)) placed.insert(name);
            }
    p.must(placed.size() == 20, "jigsaw pieces left loose");
    p.wait(1500);
    p.click("_bonus1_match3.popup2.btn_continue", 3000);
}

void play_memory(player& p) {
    p.click("_bonus2.popup.btn_continue", 1200);
    const auto tile = [](int t) { return "_bonus2.memory_panel.tile" + std::to_string(t); };
    std::map<int, int> face;
    std::set<int> gone;
    const auto turn = [&](int t) {
        p.click(tile(t));
        const json n = p.node(tile(t));
        const int f = n["frame"].is_number() ? n["frame"].get<int>() : 9;
        p.must(f != 9, "memory tile " + std::to_string(t) + " did not turn");
        face[t] = f;
        return f;
    };
    const auto settle = [&](int a, int b) {
        p.wait(1200);
        if (face[a] != face[b]) return;
        gone.insert(a), gone.insert(b);
        face.erase(a), face.erase(b);
    };
    for (int turns = 0; gone.size() < 16 && turns < 40; ++turns) {
        int a = 0, b = 0;
        for (auto& [t, f] : face)
            for (auto& [u, g] : face)
                if (t < u && f == g && !a) a = t, b = u;
        if (a) {
            turn(a), turn(b);
            settle(a, b);
            continue;
        }
        for (int t = 1; t <= 16 && !a; ++t)
            if (!gone.count(t) && !face.count(t)) a = t;
        p.must(a != 0, "no memory tile left to turn");
        const int fa = turn(a);
        for (auto& [u, g] : face)
            if (u != a && g == fa) b = u;
        for (int t = 1; t <= 16 && !b; ++t)
            if (t != a && !gone.count(t) && !face.count(t)) b = t;
        p.must(b != 0, "memory tile without a twin");
        turn(b);
        settle(a, b);
    }
    p.must(gone.size() == 16, "memory pairs left on the board");
    p.wait(1200);
    p.click("_bonus2.popup2.btn_continue", 3000);
}

void play_maze(player& p) {
    p.click("_bonus3.popup.btn_continue", 1200);
    const int turns[9] = {1, 2, 2, 2, 1, 2, 0, 3, 1};
    for (int n = 1; n <= 9; ++n)
        for (int k = 0; k < turns[n - 1]; ++k) p.click("_bonus3.mc_map_piece_" + std::to_string(n), 300);
    p.wait(2000 + 1500 + 1200);
    p.click("_bonus3.popup2.btn_continue", 3000);
}

// Back on the map: a share offer standing there (World 2 and World 3 are offered as they open) is
// skipped once it has fully opened, as a player who does not share would.
void back_on_map(player& p) {
    p.wait(1000);
    if (!p.shown("_popup_fb_share")) return;
    p.wait(1100);
    p.click("_popup_fb_share.btn_skip", 1100);
}

// A world's four rounds with their rewards, then its bonus game won, back on the map.
void play_world(player& p, int w) {
    const std::string page = "page" + std::to_string(w);
    p.click("page_world.btn_world" + std::to_string(w), 1500);
    for (int round = 4 * w - 3; round <= 4 * w; ++round) {
        p.click(page + ".btn_level" + std::to_string(round), 2500);
        play_round(p, round);
        take_reward(p, round);
        back_on_map(p);
    }
    p.click(page + ".btn_bonus_world" + std::to_string(w), 3000);
    if (w == 1) play_jigsaw(p);
    if (w == 2) play_memory(p);
    if (w == 3) play_maze(p);
    back_on_map(p);
    p.must(p.cmd("state")["keys"] == w, "world " + std::to_string(w) + "'s key was not given");
}

// The final bonus opened from its popup and left by its Skip once the game offers it.
void leave_final_bonus(player& p) {
    p.wait(1000);
    p.click("popup_final_bonus.btn_continue", 3000);
    if (p.clickable("page_world.btn_bonus_end")) p.click("page_world.btn_bonus_end", 3000);
    for (int i = 0; i < 20 && !p.clickable("_bonus4.popup.btn_continue"); ++i) p.wait(500);
    p.click("_bonus4.popup.btn_continue", 1500);
    for (int i = 0; i < 600 && !p.clickable("_bonus4.btn_skip"); ++i) {
        if (p.clickable("_bonus4.popup_tryagain.btn_yes")) p.click("_bonus4.popup_tryagain.btn_yes", 1500);
        p.wait(1000);
    }
    p.click("_bonus4.btn_skip", 3000);
    for (int i = 0; i < 20 && p.cmd("state")["screen"] != "levels end"; ++i) p.wait(500);
    p.must(p.cmd("state")["screen"] == "levels end", "the final bonus did not lead to the end");
}

}  // namespace

bool known_start(const std::string& point) {
    return point == "world2" || point == "world3" || point == "final" || point == "end";
}

bool play_to_start(ScriptDriver& driver, const std::string& point, std::string& error) {
    if (!known_start(point)) {
        error = "unknown start \"" + point + "\" (world2, world3, final or end)";
        return false;
    }
    const int worlds = point == "world2" ? 1 : point == "world3" ? 2 : 3;
    player p(driver);
    try {
        start_new_game(p);
        for (int w = 1; w <= worlds; ++w) play_world(p, w);
        if (point == "end") leave_final_bonus(p);
    } catch (const stuck& e) {
        error = std::string("the start ") + point + " did not get through: " + e.what();
        return false;
    }
    return true;
}

}  // namespace automation
