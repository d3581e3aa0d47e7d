#include "automation/start_at.h"

#include <array>
#include <map>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "automation/play_steps.h"
#include "automation/script_driver.h"
#include "game/shell/rounds_table.h"

namespace automation {

namespace {

using nlohmann::json;

using steps::play_jigsaw;
using steps::play_maze;
using steps::play_memory;
using steps::play_round;
using steps::start_new_game;
using steps::take_reward;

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
