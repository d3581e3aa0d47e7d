#include "game/scenes/mc_mistakes_panel.h"

#include <string>

#include "engine/runtime.h"
#include "game/events/global_dispatcher.h"
#include "game/shell/root_services.h"

namespace game {

mc_mistakes_panel::mc_mistakes_panel() {
    name = "block_panel";
    auto& clock = engine::rt().clock;
    block_timer = engine::Timer::create(clock, 1000);
    block_animation_timer = engine::Timer::create(clock, 1000);
    GlobalDispatcher::getInstance().subscribe(ScreenEvent::TOO_FAST_SCREEN_TIMER, this,
                                              &mc_mistakes_panel::too_fast_timer_stop);
    block_tick_ = block_timer->add_listener([this] { block_timer_count(); });
    block_timer->start();
    // The listeners may capture `this`: the panel owns both timers, and a running block keeps
    // the panel alive (see block_screen).
    animation_tick_ = block_animation_timer->add_listener([this] { block_animation_timer_count(); });
    on(engine::PointerType::Click, [this](engine::PointerEvent& e) { click_on_screen(e); });
}

mc_mistakes_panel::~mc_mistakes_panel() {
    // A running timer keeps itself alive; with the panel gone its ticks would count nothing.
    block_timer->stop();
    block_timer->remove_listener(block_tick_);
    block_animation_timer->stop();
    block_animation_timer->remove_listener(animation_tick_);
}

void mc_mistakes_panel::set_size(float w, float h) {
    width_ = w;
    height_ = h;
    clear();
    // Fully transparent, but it takes the hits of the whole area.
    fill_rect({0, 0, w, h}, engine::Color::rgb(0x000000, 0));
}

void mc_mistakes_panel::click_on_screen(engine::PointerEvent&) {
    if (auto* root = find_root(this)) root->clicks_per_level += 1;
    time_clicks += 1;
    log_line("missed click " + std::to_string(time_clicks) + " after " + std::to_string(time_seconds) + " s");
    if (time_clicks < 3) return;
    if (time_seconds <= QUICK_GROUP_TICKS) block_screen();
    reset_block_timer();
}

void mc_mistakes_panel::block_timer_count() { time_seconds += 1; }

void mc_mistakes_panel::reset_block_timer() {
    time_seconds = 0;
    time_clicks = 0;
}

void mc_mistakes_panel::block_screen() {
    log_line("TOO_FAST_SCREEN show:true");
    GlobalDispatcher::getInstance().send(ScreenEvent(ScreenEvent::TOO_FAST_SCREEN, {{"show", true}}));
    // The release must come even after the scene (and so this panel) has been dropped: the clock
    // holds the panel until just after it. Held by the clock, not by the panel itself, so that
    // nothing outlives a runtime that goes first.
    engine::rt().clock.delay(BLOCK_SECONDS * 1000.0 + 50, [self = shared_from_this()] {});
    block_animation_timer->start();
}

void mc_mistakes_panel::block_animation_timer_count() {
    animation_seconds += 1;
    log_line("block animation " + std::to_string(animation_seconds));
    if (animation_seconds < BLOCK_SECONDS) return;
    unlock_screen();
}

void mc_mistakes_panel::unlock_screen() {
    GlobalDispatcher::getInstance().send(ScreenEvent(ScreenEvent::TOO_FAST_SCREEN, {{"show", false}}));
    animation_seconds = 0;
    block_animation_timer->stop();
}

void mc_mistakes_panel::too_fast_timer_stop(const ScreenEvent&) {
    block_timer->stop();
    block_timer->remove_listener(block_tick_);
    block_tick_ = 0;
}

}  // namespace game
