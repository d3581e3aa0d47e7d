#pragma once
// The world map under test: the headless game brought to the map through its first visit, a
// recorder of what the map tells the bus, and progress set in the root's state.
#include <functional>
#include <string>
#include <vector>

#include "game/events/bus_listener.h"
#include "game/events/screen_facebook_event.h"
#include "game/graph/bonus_select.h"
#include "game/graph/level_select.h"
#include "game/graph/map_final_bonus_popup.h"
#include "game/graph/map_page.h"
#include "game/graph/world_select.h"
#include "game/ui/notification_strip.h"
#include "game/ui/top_gui.h"
#include "shell_test_support.h"

namespace shelltest {

struct heard {
    std::string type;
    nlohmann::json parameter;
    double keys_then;  // the root's keys when it was heard
};

class MapTest : public ShellTest {
protected:
    game::bus_listener listener;
    std::vector<heard> log;

    // Records every event of these types from now on.
    void record(std::initializer_list<const char*> types) {
        for (const char* t : types)
            game::GlobalDispatcher::getInstance().subscribe(t, listener, "map_test", [this](const game::Event& e) {
                log.push_back({e.type, e.parameter, root->keys});
            });
    }
    std::vector<std::string> messages(const std::string& type) const {
        std::vector<std::string> out;
        for (auto& h : log)
            if (h.type == type && h.parameter.contains("mess")) out.push_back(h.parameter["mess"]);
        return out;
    }
    size_t count(const std::string& type) const {
        size_t n = 0;
        for (auto& h : log) n += h.type == type;
        return n;
    }

    // The HUD comes from its own part; the map writes into it, so the tests make sure there is one.
    void ensure_hud() {
        if (root->child("_gui_top")) return;
        auto h = engine::make<game::top_gui>();
        root->add_child(h);
        h->init();
    }

    // Title, New game, Skip, Continue, OK: the first unlocking pass has run and its slide ended.
    void reach_map() {
        reach_mood_popup();
        ensure_hud();
        click("popup_mood.btn_ok");
        run_ms(1600);
        run_ms(1100);
    }

    // What a bonus game does on closing: the map's entry steps again, without changing screens.
    void revisit() {
        root->check_levels();
        run_ms(50);
    }
    void settle() { run_ms(1100); }

    void complete_round(unsigned r) {
        send(game::ScreenEvent::SET_LEVEL_STATUS, {{"_round", r}, {"statuss", "completed"}});
    }
    void complete_rounds(unsigned first, unsigned last) {
        for (unsigned r = first; r <= last; ++r) complete_round(r);
    }
    // The bonus games mark their record and their flag; the final bonus only its flag.
    void complete_bonus(unsigned world) {
        if (world <= 3)
            send(game::ScreenEvent::SET_BONUS_STATUS,
                 {{"_levelo", "world" + std::to_string(world) + "_bonus"}, {"statuss", "completed"}});
        root->_bonuses_completed[world] = true;
    }

    // Every button's status, page by page: overview worlds 1-3 and the final gate, then each
    // world's four levels and its bonus. U unlocked, L locked, C completed.
    std::string map_code() const {
        auto letter = [](const game::map_button& b) {
            const std::string& s = b.status();
            return s == "unlocked" ? 'U' : s == "locked" ? 'L' : s == "completed" ? 'C' : '?';
        };
        std::string code;
        for (unsigned w = 1; w <= 3; ++w) code += letter(*root->world_button(w));
        code += '-';
        code += letter(*root->bonus_button(4));
        for (unsigned w = 1; w <= 3; ++w) {
            code += '|';
            for (unsigned r = w * 4 - 3; r <= w * 4; ++r) code += letter(*root->level_button(r));
            code += '-';
            code += letter(*root->bonus_button(w));
        }
        return code;
    }

    // The pages now on the stage, by name ("" when none is; "a+b" when they overlap).
    std::string page_on_stage() const {
        std::string on;
        for (auto* p : {root->page_world.get(), root->page1.get(), root->page2.get(), root->page3.get()})
            if (p->x > -874 && p->x < 874 && p->shown_in_tree()) on += (on.empty() ? "" : "+") + p->name;
        return on;
    }

    // A click handed straight to a button, as the stage would after a hit on it.
    static void click_node(engine::Node& n) {
        engine::PointerEvent e;
        e.type = engine::PointerType::Click;
        e.target = &n;
        for (engine::Node* at = &n; at && !e.stopped; at = at->parent()) at->dispatch(e);
    }
};

// The same on the headless SDL platform, for the tests that look at drawn pixels.
class MapPixelTest : public MapTest {
protected:
    platform::Backend backend() const override { return platform::Backend::Sdl; }
};

}  // namespace shelltest
