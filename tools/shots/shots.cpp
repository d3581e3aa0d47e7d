// Screenshots of the game, headless: runs the real flow to the map, then sets progress in the
// root's state scenario by scenario and saves each as a PNG; then plays into each of the twelve
// rounds, clicking items through the stage as a player would.
//   velmora_shots [--out DIR] [--only NAME]
// Scenarios build on the ones before them, so a single one (--only) still runs its forerunners.
// A round whose scene is not baked is reported and skipped, and what goes wrong in a round is said;
// either way the others are still made and the exit status is 1 at the end.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "automation/node_probe.h"
#include "engine/runtime.h"
#include "game/events/screen_event.h"
#include "game/game.h"
#include "game/graph/level_select.h"
#include "game/graph/world_select.h"
#include "game/scenes/hidden_object_scene.h"
#include "game/scenes/hidden_object_scene_popup.h"
#include "game/scenes/scene_manifest.h"
#include "game/scenes/scene_module.h"
#include "game/shell/game_root.h"
#include "game/shell/map_final_bonus_popup.h"
#include "game/shell/walkthrough_popup.h"
#include "platform/platform_factory.h"

namespace {

using game::ScreenEvent;

struct session {
    engine::Runtime& rt;
    game::game_root& root;
    std::string skipped;  // set by a scenario that cannot be shown, with the reason
    int troubles = 0;     // things a scenario found wrong and said on standard error
    // The round shown last, with what its earlier play had earned: entering a round takes that
    // back, and the next round's scenario gives it again, as if the player had finished it so.
    struct earned {
        unsigned round = 0;
        double stars = 0, money = 0;
        std::string timee;
    } replayed;

    void wait(double ms) {
        const int frames = int(ms * engine::Clock::FPS / 1000.0 + 0.5);
        for (int i = 0; i < frames; ++i) rt.frame({});
    }
    // A person's click on the middle of a node.
    bool click(const std::string& path) {
        engine::Node* n = root.find(path);
        if (!n) {
            std::fprintf(stderr, "shots: no %s\n", path.c_str());
            return false;
        }
        engine::Rect b = n->stage_bounds();
        engine::Vec2 p{b.x + b.w / 2, b.y + b.h / 2};
        rt.stage.pointer_move(p);
        rt.stage.pointer_down(p);
        rt.stage.pointer_up(p);
        rt.frame({});
        return true;
    }
    void send(const char* type, nlohmann::json payload) {
        game::GlobalDispatcher::getInstance().send(ScreenEvent(type, std::move(payload)));
    }
    // What the level score popup records at the end of a round.
    void win_round(unsigned round, int stars) {
        root.level_to_play = round;
        send(ScreenEvent::SET_LEVEL_STATUS, {{"_round", round}, {"statuss", "completed"}});
        send(ScreenEvent::SET_STARS_AND_SCORE, {{"stars", stars}, {"money", stars * 150}, {"timee", "01:30"}});
    }
    // What a world bonus game records when it closes; the final bonus marks only its flag.
    void win_bonus(unsigned world) {
        if (world <= 3)
            send(ScreenEvent::SET_BONUS_STATUS,
                 {{"_levelo", "world" + std::to_string(world) + "_bonus"}, {"statuss", "completed"}});
        root.keys = std::min(3.0, root.keys + 1);
        root._bonuses_completed[world] = true;
    }
    // Back on the map, as after a round or a bonus game.
    void revisit(double settle_ms = 1200) {
        root.check_levels();
        wait(settle_ms);
    }

    // --- the rounds ---

