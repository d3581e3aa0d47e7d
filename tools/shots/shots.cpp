// Screenshots of the game, headless: runs the real flow to the map, then sets progress in the
// root's state scenario by scenario and saves each as a PNG.
//   velmora_shots [--out DIR] [--only NAME]
// Scenarios build on the ones before them, so a single one (--only) still runs its forerunners.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "game/events/screen_event.h"
#include "game/game.h"
#include "game/graph/world_select.h"
#include "game/shell/game_root.h"
#include "game/shell/map_final_bonus_popup.h"
#include "platform/platform_factory.h"

namespace {

using game::ScreenEvent;

struct session {
    engine::Runtime& rt;
    game::game_root& root;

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
};

struct scenario {
    const char* name;  // the PNG's name
    std::function<void(session&)> run;
};

// Each starts where the one before it left off.
const std::vector<scenario> SCENARIOS = {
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
};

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
    session s{rt, *root};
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
    for (auto& sc : SCENARIOS) {
        sc.run(s);
        if (only.empty() || only == sc.name) failed += !save(s, out + "/" + sc.name + ".png");
        if (only == sc.name) break;
    }
    rt.shutdown();
    return failed ? 1 : 0;
}
