/*
 * Keeps the bet, the prize and the live flags of the three bet buttons in step. Each move changes
 * the sums at once and returns the money change for the caller to send; an empty result means
 * nothing changed. The balance is not stored here, so callers pass it in and call check_buttons
 * again after the money has moved.
 */
#include "game/rewards/bet_sums.h"

namespace game {

money_change bet_sums::open_bet() {
    _money_bet = _money_step;
    _money_earn = OPENING_PRIZE;
    all_in_live = true;
    all_in_taken_ = false;
    return {_money_step, "spend"};
}

std::optional<money_change> bet_sums::bet_left() {
    if (!(_money_bet > _money_step)) return std::nullopt;
    _money_bet -= _money_step;
    // Only open_bet sets the opening prize. Right takes a $50 bet to $100 with a prize of $200,
    // and Left then brings it back to $50 with a prize of $100, not $500.
    _money_earn = 2 * _money_bet;
    all_in_live = true;
    all_in_taken_ = false;
    return money_change{_money_step, "earn"};
}

std::optional<money_change> bet_sums::bet_right(double money) {
    if (money < _money_step) return std::nullopt;
    _money_bet += _money_step;
    _money_earn = 2 * _money_bet;
    all_in_live = true;
    all_in_taken_ = false;
    return money_change{_money_step, "spend"};
}

std::optional<money_change> bet_sums::bet_all_in(double money) {
    // Only live with a step or more in hand, so the amount sent is never below a step.
    if (!all_in_live || money < _money_step) return std::nullopt;
    _money_bet += money;
    _money_earn = 2 * _money_bet;
    all_in_live = false;
    all_in_taken_ = true;
    return money_change{money, "spend"};
}

void bet_sums::balance_changed(double money) {
    // Waking comes first so that check_buttons can still dim All-in when the balance is under a
    // step.
    if (!all_in_taken_) all_in_live = true;
    check_buttons(money);
}

money_change bet_sums::bet_back() const { return {_money_bet, "earn"}; }

void bet_sums::check_buttons(double money) {
    if (money < _money_step) {
        right_live = false;
        all_in_live = false;
    } else {
        // All-in is left alone here: having enough money does not by itself wake it after it has
        // been used.
        right_live = true;
    }
    left_live = _money_bet != _money_step;
}

}  // namespace game
