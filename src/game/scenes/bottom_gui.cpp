/*
 * Builds the bar of three hint columns, each a hint button with its buy button below, and turns
 * clicks on the buy buttons into added hints. The constructor only lays the nodes out; init() then
 * wires the handlers and bus subscriptions, so nothing can be bought before it has run. Purchases
 * go through buy(), which looks up the root for the balance and then either passes the price to
 * the hint button or sends a notification. The bar closes to the pointer at a round's end and
 * opens again on RESET_LEVEL_GOODS.
 */
#include "game/scenes/bottom_gui.h"

#include "engine/runtime.h"
#include "game/art/shell_art.h"
#include "game/shell/root_services.h"
#include "game/ui/hud_counter.h"

namespace game {

namespace {
constexpr float SEAT_D = 64;
}

buy_button::buy_button(const std::string& button_name, double price) {
    name = button_name;
    button_mode = true;
    mouse_children = false;
    pill = engine::make<engine::Bitmap>(paint::picture(hint_art::buy_pill(W, H)));
    pill->name = "pill";
    add_child(pill);
    // The text sits right of the coin at the pill's left end.
    const float coin = H;
    // With H = 22 the text gets 84 - 22 - 6 = 56 units of width, and the shift of 22 / 2 = 11
    // centres it in the room beside the coin.
    label = art::centred_text(
        "label", "$" + plain_number(price),
        art::text_format(art::UI_FONT, 13, engine::Color::rgb(0xffffff), engine::TextAlign::Center, true), W - coin - 6,
        coin / 2, -1);
    add_child(label);
}

// The sizes must stay equal to those the constructors pass, or the bar would ask for pictures
// other than the ones painted ahead.
void bottom_gui::prepare_art() {
    paint::ahead(hint_art::dock(INVENTORY_LEFT, BAR_HEIGHT));
    paint::ahead(hint_art::seat(SEAT_D));
    paint::ahead(hint_art::buy_pill(buy_button::W, buy_button::H));
    hint_button::prepare_art();
}

bottom_gui::bottom_gui() : _dispatcher(GlobalDispatcher::getInstance()) {
    name = "gui_bottom";
    y = BAR_TOP;
    dock = engine::make<engine::Bitmap>(paint::picture(hint_art::dock(INVENTORY_LEFT, BAR_HEIGHT)));
    dock->name = "dock";
    add_child(dock);
    for (float cx : COLUMN_X) {
        auto seat = engine::make<engine::Bitmap>(paint::picture(hint_art::seat(SEAT_D)));
        seat->x = cx;
        seat->y = BUTTON_Y + 1;
        seat->ignore_pointer();
        add_child(seat);
    }
    mc_hint_normal = engine::make<hint_button_normal>();
    mc_hint_flashlight = engine::make<hint_button_flashlight>();
    mc_hint_specific = engine::make<hint_button_specific>();
    // The label takes its price here, while the handlers read the field at each click: a price
    // changed later reaches the handlers but not the label.
    buy_normal = engine::make<buy_button>("buy_normal", price_normal);
    buy_flashlight = engine::make<buy_button>("buy_flashlight", price_flashlight);
    buy_specific = engine::make<buy_button>("buy_specific", price_specific);
    hint_button* hints[3] = {mc_hint_normal.get(), mc_hint_flashlight.get(), mc_hint_specific.get()};
    buy_button* buys[3] = {buy_normal.get(), buy_flashlight.get(), buy_specific.get()};
    for (int i = 0; i < 3; ++i) {
        hints[i]->x = buys[i]->x = COLUMN_X[i];
        hints[i]->y = BUTTON_Y;
        buys[i]->y = BUY_Y;
        add_child(hints[i]->shared_from_this());
        add_child(buys[i]->shared_from_this());
    }
}

void bottom_gui::init() {
    mc_hint_normal->init();
    mc_hint_flashlight->init();
    mc_hint_specific->init();
    wire(*buy_normal, &bottom_gui::on_buy_normal);
    wire(*buy_flashlight, &bottom_gui::on_buy_flashlight);
    wire(*buy_specific, &bottom_gui::on_buy_specific);
    // From a round's end to the next round's entry the bar takes no clicks, so no hint is spent
    // behind the score popup.
    _dispatcher.subscribe(ScreenEvent::SHOW_LEVEL_SCORE, *this, "bar closed after the round",
                          [this](const Event&) { ignore_pointer(); });
    _dispatcher.subscribe(ScreenEvent::RESET_LEVEL_GOODS, *this, "bar open for the round", [this](const Event&) {
        mouse_enabled = true;
        mouse_children = true;
    });
}

// Clearing the three events first means a second call replaces the handlers, so one click cannot
// buy twice. It also drops handlers put on the button by anyone else.
void bottom_gui::wire(buy_button& b, void (bottom_gui::*on_buy)(engine::PointerEvent&)) {
    b.off_all(engine::PointerType::Click);
    b.off_all(engine::PointerType::Over);
    b.off_all(engine::PointerType::Out);
    // The buttons are the bar's children, so their handlers may hold the bar.
    b.on(engine::PointerType::Click, [this, on_buy](engine::PointerEvent& e) { (this->*on_buy)(e); });
    b.on(engine::PointerType::Over, [this](engine::PointerEvent& e) { _over(e); });
    b.on(engine::PointerType::Out, [this](engine::PointerEvent& e) { _out(e); });
}

void bottom_gui::buy(hint_button& button, double price) {
    root_services* r = find_root(this);
    if (!r) return;
    // With 6000 in hand a hint for 6000 is refused; 6001 buys it. The balance is only read here,
    // and the price travels on through add_hint().
    if (price < r->money) {
        log_line("buy " + button._hint_type + " hint for " + plain_number(price));
        button.add_hint(price);
        return;
    }
    _dispatcher.send(ScreenEvent(ScreenEvent::SHOW_NOTIFICATION, {{"mess", "You have no enough money..."}}));
}

void bottom_gui::on_buy_normal(engine::PointerEvent&) { buy(*mc_hint_normal, price_normal); }

void bottom_gui::on_buy_flashlight(engine::PointerEvent&) {
    root_services* r = find_root(this);
    if (!r) return;
    // In the walkthrough this button never reaches buy(), and until walkthrough_end is set a click
    // on it does nothing.
    if (r->is_in_walkthrough) {
        // Buying is a step of the walkthrough, not a purchase.
        if (r->walkthrough_end) r->after_buy_hints();
        return;
    }
    buy(*mc_hint_flashlight, price_flashlight);
}

void bottom_gui::on_buy_specific(engine::PointerEvent&) { buy(*mc_hint_specific, price_specific); }

void bottom_gui::_over(engine::PointerEvent& e) {
    if (e.current_target) engine::rt().tweens.scale_to(e.current_target, 1.1, 0.5);
}

void bottom_gui::_out(engine::PointerEvent& e) {
    if (e.current_target) engine::rt().tweens.scale_to(e.current_target, 1, 0.5);
}

}  // namespace game
