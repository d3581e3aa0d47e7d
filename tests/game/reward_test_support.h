#pragma once
// The reward games under test: the headless game on its title screen with the top HUD applying
// money changes, the cups game or the slot wheel opened by the root's own openers, and a
// recorder of the money and hint events.
#include <string>

#include "game/rewards/slot_wheel.h"
#include "game/rewards/surprise_cups.h"
#include "hints_play_support.h"

namespace rewardtest {

class RewardTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        if (HasFatalFailure()) return;
        root->user_name_entered = true;  // the map's first-visit popups are not wanted here
        bus.listen({game::ScreenEvent::CHANGE_MONEY, game::ScreenEvent::UPDATE_HINTS});
    }

    game::surprise_cups& cups() { return *root->child_as<game::surprise_cups>("_surprise"); }
    game::bet_panel& panel() { return *cups().mc_question; }
    game::slot_wheel& wheel() { return *root->child_as<game::slot_wheel>("_wheel"); }

    // As after a round: the cups game opens with `money` in hand and has grown to full size.
    void open_cups(double money) {
        root->money = money;
        root->show_surprise(
            game::ScreenEvent(game::ScreenEvent::SHOW_SURPRISE, {{"level", "level1"}, {"module", "normal"}}));
        run_ms(2100);
    }

    void open_wheel() {
        root->show_slot(game::ScreenEvent(game::ScreenEvent::SHOW_SLOT));
        run_ms(1100);
    }

    // The pointer pressed and released over a node's centre.
    void release_over(engine::Node& n) {
        engine::Vec2 p = centre_of(n);
        rt->stage.pointer_move(p);
        rt->stage.pointer_down(p);
        rt->stage.pointer_up(p);
        rt->frame({});
    }

    // Money events of one kind, in order.
    std::vector<double> amounts(const std::string& mod) const {
        std::vector<double> out;
        for (auto& e : bus.events)
            if (e.type == game::ScreenEvent::CHANGE_MONEY && e.parameter.value("mod", "") == mod)
                out.push_back(e.parameter.value("money", 0.0));
        return out;
    }
};

}  // namespace rewardtest
