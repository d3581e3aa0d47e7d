/*
 * Runs the bet from the opening stake to Play or Skip. A press on Left, Right or All-in changes
 * the sums in bet_sums, sends the resulting money change over the bus, then sets the buttons from
 * the root's balance and redraws the bet and prize. enter_frame watches for balance changes from
 * elsewhere. init() must run for each showing, once the panel is held by a shared_ptr; it opens
 * the input that Play and Skip close.
 */
#include "game/rewards/bet_panel.h"

#include "engine/runtime.h"
#include "game/art/shell_art.h"
#include "game/events/screen_event.h"
#include "game/rewards/surprise_cups.h"
#include "game/shell/root_services.h"
#include "game/ui/hud_counter.h"

namespace game {

namespace {
constexpr float TITLE_Y = -104;
constexpr float BET_Y = -34;
constexpr float ARROW_DX = 118;
constexpr float PRIZE_Y = 16;
constexpr float ALL_IN_Y = 58;
constexpr float BUTTONS_Y = 118;
constexpr float PLAY_DX = 90;
}  // namespace

bet_panel::bet_panel() : _dispatcher(GlobalDispatcher::getInstance()) {
    name = "mc_question";
    add_child(art::picture("bet_panel", "panel"));
    auto brown = engine::Color::rgb(art::PANEL_TEXT);
    add_child(
        art::centred_text("title", "Place your bet", art::text_format(art::TITLE_FONT, 32, brown), 360, 0, TITLE_Y));

    add_child(art::picture("bet_slot", "bet_slot", 0, BET_Y));
    // The texts given here match the opening sums in bet_sums; show_bet rewrites both from the
    // live values.
    money = art::centred_text(
        "money", "$50",
        art::text_format(art::UI_FONT, 30, engine::Color::rgb(0xffe2a0), engine::TextAlign::Center, true), 170, 0,
        BET_Y - 1);
    add_child(money);
    btn_left = engine::make<bet_button>("btn_left", "bet_arrow_left", "bet_arrow_left_pressed");
    btn_left->x = -ARROW_DX;
    btn_left->y = BET_Y;
    add_child(btn_left);
    btn_right = engine::make<bet_button>("btn_right", "bet_arrow_right", "bet_arrow_right_pressed");
    btn_right->x = ARROW_DX;
    btn_right->y = BET_Y;
    add_child(btn_right);

    prize = art::centred_text("prize", "Find the ball to win $500", art::text_format(art::UI_FONT, 17, brown), 340, 0,
                              PRIZE_Y);
    add_child(prize);

    btn_all_in = engine::make<bet_button>("btn_all_in", "bet_pill_gold", "bet_pill_gold_pressed", "All in", 19);
    btn_all_in->y = ALL_IN_Y;
    add_child(btn_all_in);

    btn_play = engine::make<label_button>("btn_play", "button_medium_green", "Play");
    btn_play->x = PLAY_DX;
    btn_play->y = BUTTONS_Y;
    add_child(btn_play);
    btn_skip = engine::make<label_button>("btn_skip", "button_medium_blue", "Skip");
    btn_skip->x = -PLAY_DX;
    btn_skip->y = BUTTONS_Y;
    add_child(btn_skip);
}

root_services* bet_panel::root() const { return find_root(this); }
// Gives nullptr when the parent is not the cups game or there is no parent, so callers test the
// result.
surprise_cups* bet_panel::game() const { return dynamic_cast<surprise_cups*>(parent()); }
double bet_panel::balance() const {
    root_services* r = root();
    // Off the tree the balance counts as 0, which is below a step and so dims Right and All-in.
    return r ? r->money : 0;
}

std::function<void()> bet_panel::guarded(void (bet_panel::*method)()) {
    // The panel owns the buttons that store these callbacks, so a shared pointer in them would
    // keep the panel alive in a ring. The weak one lets it go, and a callback that fires after
    // that does nothing.
    std::weak_ptr<engine::Node> weak = weak_from_this();
    return [weak, method] {
        if (auto p = std::static_pointer_cast<bet_panel>(weak.lock())) ((*p).*method)();
    };
}

void bet_panel::send(const money_change& change) {
    _dispatcher.send(ScreenEvent(ScreenEvent::CHANGE_MONEY, {{"money", change.money}, {"mod", change.mod}}));
}

void bet_panel::init() {
    closed_ = false;
    // The stake is sent before check_buttons reads the balance below, so the buttons are judged on
    // what is left after it. With $70 in hand and a $50 stake, $20 remains and Right is dimmed.
    send(open_bet());
    show_bet();
    btn_skip->visible = true;
    root_services* r = root();
    for (auto* b : {btn_play.get(), btn_skip.get()}) {
        b->alpha = 1;
        b->button_mode = true;
        // init runs for each showing, so old listeners are cleared first; otherwise one press
        // would call its handler once per showing.
        b->off_all(engine::PointerType::Click);
        if (r) r->add_roll_over(*b);
    }
    btn_play->on(engine::PointerType::Click, [f = guarded(&bet_panel::on_play)](engine::PointerEvent&) { f(); });
    btn_skip->on(engine::PointerType::Click, [f = guarded(&bet_panel::on_skip)](engine::PointerEvent&) { f(); });
    check_buttons();
}

void bet_panel::check_buttons() {
    // Remembered so that enter_frame can tell a later change from the balance the buttons already
    // reflect.
    checked_money_ = balance();
    bet_sums::check_buttons(checked_money_);
    show_buttons();
}

void bet_panel::on_balance_changed() {
    checked_money_ = balance();
    // Unlike check_buttons, this may wake All-in again, because the money came from outside the
    // panel's own presses.
    bet_sums::balance_changed(checked_money_);
    show_buttons();
}

void bet_panel::show_buttons() {
    root_services* r = root();
    // Each refresh hands the handlers over anew, since set_live clears the old ones. A dimmed
    // button drops what it is given.
    btn_left->set_live(left_live, r, guarded(&bet_panel::on_left));
    btn_right->set_live(right_live, r, guarded(&bet_panel::on_right));
    btn_all_in->set_live(all_in_live, r, guarded(&bet_panel::on_all_in));
}

void bet_panel::enter_frame() {
    // Polled each frame, so it needs no listener for money events. Once Play or Skip is taken,
    // changes are ignored and cannot make the closed buttons live again.
    if (!closed_ && root() && balance() != checked_money_) on_balance_changed();
}

void bet_panel::show_bet() {
    money->set_text("$" + plain_number(_money_bet));
    // The text is fitted and centred again each time because its length changes with the amount.
    art::fit_text(*money, 170, 40, 16);
    art::centre_text(*money, 0, BET_Y - 1);
    prize->set_text("Find the ball to win $" + plain_number(_money_earn));
    art::fit_text(*prize, 340, 26, 12);
    art::centre_text(*prize, 0, PRIZE_Y);
}

void bet_panel::on_left() {
    if (closed_) return;
    // No value means the bet cannot go lower, and then no money is sent. When there is a change it
    // goes out before check_buttons, so that the balance read there can include it.
    if (auto c = bet_left()) send(*c);
    check_buttons();
    show_bet();
}

void bet_panel::on_right() {
    if (closed_) return;
    if (auto c = bet_right(balance())) send(*c);
    check_buttons();
    show_bet();
}

void bet_panel::on_all_in() {
    if (closed_) return;
    // With a $50 bet and $150 in hand, this spends the $150: the bet becomes $200 and the prize
    // $400. Once the balance reads 0, Right and All-in are dimmed.
    if (auto c = bet_all_in(balance())) send(*c);
    check_buttons();
    show_bet();
}

// Nothing on the panel answers once the player has chosen.
void bet_panel::close_input() {
    // The flag backs up the removed listeners: each press handler tests it first, and enter_frame
    // stops refreshing the buttons.
    closed_ = true;
    root_services* r = root();
    for (engine::Node* b : std::initializer_list<engine::Node*>{btn_left.get(), btn_right.get(), btn_all_in.get(),
                                                                btn_play.get(), btn_skip.get()}) {
        b->off_all(engine::PointerType::Click);
        b->button_mode = false;
        if (r) r->remove_roll_over(*b);
    }
}

void bet_panel::on_play() {
    if (closed_) return;
    // Closed before the fade starts, so no press during that second can change the bet or start
    // the game twice.
    close_input();
    if (root_services* r = root()) r->play_sound("_sound_button");
    log_line("bet_panel: play for $" + plain_number(_money_earn) + " on a bet of $" + plain_number(_money_bet));
    engine::TweenPlan s;
    s.seconds = 1;
    s.targets = {engine::to_alpha(0)};
    // The shuffle waits for the end of the fade, as hide_this is what starts it.
    s.on_complete = guarded(&bet_panel::hide_this);
    engine::rt().tweens.tween(this, std::move(s));
}

void bet_panel::hide_this() {
    btn_skip->visible = false;
    // The panel is parked far above the stage rather than removed, so its parent link still leads
    // to the game on the next line.
    y = PARKED_Y;
    if (auto* g = game()) g->shuffle(_money_earn);
}

void bet_panel::on_skip() {
    if (closed_) return;
    close_input();
    log_line("bet_panel: skip, $" + plain_number(_money_bet) + " back");
    if (auto* g = game()) g->on_continue();
    // The whole bet is returned, including anything added by Right or All-in, not just the opening
    // stake.
    send(bet_back());
}

}  // namespace game
