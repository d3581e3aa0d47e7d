#pragma once
// The mistakes panel: lies beneath a module clip's items and takes every click on the picture
// that hits nothing else. Missed clicks lower the round's accuracy; three of them in quick
// succession block the screen for five seconds.
//
// Use: auto panel = std::make_shared<mc_mistakes_panel>();   // timers start here (needs a Runtime)
//      panel->name = "block_panel";
//      panel->set_size(w, h);                                 // the play area it covers, local units
//      module_clip->add_child_at(panel, 0);                   // beneath the items
// The panel is an invisible hit area; it draws nothing.
#include <cstdint>
#include <memory>

#include "engine/clock.h"
#include "engine/display.h"
#include "game/events/bus_listener.h"
#include "game/events/screen_event.h"

namespace game {

class mc_mistakes_panel : public engine::Shape, public bus_listener {
public:
    static constexpr int BLOCK_SECONDS = 5;
    // A group of three misses blocks when at most this many ticks passed since the last group.
    static constexpr int QUICK_GROUP_TICKS = 1;

    mc_mistakes_panel();
    ~mc_mistakes_panel() override;

    // The area (from 0,0 in local units) whose clicks count as misses.
    void set_size(float w, float h);
    float panel_width() const { return width_; }
    float panel_height() const { return height_; }

    std::shared_ptr<engine::Timer> block_timer;
    std::shared_ptr<engine::Timer> block_animation_timer;
    int time_seconds = 0;
    int time_clicks = 0;
    int animation_seconds = 0;

    void click_on_screen(engine::PointerEvent& e);
    void block_timer_count();
    void block_animation_timer_count();
    void reset_block_timer();
    void block_screen();
    void unlock_screen();
    void too_fast_timer_stop(const ScreenEvent& e);

    const char* class_name() const override { return "mc_mistakes_panel"; }

private:
    float width_ = 0, height_ = 0;
    uint64_t block_tick_ = 0;
    uint64_t animation_tick_ = 0;
};

}  // namespace game
