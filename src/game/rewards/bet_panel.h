#pragma once
// The bet panel (the cups game's `mc_question`): the stake is set with Left, Right and All-in,
// then Play starts the game or Skip leaves with the whole stake back. The sums are bet_sums';
// this class sends the money changes over the bus and shows the result.
#include <memory>

#include "engine/display.h"
#include "game/events/global_dispatcher.h"
#include "game/rewards/bet_button.h"
#include "game/rewards/bet_sums.h"
#include "game/ui/label_button.h"

namespace game {

class root_services;
class surprise_cups;

class bet_panel : public engine::Node, public bet_sums {
public:
    static constexpr float PARKED_Y = -2000;

    bet_panel();

    std::shared_ptr<bet_button> btn_left, btn_right, btn_all_in;
    std::shared_ptr<label_button> btn_play, btn_skip;
    std::shared_ptr<engine::TextField> money;  // the bet, "$" and the amount
    std::shared_ptr<engine::TextField> prize;  // what a right pick pays
    GlobalDispatcher& _dispatcher;

    // A fresh bet for a showing; takes the opening stake.
    void init();
    void check_buttons();
    void on_balance_changed();
    void on_left();
    void on_right();
    void on_all_in();
    void on_play();
    void on_skip();
    void hide_this();

    // False once Play or Skip has been taken, until the next init.
    bool takes_input() const { return !closed_; }

    // Money may land while the panel is open (the round's bonus comes a moment after the score
    // popup's Continue shows): the buttons follow the balance, not only the panel's own presses.
    void enter_frame() override;

    const char* class_name() const override { return "bet_panel"; }

private:
    bool closed_ = false;
    double checked_money_ = 0;  // the balance the buttons were last set for
    root_services* root() const;
    surprise_cups* game() const;
    double balance() const;
    void send(const money_change& change);
    void show_bet();
    void show_buttons();
    void close_input();
    std::function<void()> guarded(void (bet_panel::*method)());
};

}  // namespace game