    // Where a click now reaches a node: an opaque pixel near its middle, as the pointer finds it.
    std::optional<engine::Vec2> reach(engine::Node* n) {
        if (!n) return std::nullopt;
        return automation::click_point(rt.stage, *n);
    }
    void point_at(engine::Vec2 p) {
        rt.stage.pointer_move(p);
        rt.frame({});
    }
    void press_at(engine::Vec2 p) {
        rt.stage.pointer_move(p);
        rt.stage.pointer_down(p);
        rt.stage.pointer_up(p);
        rt.frame({});
    }
    // A click on a node where the pointer reaches it; false, with a line, when it cannot.
    bool press(const std::string& path) {
        auto p = reach(root.find(path));
        if (!p) {
            std::fprintf(stderr, "shots: %s cannot be clicked now\n", path.c_str());
            ++troubles;
            return false;
        }
        press_at(*p);
        return true;
    }
    // The map's wins above record each round's money without the score popup that pays it;
    // pay it here, so that a replay takes back money that was earned.
    void pay_recorded_earnings() {
        double total = 0;
        for (const auto& r : root._rounds_levels) total += r.money;
        send(ScreenEvent::CHANGE_MONEY, {{"money", total}, {"mod", "earn"}});
        wait(100);
    }
    void play_round(unsigned round);
};

constexpr float STAGE_W = game::scene_layout::STAGE_W, PLAY_H = game::scene_layout::PLAY_H;

// The items a round's shot finds before it is taken: in the pair modes a whole pair and one more,
// so that both a finished entry and a part-way one show.
std::vector<unsigned> items_to_find(const std::string& module) {
    if (module == "sameitems" || module == "splititems") return {0, 5, 1};
    return {0, 1, 2};
}

const std::array<bool, game::hidden_object_scene::ITEMS>* found_of(const game::hidden_object_scene& s,
                                                                  const std::string& module) {
    if (module == "normal") return &s.normal_items_found;
    if (module == "night") return &s.night_items_found;
    if (module == "silhouette") return &s.silhouette_items_found;
    if (module == "sameitems") return &s.sameitems_items_found;
    if (module == "splititems") return &s.splititems_items_found;
    return nullptr;
}

// Into a round the way the map does, past its intro popup (and round 1's walkthrough of the
// hints), then a few items found; night rounds end with the torch on an item still to find.
void session::play_round(unsigned round) {
    const std::string label = game::level_scene_label(round);
    auto manifest = game::scene_manifest::load(rt.assets.folder());
    const game::scene_entry* entry = manifest->scene(label);
    if (!entry || !entry->rounds.count(round)) {
        skipped = "scene " + label + (entry ? " has no round " + std::to_string(round) : " is not in the baked scenes.json") +
                  (manifest->error().empty() ? "" : " (" + manifest->error() + ")");
        return;
    }
    const std::string module = root.get_module_per_round(round, label);
    for (auto& p : manifest->problems(label, {{round, module}}, rt.assets)) {
        std::fprintf(stderr, "shots: round %u: %s\n", round, p.c_str());
        ++troubles;
    }

    if (replayed.round) {
        root.level_to_play = replayed.round;
        send(ScreenEvent::SET_STARS_AND_SCORE, {{"stars", replayed.stars}, {"money", replayed.money}, {"timee", replayed.timee}});
        send(ScreenEvent::CHANGE_MONEY, {{"money", replayed.money}, {"mod", "earn"}});
        replayed = {};
    }
    for (const auto& r : root._rounds_levels)
        if (r._round == double(round)) replayed = {round, r.stars, r.money, r.timee};

    if (game::level_select* button = root.level_button(round)) {
        button->open_level();
    } else {
        std::fprintf(stderr, "shots: round %u has no level button; entering the screen \"%s\"\n", round, label.c_str());
        root.level_to_play = round;
        send(ScreenEvent::RESET_LEVEL_GOODS, {{"_round", round}});
        root.goto_and_stop(label);
    }
    wait(2200);  // the fade, the module set 10 ms in, the popup's elastic growth
    auto* scene = dynamic_cast<game::hidden_object_scene*>(root.find(label));
    if (root.screen() != label || !scene) {
        skipped = "round " + std::to_string(round) + " did not reach " + label + " (screen " + root.screen() + ")";
        return;
    }
    for (auto* popup : {scene->popup1.get(), scene->popup2.get()})
        if (popup->scale_x > 0.5f) {
            press(label + "." + popup->name + ".btn_continue");
            wait(1200);
        }
    // The walkthrough's four bubbles, each one's OK brings the next.
    for (int step = 0; step < 4 && root.is_in_walkthrough; ++step) {
        bool pressed = false;
        for (const char* name : {"popup_hint_normal", "popup_hint_flashlight", "popup_hint_selected", "popup_buy_hint"}) {
            auto* p = dynamic_cast<game::walkthrough_popup*>(root.child(name));
            if (p && p->x != game::walkthrough_popup::PARKED_X && p->btn_ok) {
                pressed = press(std::string(name) + ".btn_ok");
                break;
            }
        }
        if (!pressed) break;
        wait(1200);
    }
    if (root.is_in_walkthrough) {
        std::fprintf(stderr, "shots: round %u: the walkthrough did not end\n", round);
        ++troubles;
    }
    if (!scene->round_running()) {
        std::fprintf(stderr, "shots: round %u: the round did not start\n", round);
        ++troubles;
    }

    game::scene_module* clip = scene->module_clip(module);
    const auto* found = found_of(*scene, module);
    if (!clip || !found) {
        skipped = "round " + std::to_string(round) + ": no clip for the mode \"" + module + "\"";
        return;
    }
    for (unsigned k : items_to_find(module)) {
        auto p = reach(clip->item(k));
        if (!p) {
            std::fprintf(stderr, "shots: round %u: item_%u cannot be reached by the pointer\n", round, k);
            ++troubles;
            continue;
        }
        point_at(*p);
        wait(300);
        press_at(*p);
        if (!(*found)[k]) {
            std::fprintf(stderr, "shots: round %u: a click on item_%u did not find it\n", round, k);
            ++troubles;
        }
        wait(900);
    }
    wait(2600);  // found items fade out, the next entries fade in
    if (module == "night") {
        // The light on the item nearest the middle that the inventory asks for, the torch a little
        // aside so that it does not cover the item.
        std::optional<engine::Vec2> aim;
        const engine::Vec2 middle{STAGE_W / 2, PLAY_H / 2};
        for (unsigned k = 0; k < game::hidden_object_scene::ITEMS; ++k) {
            if ((*found)[k] || !scene->night_items_shown[k]) continue;
            auto p = reach(clip->item(k));
            if (p && (!aim || std::hypot(p->x - middle.x, p->y - middle.y) < std::hypot(aim->x - middle.x, aim->y - middle.y)))
                aim = p;
        }
        if (aim) point_at({std::min(aim->x + 40, STAGE_W - 10), std::min(aim->y + 34, PLAY_H - 10)});
        wait(300);
    }
}

struct scenario {
    const char* name;  // the PNG's name
    std::function<void(session&)> run;
};

const char* const ROUND_NAMES[12] = {"round_01", "round_02", "round_03", "round_04", "round_05", "round_06",
                                     "round_07", "round_08", "round_09", "round_10", "round_11", "round_12"};

std::vector<scenario> with_rounds(std::vector<scenario> map_scenarios) {
    for (unsigned r = 1; r <= 12; ++r)
        map_scenarios.push_back({ROUND_NAMES[r - 1], [r](session& s) {
                                     if (r == 1) s.pay_recorded_earnings();
                                     s.play_round(r);
                                 }});
    return map_scenarios;
}

// Each starts where the one before it left off; the rounds come after the map's own.
const std::vector<scenario> SCENARIOS = with_rounds({
    {"overview_first_visit", [](session&) {}},
    {"world1_first_visit", [](session& s) {
         s.click("page_world.btn_world1");
         s.wait(1200);
     }},
    {"world1_progress", [](session& s) {
         s.win_round(1, 5);
         s.win_round(3, 3);
         s.revisit();
     }},
    {"world1_bonus_unlocked", [](session& s) {
         s.win_round(2, 4);
         s.win_round(4, 2);
         s.revisit(1300);
     }},
    {"overview_world2_unlocked", [](session& s) {
         s.win_bonus(1);
         s.revisit(900);
     }},
    {"world2_unlocked", [](session& s) {
         s.wait(5000);  // the notice has gone
         s.click("page_world.btn_world2");
         s.wait(1200);
     }},
    {"world1_completed", [](session& s) {
         s.click("btn_back");
         s.wait(1200);
         s.click("page_world.btn_world1");
         s.wait(1200);
     }},
    {"world3_all_completed", [](session& s) {
         const int stars[8] = {5, 4, 5, 3, 5, 5, 4, 1};
         for (unsigned r = 5; r <= 12; ++r) s.win_round(r, stars[r - 5]);
         s.win_bonus(2);
         s.revisit();
         s.win_bonus(3);
         s.revisit();
         s.click("popup_final_bonus.btn_continue");
         s.wait(1200);
         s.click("page_world.btn_world3");
         s.wait(1200);
     }},
    {"final_bonus_popup", [](session& s) {
         s.click("btn_back");
         s.wait(1200);
         s.revisit(1300);
     }},
    {"overview_all_bonuses", [](session& s) {
         s.click("popup_final_bonus.btn_continue");
         s.wait(1200);
     }},
});

bool save(session& s, const std::string& path) {
    s.rt.render();
    engine::Image img = s.rt.read_frame();
    std::string err;
    if (!s.rt.platform()->save_png(path, img, err)) {
        std::fprintf(stderr, "shots: %s: %s\n", path.c_str(), err.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "docs/screenshots";
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
        else if (!std::strcmp(argv[i], "--only")) only = argv[i + 1];
    }
    std::string err;
    platform::PlatformOptions opts;
    opts.headless = true;
    auto pf = platform::make_platform(opts, err);
    if (!pf) {
        std::fprintf(stderr, "shots: %s\n", err.c_str());
        return 1;
    }
    engine::Runtime rt(pf.get());
    rt.random.reseed(1);
    if (!rt.assets.open(pf->base_path() + "../assets", pf.get(), err) &&
        !rt.assets.open(pf->base_path() + "assets", pf.get(), err)) {
        std::fprintf(stderr, "shots: %s\n", err.c_str());
        return 1;
    }
    std::filesystem::create_directories(out);

    auto root = game::create_game({});
    session s{rt, *root, {}, 0, {}};
    // The real first visit: title, New game, the name skipped, the intro and mood popups.
    s.wait(3000);
    bool ok = s.click("btn_new_game");
    s.wait(2500);
    ok = ok && s.click("popup_name.btn_skip");
    s.wait(1200);
    ok = ok && s.click("popup_intro.btn_continue");
    s.wait(1200);
    ok = ok && s.click("popup_mood.btn_ok");
    s.wait(2800);
    if (!ok || root->screen() != "level select") {
        std::fprintf(stderr, "shots: the first visit did not reach the map (screen %s)\n", root->screen().c_str());
        return 1;
    }
    int failed = 0;
    std::vector<std::string> skipped;
    for (auto& sc : SCENARIOS) {
        s.skipped.clear();
        sc.run(s);
        const bool wanted = only.empty() || only == sc.name;
        if (!s.skipped.empty()) {
            std::fprintf(stderr, "shots: %s skipped: %s\n", sc.name, s.skipped.c_str());
            if (wanted) skipped.push_back(sc.name);
        } else if (wanted) {
            failed += !save(s, out + "/" + sc.name + ".png");
        }
        if (only == sc.name) break;
    }
    for (auto& name : skipped) std::fprintf(stderr, "shots: not written: %s.png\n", name.c_str());
    if (s.troubles) std::fprintf(stderr, "shots: %d problems, said above\n", s.troubles);
    rt.shutdown();
    return failed || !skipped.empty() || s.troubles ? 1 : 0;
}
