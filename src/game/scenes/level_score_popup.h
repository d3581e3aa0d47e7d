#pragma once
// The level score popup (the root's `_level_score`): rates a finished round by its time (stars
// and bonus money) and its missed clicks (accuracy), books the result, and on Continue leads to
// the cups game, the slot wheel or the map.
#include <array>
#include <memory>
#include <string>

#include "engine/display.h"
#include "game/events/bus_listener.h"
#include "game/events/global_dispatcher.h"
#include "game/shell/opener_targets.h"
#include "game/ui/effect_clip.h"
#include "game/ui/label_button.h"

namespace game {

class root_services;

class level_score_popup : public engine::Node, public bus_listener, public level_score_target {
public:
    static constexpr float PARKED_Y = -2000;
    static constexpr double STAR_STEP_MS = 500;
    static constexpr double TEXT_DELAY_MS = 300;
    static constexpr double MONEY_DELAY_MS = 1000;

    level_score_popup();

    double stars = 0;
    double money = 0;
    std::string level;
    std::string module;

    std::array<std::shared_ptr<engine::Node>, 5> s;   // s1 .. s5
    std::array<std::shared_ptr<effect_clip>, 5> s_a;  // s1_a .. s5_a
    std::shared_ptr<engine::TextField> counter_timer, counter_hints, counter_moneys, counter_accuracy, counter_rank;
    std::shared_ptr<effect_clip> timer_counting, hint_counting, bonus_counting, accuracy_counting;
    std::shared_ptr<label_button> btn_continue;
    GlobalDispatcher& _dispatcher;

    // The rating rules, by the level time in seconds.
    static int get_stars_from_time_per_level(double seconds);
    static double money_for_stars(int stars);
    static double reward_delay_ms(int stars);
    // round(1000 / (misses + 10)), halves up.
    static double accuracy_for(double misses);

    void init(const std::string& level, const std::string& module) override;
    void start_count() override;
    void earn_money_and_stars();
    void on_continue(engine::PointerEvent& e);
    void hide_level_score();
    // Books the accuracy of the round and starts the miss count afresh.
    double get_accuracy_per_level();

    const char* class_name() const override { return "level_score_popup"; }

private:
    root_services* root() const;
    void show_star(int j);
    std::string level_timer_text() const;
    std::function<void()> guarded(std::function<void(level_score_popup&)> fn);
};

}  // namespace game
