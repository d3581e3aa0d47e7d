#pragma once
// The bet panel's sums, apart from any picture: what Left, Right, All-in and Skip do to the
// bet, the prize and the player's money, and which of the three bet buttons may be used.
// The money itself lives on the root; each step returns the CHANGE_MONEY it calls for.
#include <optional>
#include <string>

namespace game {

struct money_change {
    double money = 0;
    std::string mod;  // "earn" or "spend"
    bool operator==(const money_change&) const = default;
};

class bet_sums {
public:
    static constexpr double STEP = 50;
    static constexpr double OPENING_PRIZE = 500;  // while the opening bet is untouched

    double _money_bet = STEP;
    double _money_earn = OPENING_PRIZE;
    double _money_step = STEP;
    bool left_live = false;
    bool right_live = true;
    bool all_in_live = true;

    // A fresh bet of one step; the stake is taken whatever the player holds.
    money_change open_bet();
    // `money` is the root's balance at the moment of the click.
    std::optional<money_change> bet_left();
    std::optional<money_change> bet_right(double money);
    std::optional<money_change> bet_all_in(double money);
    money_change bet_back() const;  // Skip: the whole bet comes back
    // Live or dimmed, from the balance after the last change.
    void check_buttons(double money);
    // The balance moved by something other than the panel: All-in wakes again unless it has
    // been used on this bet since the last Left or Right.
    void balance_changed(double money);

private:
    bool all_in_taken_ = false;
};

}  // namespace game
