#pragma once
// The bottom bar (the root's `gui_bottom`): the three hint buttons and the three buttons that
// buy them. It takes the left of the bar; the scene lays its inventory to the right of it.
#include <memory>

#include "engine/display.h"
#include "game/art/bar_geometry.h"
#include "game/events/bus_listener.h"
#include "game/events/global_dispatcher.h"
#include "game/scenes/hint_button.h"

namespace game {

// The bar across the bottom of the stage, in stage units.
inline constexpr float BAR_TOP = art::BOTTOM_BAR_TOP;
inline constexpr float BAR_HEIGHT = art::BOTTOM_BAR_HEIGHT;
// The hint controls take x 0 .. INVENTORY_LEFT; the scene's inventory starts here.
inline constexpr float INVENTORY_LEFT = 300;

// A buy button: a green pill with the price.
class buy_button : public engine::Node {
public:
    static constexpr float W = 84, H = 22;
    buy_button(const std::string& name, double price);
    std::shared_ptr<engine::Bitmap> pill;
    std::shared_ptr<engine::TextField> label;
    const char* class_name() const override { return "buy_button"; }
};

class bottom_gui : public engine::Node, public bus_listener {
public:
    // Centres of the three columns (normal, flashlight, specific), local units.
    static constexpr float COLUMN_X[3] = {52, 150, 248};
    static constexpr float BUTTON_Y = 34;
    static constexpr float BUY_Y = 72;

    bottom_gui();
    // Starts painting the bar's pictures on a worker, so that making the bar paints nothing.
    static void prepare_art();

    double price_normal = 6000;
    double price_flashlight = 9000;
    double price_specific = 7000;

    std::shared_ptr<engine::Bitmap> dock;
    std::shared_ptr<hint_button_normal> mc_hint_normal;
    std::shared_ptr<hint_button_flashlight> mc_hint_flashlight;
    std::shared_ptr<hint_button_specific> mc_hint_specific;
    std::shared_ptr<buy_button> buy_normal, buy_flashlight, buy_specific;
    GlobalDispatcher& _dispatcher;

    // The buttons' stock and subscriptions, and the buy handlers; once under the root.
    void init();

    void on_buy_normal(engine::PointerEvent& e);
    void on_buy_flashlight(engine::PointerEvent& e);
    void on_buy_specific(engine::PointerEvent& e);
    void _over(engine::PointerEvent& e);
    void _out(engine::PointerEvent& e);

    const char* class_name() const override { return "bottom_gui"; }

private:
    // Buys one hint for `price` when the balance is strictly above it.
    void buy(hint_button& button, double price);
    void wire(buy_button& b, void (bottom_gui::*on_buy)(engine::PointerEvent&));
};

}  // namespace game
