#pragma once
// The hint buttons of the bottom bar. They share one design: a face, a badge with the stock
// `counter_hints`, and the rule that keeps `hints_remaining` equal to the root's `hints` at the
// button's position. Dimmed and deaf at stock 0, usable above it.
#include <memory>
#include <string>

#include "engine/display.h"
#include "game/art/hint_art.h"
#include "game/events/bus_listener.h"
#include "game/events/global_dispatcher.h"
#include "game/events/screen_event.h"

namespace game {

class root_services;

// What tells the three buttons apart.
struct hint_kind {
    const char* name;        // the child's name in the bottom bar
    unsigned position;       // in the root's `hints`
    const char* hint_type;   // `_hint_type`
    const char* update_key;  // its count in UPDATE_HINTS
    double walkthrough_step;
    void (root_services::*end_step)();  // the root's call that ends that step
    hint_art::icon icon;
};

class hint_button : public engine::Node, public bus_listener {
public:
    static constexpr float DIAMETER = 56;
    static constexpr float DISABLED_ALPHA = 0.3f;

    explicit hint_button(const hint_kind& kind);
    // Starts painting the buttons' faces and badge on a worker, ahead of the bar.
    static void prepare_art();

    const hint_kind kind;
    std::shared_ptr<engine::Bitmap> face;
    std::shared_ptr<engine::Bitmap> badge;
    std::shared_ptr<engine::TextField> counter_hints;
    bool hint_enabled = false;
    double hints_remaining = 0;
    std::string _hint_type;
    GlobalDispatcher& _dispatcher;

    // Takes the stock from the root and listens for UPDATE_HINTS; once under the root.
    void init();

    // Shows the stock (taken from `e` when given) and enables or disables the button.
    void update_hint(const ScreenEvent* e = nullptr);
    void on_update_hints(const ScreenEvent& e) { update_hint(&e); }
    // One bought hint; the price has been checked by the bar.
    void add_hint(double price);
    // A click: spends one and sends FIRE_HINT, or passes the walkthrough's step.
    virtual void fire_hint(engine::PointerEvent& e);
    void _over(engine::PointerEvent& e);
    void _out(engine::PointerEvent& e);

    const char* class_name() const override { return "hint_button"; }

protected:
    root_services* root() const;
    void show_count();
    // Ends the walkthrough's step when it is this button's; true when it did.
    bool pass_walkthrough_step(root_services& r);
};

class hint_button_normal : public hint_button {
public:
    hint_button_normal();
    const char* class_name() const override { return "hint_button_normal"; }
};

class hint_button_flashlight : public hint_button {
public:
    hint_button_flashlight();
    const char* class_name() const override { return "hint_button_flashlight"; }
};

// Spends nothing itself: the specific-item hint is used on the inventory. A click only shows
// the root's instruction popup.
class hint_button_specific : public hint_button {
public:
    static constexpr float POPUP_Y = 485.95f;
    static constexpr float POPUP_PARKED_X = -500;

    hint_button_specific();
    void fire_hint(engine::PointerEvent& e) override;
    void hide_mc_hint_specific_popup();
    void hide_mc_hint_specific_popup_2();
    const char* class_name() const override { return "hint_button_specific"; }
};

}  // namespace game
