#pragma once
// The top HUD (the root's `_gui_top`): money, stars, keys, the rank or the player's name, the
// level timer and the mood meter, across the top of the stage. It is the one place where the
// balance changes: every CHANGE_MONEY is applied here to the root's `money`.
#include <memory>
#include <string>

#include "engine/display.h"
#include "game/events/bus_listener.h"
#include "game/events/global_dispatcher.h"
#include "game/events/screen_event.h"
#include "game/ui/effect_clip.h"
#include "game/ui/hud_counter.h"
#include "game/ui/mood_meter.h"

namespace game {

class root_services;

class top_gui : public engine::Clip, public bus_listener {
public:
    static constexpr float HEIGHT = 62;

    // Builds and lays out the children; init() does the rest once it is under the root.
    top_gui();

    std::shared_ptr<hud_money_counter> mc_money;
    std::shared_ptr<hud_stars_counter> mc_stars;
    std::shared_ptr<hud_keys_counter> mc_keys;
    std::shared_ptr<hud_rank_counter> mc_rank;
    std::shared_ptr<hud_timer_counter> mc_timer;
    std::shared_ptr<mood_meter> prog;
    std::shared_ptr<effect_clip> money_animation_particles;
    std::shared_ptr<effect_clip> gr;  // the bar; never takes the pointer

    GlobalDispatcher* _dispatcher = nullptr;

    // The HUD's first frame: the bus, the money and rank texts, the mood "Proud", the five
    // subscriptions. Needs the root's state, so it runs once the HUD is the root's child; later
    // calls do nothing, so that a screen may call it on every entry.
    void init();

    // Bus handlers.
    void change_money(const ScreenEvent& e);
    void update_stars(const ScreenEvent& e);
    void update_keys(const ScreenEvent& e);
    void update_rank(const ScreenEvent& e);
    void display_level_timer(const ScreenEvent& e);

    // A round's stars, awarded by the level score popup.
    void earn_stars(double star);

    const char* class_name() const override { return "top_gui"; }

private:
    bool inited_ = false;
    root_services* root_of_hud() const;
    void burst_at(const hud_counter& counter);
    void show_money(const root_services& root);
};

}  // namespace game
