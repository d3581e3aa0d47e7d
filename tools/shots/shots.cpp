// Screenshots of the game, headless: runs the real flow to the map, then sets progress in the
// root's state scenario by scenario and saves each as a PNG; then plays into each of the twelve
// rounds, clicking items through the stage as a player would; last, rounds played to their end
// and the games between rounds they open, played by their own buttons.
//   velmora_shots [--out DIR] [--only NAME] [--help]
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
#include "game/bonus/game_match3.h"
#include "game/bonus/memory_game.h"
#include "game/chain/chain_bonus.h"
#include "game/events/screen_event.h"
#include "game/graph/level_select.h"
#include "game/graph/map_final_bonus_popup.h"
#include "game/graph/world_select.h"
#include "game/rewards/slot_wheel.h"
#include "game/rewards/surprise_cups.h"
#include "game/root/game.h"
#include "game/root/game_root.h"
#include "game/scenes/hidden_object_scene.h"
#include "game/scenes/hidden_object_scene_popup.h"
#include "game/scenes/level_score_popup.h"
#include "game/scenes/scene_manifest.h"
#include "game/scenes/scene_module.h"
#include "game/ui/top_gui.h"
#include "game/ui/walkthrough_popup.h"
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
    void send(const char* type, nlohmann::json payload = nullptr) {
        game::GlobalDispatcher::getInstance().send(ScreenEvent(type, std::move(payload)));
    }
    // What the level score popup records and pays at the end of a round: the stars on the top HUD,
    // the prize for them as money earned, and a time that gives that many stars.
    void win_round(unsigned round, int stars) {
        static const char* const TIME_FOR_STARS[6] = {"", "02:14", "01:52", "01:36", "01:12", "00:54"};
        const double prize = game::level_score_popup::money_for_stars(stars);
        root.level_to_play = round;
        if (auto* hud = root.child_as<game::top_gui>("_gui_top")) hud->earn_stars(stars);
        send(ScreenEvent::CHANGE_MONEY, {{"money", prize}, {"mod", "earn"}});
        send(ScreenEvent::SET_LEVEL_STATUS, {{"_round", round}, {"statuss", "completed"}});
        send(ScreenEvent::SET_STARS_AND_SCORE,
             {{"stars", stars}, {"money", prize}, {"timee", TIME_FOR_STARS[std::clamp(stars, 1, 5)]}});
    }
    // What a world bonus game records when it closes; the final bonus marks only its flag.
    void win_bonus(unsigned world) {
        if (world <= 3)
            send(ScreenEvent::SET_BONUS_STATUS,
                 {{"_levelo", "world" + std::to_string(world) + "_bonus"}, {"statuss", "completed"}});
        root.keys = std::min(3.0, root.keys + 1);
        send(ScreenEvent::UPDATE_KEYS, {{"keys", root.keys}});  // the key won, on the top HUD
        root._bonuses_completed[world] = true;
    }
    // Back on the map, as after a round or a bonus game.
    void revisit(double settle_ms = 1200) {
        root.check_levels();
        wait(settle_ms);
        skip_share_offer();
    }
    // A share offer stands over the stage until it is answered; the pictures go on without it.
    void skip_share_offer() {
        engine::Node* offer = root.find("_popup_fb_share");
        if (!offer || offer->x > 1000) return;
        wait(1100);  // fully open
        if (auto p = reach(root.find("_popup_fb_share.btn_skip"))) press_at(*p);
        wait(1100);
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
    void play_round(unsigned round, bool find_some = true);
    bool finish_round();
    bool wait_until(const std::function<bool()>& done, double limit_ms);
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
// hints), then a few items found (unless `find_some` is false: the round as a player first sees
// it); night rounds end with the torch on an item still to find.
void session::play_round(unsigned round, bool find_some) {
    const std::string label = game::level_scene_label(round);
    auto manifest = game::scene_manifest::load(rt.assets.folder());
    const game::scene_entry* entry = manifest->scene(label);
    if (!entry || !entry->rounds.count(round)) {
        skipped = "scene " + label +
                  (entry ? " has no round " + std::to_string(round) : " is not in the baked scenes.json") +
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
        send(ScreenEvent::SET_STARS_AND_SCORE,
             {{"stars", replayed.stars}, {"money", replayed.money}, {"timee", replayed.timee}});
        send(ScreenEvent::CHANGE_MONEY, {{"money", replayed.money}, {"mod", "earn"}});
        send(ScreenEvent::RESTART_LEVEL_TIMER);  // so that each round's clock starts from 00:00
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
        for (const char* name :
             {"popup_hint_normal", "popup_hint_flashlight", "popup_hint_selected", "popup_buy_hint"}) {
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
    for (unsigned k : find_some ? items_to_find(module) : std::vector<unsigned>{}) {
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
    if (find_some) wait(2600);  // found items fade out, the next entries fade in
    if (module == "night") {
        // The light on the item nearest the middle that the inventory asks for, the torch a little
        // aside so that it does not cover the item.
        std::optional<engine::Vec2> aim;
        const engine::Vec2 middle{STAGE_W / 2, PLAY_H / 2};
        for (unsigned k = 0; k < game::hidden_object_scene::ITEMS; ++k) {
            if ((*found)[k] || !scene->night_items_shown[k]) continue;
            auto p = reach(clip->item(k));
            if (p && (!aim ||
                      std::hypot(p->x - middle.x, p->y - middle.y) < std::hypot(aim->x - middle.x, aim->y - middle.y)))
                aim = p;
        }
        if (aim) point_at({std::min(aim->x + 40, STAGE_W - 10), std::min(aim->y + 34, PLAY_H - 10)});
        wait(300);
    }
}

bool session::wait_until(const std::function<bool()>& done, double limit_ms) {
    for (double t = 0; t < limit_ms && !done(); t += 100) wait(100);
    return done();
}

// The round on screen played to its end: every item it offers clicked, as they come, until the
// level score popup has counted and shows Continue. The popup records and pays the round itself,
// so what an earlier play earned is not given back by the next round's scenario.
bool session::finish_round() {
    const std::string label = root.screen();
    auto* scene = dynamic_cast<game::hidden_object_scene*>(root.find(label));
    const std::string module = scene ? scene->current_module : "";
    game::scene_module* clip = scene ? scene->module_clip(module) : nullptr;
    const auto* found = scene ? found_of(*scene, module) : nullptr;
    auto* score = dynamic_cast<game::level_score_popup*>(root.child("_level_score"));
    if (!clip || !found || !score) {
        skipped = "no round to finish on the screen \"" + label + "\"";
        return false;
    }
    auto score_shown = [score] { return score->y != game::level_score_popup::PARKED_Y; };
    for (int pass = 0; pass < 12 && !score_shown(); ++pass) {
        for (unsigned k = 0; k < game::hidden_object_scene::ITEMS && !score_shown(); ++k) {
            engine::Bitmap* item = clip->item(k);
            if ((*found)[k] || !item || item->parent() != clip) continue;
            if (module == "night") {
                // In the dark only what the torch lights takes a click: light the item first.
                const engine::Rect b = item->stage_bounds();
                point_at({b.x + b.w / 2, b.y + b.h / 2});
                wait(200);
            }
            if (auto p = reach(item)) {
                press_at(*p);
                wait(700);
            }
        }
        wait(1500);  // the last finds fade out, the next items come in
    }
    if (!score_shown()) {
        skipped = "the round on " + label + " did not end";
        return false;
    }
    replayed = {};
    if (!wait_until([score] { return score->btn_continue->button_mode && score->btn_continue->alpha >= 1; }, 8000)) {
        skipped = "the level score popup shows no Continue";
        return false;
    }
    return true;
}

struct scenario {
    const char* name;  // the PNG's name
    std::function<void(session&)> run;
};

const char* const ROUND_NAMES[12] = {"round_01", "round_02", "round_03", "round_04", "round_05", "round_06",
                                     "round_07", "round_08", "round_09", "round_10", "round_11", "round_12"};

// Rounds before any find, to judge how well their items hide; taken after the other rounds, from
// inside round 12, as those are taken one from inside the last.
std::vector<scenario> with_round_starts(std::vector<scenario> list) {
    // Each from another scene than the one before, so that its intro popup comes as it does from the map.
    static const char* const names[] = {"round_01_start", "round_02_start", "round_07_start", "round_06_start",
                                        "round_10_start", "round_03_start", "round_04_start", "round_08_start",
                                        "round_05_start", "round_09_start", "round_11_start", "round_12_start"};
    static const unsigned rounds[] = {1, 2, 7, 6, 10, 3, 4, 8, 5, 9, 11, 12};
    for (size_t i = 0; i < std::size(rounds); ++i)
        list.push_back({names[i], [r = rounds[i]](session& s) { s.play_round(r, false); }});
    return list;
}

std::vector<scenario> with_rounds(std::vector<scenario> map_scenarios) {
    for (unsigned r = 1; r <= 12; ++r)
        map_scenarios.push_back({ROUND_NAMES[r - 1], [r](session& s) { s.play_round(r); }});
    return map_scenarios;
}

// A game opened over the finished round, and grown or faded in.
bool is_open(const engine::Node* n) { return n && n->y > -1000 && n->scale_x >= 1 && n->alpha >= 1; }

// A press the scenario cannot do without: when it fails, the picture is not written.
bool press_or_skip(session& s, const std::string& path) {
    if (s.press(path)) return true;
    s.skipped = path + " could not be pressed";
    return false;
}

// The score popup's Continue, and the game it opens after that round.
bool continue_to(session& s, const char* game_name, double settle_ms) {
    if (!press_or_skip(s, "_level_score.btn_continue")) return false;
    engine::Node* game = s.root.child(game_name);
    if (!s.wait_until([game] { return is_open(game); }, 3000)) {
        s.skipped = std::string(game_name) + " did not open after the score popup";
        return false;
    }
    s.wait(settle_ms);
    return true;
}

// Then the games between rounds: the last round is played to its end (its own cups game is
// skipped), round 1 again for the cups game with a bet, and round 2 again for the slot wheel.
std::vector<scenario> with_rewards(std::vector<scenario> scenarios) {
    auto cups = [](session& s) { return dynamic_cast<game::surprise_cups*>(s.root.child("_surprise")); };
    scenarios.push_back({"cups_bet_panel", [](session& s) {
                             if (!s.finish_round() || !continue_to(s, "_surprise", 500) ||
                                 !press_or_skip(s, "_surprise.mc_question.btn_skip"))
                                 return;
                             if (!s.wait_until([&s] { return s.root.screen() == "level select"; }, 4000)) {
                                 s.skipped = "Skip on the bet panel did not lead back to the map";
                                 return;
                             }
                             s.wait(1500);
                             s.play_round(1);
                             if (s.skipped.empty() && s.finish_round()) continue_to(s, "_surprise", 300);
                         }});
    scenarios.push_back({"cups_shuffle", [](session& s) {
                             if (press_or_skip(s, "_surprise.mc_question.btn_play")) s.wait(3000);
                         }});
    scenarios.push_back({"cups_result", [cups](session& s) {
                             game::surprise_cups* game = cups(s);
                             if (!game || !s.wait_until([game] { return !game->vBusy; }, 15000)) {
                                 s.skipped = "the cups were not offered to pick";
                                 return;
                             }
                             if (press_or_skip(s, "_surprise.cup2")) s.wait(3000);
                         }});
    scenarios.push_back({"wheel_before_spin", [](session& s) {
                             if (!press_or_skip(s, "_surprise.btn_continue")) return;
                             if (!s.wait_until([&s] { return s.root.screen() == "level select"; }, 4000)) {
                                 s.skipped = "the cups game did not lead back to the map";
                                 return;
                             }
                             s.wait(1500);
                             s.play_round(2);
                             if (!s.skipped.empty() || !s.finish_round() || !continue_to(s, "_wheel", 0)) return;
                             auto* wheel = dynamic_cast<game::slot_wheel*>(s.root.child("_wheel"));
                             s.wait_until([wheel] { return wheel->popup->scale_x >= 1; }, 3000);
                             s.wait(800);
                             if (press_or_skip(s, "_wheel.popup.btn_continue")) s.wait(1200);
                         }});
    scenarios.push_back({"wheel_spinning", [](session& s) {
                             if (press_or_skip(s, "_wheel.spin_btn")) s.wait(1500);
                         }});
    scenarios.push_back({"wheel_after_spin", [](session& s) {
                             // The reel runs eight seconds, then the prize's popup grows in.
                             s.wait(8000);
                         }});
    return scenarios;
}

// The final bonus, last of all (it leaves for the final score): opened as the map's button
// opens it, played through the stage. The idol is handed stones of a chosen colour so the
// pictures show a clear and a win without a long game of chance.
game::chain::chain_bonus* chain_of(session& s) {
    return dynamic_cast<game::chain::chain_bonus*>(s.root.child("_bonus4"));
}

void chain_give(game::chain::chain_bonus& g, const std::string& strip) {
    auto* f = g.model->shooter.get();
    if (!f || !f->currentBall) return;
    auto b = g.model->make_ball(strip.c_str());
    b->x = f->currentBall->x;
    b->y = f->currentBall->y;
    b->shown = true;
    f->currentBall = b;
}

// Aims at a stage point and fires once the idol is ready.
void chain_shoot_at(session& s, game::chain::chain_bonus& g, engine::Vec2 at) {
    s.wait_until([&g] { return g.model->shooter && g.model->shooter->canShoot; }, 2000);
    s.press_at(at);
}

std::vector<scenario> with_chain(std::vector<scenario> scenarios) {
    scenarios.push_back({"chain_midgame", [](session& s) {
                             s.send(ScreenEvent::UPDATE_KEYS, {{"keys", 0}});
                             s.send(ScreenEvent::SHOW_BONUS4);
                             auto* g = chain_of(s);
                             if (!g) {
                                 s.skipped = "no _bonus4";
                                 return;
                             }
                             s.wait(1500);
                             if (!press_or_skip(s, "_bonus4.popup.btn_continue")) return;
                             s.wait(4000);
                             for (float x : {250.f, 520.f, 330.f}) {
                                 chain_shoot_at(s, *g, {x, 470});
                                 s.wait(500);
                             }
                             s.point_at({600, 420});
                             s.wait(300);
                         }});
    scenarios.push_back({"chain_clear", [](session& s) {
                             auto* g = chain_of(s);
                             // The stone nearest the idol (nothing stands between), met by its own colour.
                             std::shared_ptr<game::chain::ball> target;
                             const auto at = game::chain::chain_shooter::FrogPosition;
                             auto dist = [at](const game::chain::ball& b) {
                                 return std::hypot(b.x - at.x, b.y - at.y);
                             };
                             for (auto& b : g->model->ballArray)
                                 if (!target || dist(*b) < dist(*target)) target = b;
                             if (!target) {
                                 s.skipped = "no stone on the path";
                                 return;
                             }
                             // The first shot may already close a run with a neighbour of the colour.
                             for (int i = 0; i < 2 && g->bursts() == 0; ++i) {
                                 s.wait_until([g] { return g->model->shooter && g->model->shooter->canShoot; }, 2000);
                                 chain_give(*g, target->srcData);
                                 chain_shoot_at(s, *g, {float(target->x), float(target->y)});
                                 for (int f = 0; f < 60 && g->bursts() == 0; ++f) s.rt.frame({});
                             }
                             if (g->bursts() == 0) s.skipped = "no stones broke";
                             s.wait(70);
                         }});
    scenarios.push_back({"chain_tryagain", [](session& s) {
                             auto* g = chain_of(s);
                             if (!s.wait_until([g] { return is_open(g->popup_tryagain.get()); }, 150000))
                                 s.skipped = "the chain never reached the pit";
                             s.wait(300);
                         }});
    scenarios.push_back({"chain_success", [](session& s) {
                             auto* g = chain_of(s);
                             if (!press_or_skip(s, "_bonus4.popup_tryagain.btn_yes")) return;
                             s.wait(3500);
                             // Only the leading stone is left to break.
                             auto& chain = g->model->ballArray;
                             if (chain.empty()) {
                                 s.skipped = "no chain rolled in";
                                 return;
                             }
                             chain.erase(chain.begin(), chain.end() - 1);
                             auto last = chain.back();
                             for (int i = 0; i < 2; ++i) {
                                 chain_give(*g, last->srcData);
                                 chain_shoot_at(s, *g, {float(last->x), float(last->y)});
                                 s.wait(500);
                             }
                             if (!s.wait_until([g] { return is_open(g->popup2.get()); }, 4000))
                                 s.skipped = "the success popup did not open";
                             s.wait(200);
                         }});
    return scenarios;
}

// The end of the run: from the won final bonus to the final score, the share offer, the next-game
// popup and the more-games screen, with a run's results worth showing.
std::vector<scenario> with_end(std::vector<scenario> scenarios) {
    scenarios.push_back({"end_share_popup", [](session& s) {
                             s.root.user_name = "Mira";
                             s.root.total_stars = 52;
                             s.root.money = 950;
                             s.root.stop_total_timer();  // so the picture shows these very figures
                             s.root.total_time = 4000;
                             if (!press_or_skip(s, "_bonus4.popup2.btn_continue")) return;
                             if (!s.wait_until([&s] { return s.root.screen() == "levels end"; }, 4000)) {
                                 s.skipped = "the final score did not come";
                                 return;
                             }
                             // The earlier pictures left the world games standing open, and the chain game
                             // shows again what stood beneath it as it leaves; a run has closed them.
                             for (const char* g : {"_bonus1_match3", "_bonus2", "_bonus3", "_wheel", "_surprise"})
                                 if (auto* n = s.root.child(g)) n->visible = false;
                             s.wait(5800);  // the share offer fully open over the final score
                             if (!is_open(s.root.find("_popup_fb_share"))) s.skipped = "no share offer";
                         }});
    scenarios.push_back({"end_final_score", [](session& s) {
                             if (!press_or_skip(s, "_popup_fb_share.btn_skip")) return;
                             s.wait(1200);  // every panel popped, the offer answered
                         }});
    scenarios.push_back({"end_next_game", [](session& s) {
                             if (!press_or_skip(s, "_ppo.btn_continue")) return;
                             s.wait(2600);
                             if (!is_open(s.root.find("_next_game"))) s.skipped = "the next-game popup did not open";
                         }});
    scenarios.push_back({"end_more_games", [](session& s) {
                             if (!press_or_skip(s, "_next_game.btn_no")) return;
                             if (!s.wait_until([&s] { return s.root.screen() == "more games"; }, 4000)) {
                                 s.skipped = "the more-games screen did not come";
                                 return;
                             }
                             s.wait(1200);
                             s.point_at({437, 300});
                             s.wait(600);
                         }});
    return scenarios;
}

// The world-3 maze, opened as its map button would: the intro popup, the map half turned with one
// tile mid-turn, and the end popup once every tile is right.
std::vector<scenario> with_bonus_maze(std::vector<scenario> scenarios) {
    auto turn = [](session& s, int piece, int times, double settle_ms) {
        for (int i = 0; i < times; ++i)
            if (!press_or_skip(s, "_bonus3.mc_map_piece_" + std::to_string(piece))) return false;
        s.wait(settle_ms);
        return true;
    };
    scenarios.push_back({"bonus_maze_start", [](session& s) {
                             s.send(ScreenEvent::SHOW_BONUS3);
                             s.wait(1600);
                         }});
    scenarios.push_back({"bonus_maze_play", [turn](session& s) {
                             if (!press_or_skip(s, "_bonus3.popup.btn_continue")) return;
                             s.wait(1500);
                             for (int piece : {1, 2, 3, 5}) {
                                 const int times = piece == 1 || piece == 5 ? 1 : 2;
                                 if (!turn(s, piece, times, 2100)) return;
                             }
                             turn(s, 6, 2, 600);
                         }});
    scenarios.push_back({"bonus_maze_end", [turn](session& s) {
                             s.wait(1600);
                             if (!turn(s, 4, 2, 100) || !turn(s, 8, 3, 100) || !turn(s, 9, 1, 2100)) return;
                             s.wait(1500 + 1300);
                         }});
    return scenarios;
}

// The world-2 memory game, opened by its event where the scenarios before left off: the intro
// over the dealt board, a game under way (pairs gone, one just found, two tiles up), the end popup.
std::vector<scenario> with_bonus_memory(std::vector<scenario> scenarios) {
    auto memory = [](session& s) { return dynamic_cast<game::memory_game*>(s.root.child("_bonus2")); };
    // Turns the first tile on the board and then its twin (or a tile of another face).
    auto turn_two = [memory](session& s, bool twin) {
        game::memory_game* g = memory(s);
        std::vector<game::colors*> tiles;
        for (auto& c : g->memory_panel->children())
            if (auto* t = dynamic_cast<game::colors*>(c.get())) tiles.push_back(t);
        if (tiles.size() < 2) return false;
        game::colors* second = nullptr;
        for (game::colors* t : tiles)
            if (t != tiles[0] && (t->col == tiles[0]->col) == twin) second = t;
        const std::string at = "_bonus2.memory_panel.";
        return second && s.press(at + tiles[0]->name) && s.press(at + second->name);
    };
    scenarios.push_back({"bonus_memory_start", [memory](session& s) {
                             s.send(ScreenEvent::SHOW_BONUS2);
                             if (!memory(s) || !s.wait_until([&s, memory] { return memory(s)->alpha >= 1; }, 3000))
                                 s.skipped = "the memory game did not open";
                             s.wait(400);  // the popup's spring has settled
                         }});
    scenarios.push_back({"bonus_memory_play", [turn_two](session& s) {
                             if (!press_or_skip(s, "_bonus2.popup.btn_continue")) return;
                             s.wait(1200);
                             for (int pair = 0; pair < 4; ++pair) {
                                 if (!turn_two(s, true)) {
                                     s.skipped = "the memory game's tiles could not be turned";
                                     return;
                                 }
                                 s.wait(pair < 3 ? 1500 : 1050);
                             }
                             if (!turn_two(s, false)) s.skipped = "no two different faces were left";
                             s.wait(150);
                         }});
    scenarios.push_back({"bonus_memory_end", [memory, turn_two](session& s) {
                             s.wait(1200);
                             while (memory(s)->memory_counter < 8) {
                                 if (!turn_two(s, true)) {
                                     s.skipped = "the memory game could not be finished";
                                     return;
                                 }
                                 s.wait(1200);
                             }
                             s.wait(1300);
                         }});
    return scenarios;
}

// Each starts where the one before it left off; the rounds come after the map's own.
// The world-1 jigsaw, opened as its bonus button opens it: the intro popup, the pieces scattered
// with a few already dragged home, and the end popup once all twenty are in.
bool drag_home(session& s, game::Piece& piece) {
    auto from = s.reach(&piece);
    if (!from) return false;
    const engine::Vec2 home = piece.parent()->local_to_stage({piece.obj.x, piece.obj.y});
    const engine::Vec2 now = piece.parent()->local_to_stage({piece.x, piece.y});
    const engine::Vec2 to{from->x + home.x - now.x, from->y + home.y - now.y};
    s.rt.stage.pointer_move(*from);
    s.rt.stage.pointer_down(*from);
    s.wait(50);
    s.rt.stage.pointer_move({(from->x + to.x) / 2, (from->y + to.y) / 2});
    s.wait(50);
    s.rt.stage.pointer_move(to);
    s.rt.stage.pointer_up(to);
    s.rt.frame({});
    return piece.placed();
}

// Loose pieces may lie wholly under others: those wait for a later pass.
bool drag_pieces_home(session& s, game::game_match3& jigsaw, int count) {
    for (bool progress = true; progress && count > 0;) {
        progress = false;
        for (int j = 0; j < jigsaw.verticalPieces && count > 0; ++j)
            for (int i = 0; i < jigsaw.horizontalPieces && count > 0; ++i) {
                game::Piece* p = jigsaw.piece(i, j);
                if (!p || p->placed() || !drag_home(s, *p)) continue;
                progress = true;
                --count;
            }
    }
    if (count > 0 && !jigsaw.ended()) s.skipped = "some pieces could not be dragged home";
    return s.skipped.empty();
}

std::vector<scenario> with_bonus_jigsaw(std::vector<scenario> scenarios) {
    auto jigsaw = [](session& s) { return dynamic_cast<game::game_match3*>(s.root.child("_bonus1_match3")); };
    scenarios.push_back({"bonus_jigsaw_start", [jigsaw](session& s) {
                             if (!jigsaw(s)) {
                                 s.skipped = "the jigsaw is not on the root";
                                 return;
                             }
                             s.root.fade_to_black([&s] { s.send(ScreenEvent::SHOW_BONUS1); });
                             s.wait(2600);
                         }});
    scenarios.push_back({"bonus_jigsaw_play", [jigsaw](session& s) {
                             if (!press_or_skip(s, "_bonus1_match3.popup.btn_continue")) return;
                             s.wait(3550);  // every piece has flown; the hint is still up
                             drag_pieces_home(s, *jigsaw(s), 4);
                             s.rt.stage.pointer_move({437, 300});
                             s.rt.frame({});
                         }});
    scenarios.push_back({"bonus_jigsaw_end", [jigsaw](session& s) {
                             if (!drag_pieces_home(s, *jigsaw(s), 20)) return;
                             s.wait(1600);
                             if (!jigsaw(s)->ended()) s.skipped = "the puzzle did not end";
                         }});
    return scenarios;
}

const std::vector<scenario> SCENARIOS = with_end(with_chain(with_bonus_maze(with_bonus_memory(with_bonus_jigsaw(with_rewards(with_round_starts(with_rounds({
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
}))))))));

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

void usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: velmora_shots [--out DIR] [--only NAME] [--help]\n"
                 "  --out DIR    where the PNGs go (default docs/screenshots)\n"
                 "  --only NAME  write only NAME.png (its forerunners still run, unsaved)\n"
                 "  --help       this text; nothing is written\n"
                 "Runs the game headless through the map, the twelve rounds and the games between rounds.\n"
                 "Pictures:");
    for (const auto& sc : SCENARIOS) std::fprintf(to, " %s", sc.name);
    std::fprintf(to, "\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "docs/screenshots";
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const bool has_value = i + 1 < argc;
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            usage(stdout);
            return 0;
        } else if (!std::strcmp(argv[i], "--out") && has_value) {
            out = argv[++i];
        } else if (!std::strcmp(argv[i], "--only") && has_value) {
            only = argv[++i];
        } else {
            std::fprintf(stderr, "shots: %s: unknown option, or its value is missing\n", argv[i]);
            usage(stderr);
            return 2;
        }
    }
    if (!only.empty() &&
        std::none_of(SCENARIOS.begin(), SCENARIOS.end(), [&](const scenario& sc) { return only == sc.name; })) {
        std::fprintf(stderr, "shots: no picture is named %s\n", only.c_str());
        usage(stderr);
        return 2;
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
