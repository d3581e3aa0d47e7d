#pragma once
// A headless game on its title screen, where the root's state, timers, sounds and hint stock
// [3, 1, 1] exist, with the bottom bar shown and a top HUD to apply money changes. A recorder
// on the bus keeps the events of the types asked for, in order, with the time they came.
#include <string>
#include <vector>

#include "game/scenes/bottom_gui.h"
#include "game/scenes/flashlight_hint_clip.h"
#include "game/scenes/level_score_popup.h"
#include "game/scenes/walkthrough_client.h"
#include "game/ui/top_gui.h"
#include "game/ui/walkthrough_popup.h"
#include "shell_test_support.h"

namespace playtest {

struct recorded {
    std::string type;
    nlohmann::json parameter;
    double ms;
};

struct recorder : game::bus_listener {
    std::vector<recorded> events;
    void listen(const std::vector<std::string>& types) {
        for (const auto& t : types)
            game::GlobalDispatcher::getInstance().subscribe(t, *this, "record", [this](const game::Event& e) {
                events.push_back({e.type, e.parameter, engine::rt().clock.now_ms()});
            });
    }
    std::vector<std::string> types() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.type);
        return out;
    }
    size_t count(const std::string& type) const {
        size_t n = 0;
        for (auto& e : events) n += e.type == type;
        return n;
    }
};

// The scene that runs the walkthrough, as the root sees it.
struct fake_level1 : engine::Node, game::walkthrough_client {
    int after_walkthrough_calls = 0;
    void after_walkthrough() override { ++after_walkthrough_calls; }
};

class PlayTest : public shelltest::ShellTest {
protected:
    recorder bus;

    void SetUp() override {
        ShellTest::SetUp();
        start();
        run_ms(3000);
        ASSERT_EQ(root->screen(), "splash");
        ASSERT_TRUE(root->gui_bottom);
        root->gui_bottom->visible = true;  // the root shows it on the scenes' screens
        // The root's HUD runs its first frame on the map; these tests stay on the title screen.
        ASSERT_TRUE(root->_gui_top);
        root->_gui_top->init();
    }

    game::bottom_gui& bar() { return *root->gui_bottom; }

    void send_stock(double normal, double flashlight, double specific) {
        root->hints = {normal, flashlight, specific};
        send(game::ScreenEvent::UPDATE_HINTS,
             {{"normal_hints", normal}, {"flashlight_hints", flashlight}, {"specific_hints", specific}});
    }

    engine::Node* click_bar(const std::string& child) { return click("gui_bottom." + child); }
};

}  // namespace playtest
