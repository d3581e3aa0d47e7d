// The cups game and its bet panel: the bet's sums on their own, then the game on the stage,
// opened by the root as after a round.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

#include "game/rewards/bet_sums.h"
#include "reward_test_support.h"

namespace {

using game::bet_sums;
using game::money_change;

// The balance as the top HUD keeps it: every change the panel asks for is applied at once.
struct wallet {
    bet_sums sums;
    double money;
    // An empty optional leaves the money alone, but the buttons are still checked against it.
    void apply(const std::optional<money_change>& c) {
        // The amount carries no sign of its own: "earn" adds it and whatever else is subtracted,
        // so {50, "spend"} takes 950 to 900.
        if (c) money += c->mod == "earn" ? c->money : -c->money;
        // The check follows the sum because Right and All-in depend on what is left in hand.
        // Starting with 100, opening leaves 50 and Right is accepted; starting with 99 leaves 49
        // and it is refused.
        sums.check_buttons(money);
    }
    void open() { apply(sums.open_bet()); }
};

// One row of the table: the balance before the bet opens, the presses made, and what must hold
// after the last of them. Opening takes 50 from start, so 1000 with no presses ends at 950.
struct bet_case {
    const char* name;
    double start;
    const char* presses;  // L, R, A (all in), S (skip), in order
    double bet, prize, money;
    bool left, right, all_in;
};

// The prize is 500 for the untouched opening bet and twice the bet once it has changed. Take
// "ALLLL" from 220: opening leaves 170, A spends it all (bet 220, prize 440, money 0), then four
// Lefts give back 50 apiece, ending with bet 20, prize 40 and money 200. A fifth Left would take
// the bet below zero, so nothing moves.
TEST(BetSums, EachPressChangesBetPrizeAndMoneyAsTheTableSays) {
    const bet_case cases[] = {
        {"untouched", 1000, "", 50, 500, 950, false, true, true},
        {"one right", 1000, "R", 100, 200, 900, true, true, true},
        {"right then left: back to 50 but the prize is 100", 1000, "RL", 50, 100, 950, false, true, true},
        {"left at the opening bet changes nothing", 1000, "L", 50, 500, 950, false, true, true},
        {"opening with 0: the stake goes below zero", 0, "", 50, 500, -50, false, false, false},
        {"opening with 0: Right and All-in refuse", 0, "RA", 50, 500, -50, false, false, false},
        {"220 then all in", 220, "A", 220, 440, 0, true, false, false},
        {"220, all in, one left", 220, "AL", 170, 340, 50, true, true, true},
        {"220, all in, four lefts", 220, "ALLLL", 20, 40, 200, true, true, true},
        {"220, all in, five lefts: the fifth changes nothing", 220, "ALLLLL", 20, 40, 200, true, true, true},
        {"from a bet of 20 Right still steps by 50", 220, "ALLLLR", 70, 140, 150, true, true, true},
        {"all in twice: the second is refused", 1000, "AA", 1000, 2000, 0, true, false, false},
        {"all in after a raise", 1000, "RA", 1000, 2000, 0, true, false, false},
        {"exactly one step in hand may be raised", 100, "R", 100, 200, 0, true, false, false},
        {"less than a step in hand may not", 99, "R", 50, 500, 49, false, false, false},
        {"skip after raising to 200 gives it all back", 1000, "RRRS", 200, 400, 1000, true, true, true},
        {"skip with 0 in hand gives the stake back", 0, "S", 50, 500, 0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new wallet with default sums for every row, so no bet or used All-in leaks from one
        // row to the next.
        wallet w{{}, c.start};
        w.open();
        // Walks the presses up to the string's end; an empty string checks the state straight
        // after opening. Right and All-in are handed the current balance because they may be
        // refused or sized by it, while Left and Skip depend on the bet alone.
        for (const char* p = c.presses; *p; ++p) {
            if (*p == 'L') w.apply(w.sums.bet_left());
            if (*p == 'R') w.apply(w.sums.bet_right(w.money));
            if (*p == 'A') w.apply(w.sums.bet_all_in(w.money));
            if (*p == 'S') w.apply(w.sums.bet_back());
        }
        // Exact comparison of doubles is fine here: the amounts are whole numbers, which a double
        // holds without rounding.
        EXPECT_EQ(w.sums._money_bet, c.bet);
        EXPECT_EQ(w.sums._money_earn, c.prize);
        EXPECT_EQ(w.money, c.money);
        EXPECT_EQ(w.sums.left_live, c.left);
        EXPECT_EQ(w.sums.right_live, c.right);
        EXPECT_EQ(w.sums.all_in_live, c.all_in);
    }
}

// Here the balance is passed in by hand, with no wallet, so the amounts returned can be read
// directly. The bet runs 50, 100, 50, then 50 + 450 = 500, and it is this 500 that Skip returns.
TEST(BetSums, TheMoneySentIsTheStepOrTheWholeBalance) {
    bet_sums s;
    EXPECT_EQ(s.open_bet(), (money_change{50, "spend"}));
    EXPECT_EQ(s.bet_right(500), (money_change{50, "spend"}));
    EXPECT_EQ(s.bet_left(), (money_change{50, "earn"}));
    EXPECT_EQ(s.bet_all_in(450), (money_change{450, "spend"}));
    EXPECT_EQ(s.bet_back(), (money_change{500, "earn"}));
    // A new showing starts afresh, whatever the last bet was.
    EXPECT_EQ(s.open_bet(), (money_change{50, "spend"}));
    // The bet had grown to 500 with All-in used, so these values show that opening resets the bet,
    // the prize and the All-in button together.
    EXPECT_EQ(s._money_bet, 50);
    EXPECT_EQ(s._money_earn, 500);
    EXPECT_TRUE(s.all_in_live);
}

// Two wallets take money the panel did not ask for. The first never pressed All-in, so the new
// balance wakes both Right and All-in; the second has used it, so it wakes Right alone until the
// bet is changed again.
TEST(BetSums, MoneyFromElsewhereWakesAllInUnlessItWasUsed) {
    wallet w{{}, 0};
    w.open();
    ASSERT_FALSE(w.sums.all_in_live);
    w.money += 2000;
    // This money does not come from a change the sums returned, so apply is not involved and the
    // sums have to be told of the new balance: -50 + 2000 = 1950.
    w.sums.balance_changed(w.money);
    EXPECT_TRUE(w.sums.right_live);
    EXPECT_TRUE(w.sums.all_in_live);
    // Left follows the bet, not the balance, and the bet is still the opening 50.
    EXPECT_FALSE(w.sums.left_live);

    wallet used{{}, 220};
    used.open();
    // Opening leaves 170 of the 220 and All-in spends it, so the 500 added next is the whole
    // balance.
    used.apply(used.sums.bet_all_in(used.money));
    used.money += 500;
    used.sums.balance_changed(used.money);
    EXPECT_TRUE(used.sums.right_live);
    EXPECT_FALSE(used.sums.all_in_live) << "All-in twice on one bet";
    // Raising the bet makes All-in available again: Right takes 50 of the 500 and the remaining
    // 450 could still be staked.
    used.apply(used.sums.bet_right(used.money));
    EXPECT_TRUE(used.sums.all_in_live);
}

// ------------------------------------------------------------------ on the stage

class CupsTest : public rewardtest::RewardTest {
protected:
    double x_of(const std::string& cup) { return cups().child(cup)->x; }

    // Play, then wait until the cups may be picked; returns the swaps the shuffle made.
    int play_to_pick() {
        // A swap is counted when vCurStep changes to a new positive value, so its return to 0 at
        // the end adds nothing. Looking once a frame is enough, as even the quickest swap of 0.2 s
        // spans about twelve frames.
        int swaps = 0, last = 0;
        click("_surprise.mc_question.btn_play");
        // The cap of 1800 frames, 30 s at 60 frames a second, stops a shuffle that never finishes
        // from hanging the run; the check after the loop then reports it. The loop relies on vBusy
        // being set when the click returns, or it would count no swaps.
        for (int f = 0; f < 60 * 30 && cups().vBusy; ++f) {
            rt->frame({});
            if (cups().vCurStep != last && cups().vCurStep > 0) ++swaps;
            last = cups().vCurStep;
        }
        EXPECT_FALSE(cups().vBusy) << "the shuffle never ended";
        return swaps;
    }

    // A whole showing: untouched bet, play, pick `cup`, Continue.
    void play_game(const std::string& cup) {
        open_cups(root->money);
        play_to_pick();
        release_over(*cups().child(cup));
        // Long enough for the lift and for the result with its Continue button to fade in; a click
        // made sooner could find the button not yet shown.
        run_ms(2600);
        click("_surprise.btn_continue");
        run_ms(1100);
    }
};

// Opening alone must take 50, with no press, and the HUD must have applied it. Left is dim because
// the bet cannot go below its opening 50 from here.
TEST_F(CupsTest, OpeningTakesTheStakeAndShowsTheBetWithLeftDimmed) {
    open_cups(1000);
    EXPECT_EQ(amounts("spend"), std::vector<double>{50});
    EXPECT_EQ(root->money, 950);
    EXPECT_EQ(panel().money->text(), "$50");
    EXPECT_EQ(panel().btn_left->alpha, 0.5f);
    EXPECT_FALSE(panel().btn_left->live());
    EXPECT_TRUE(panel().btn_right->live());
    EXPECT_TRUE(panel().btn_all_in->live());
    EXPECT_EQ(played("sound_popup_surprise"), 1u);
    // The dimmed button answers no click.
    click("_surprise.mc_question.btn_left");
    EXPECT_EQ(root->money, 950);
    EXPECT_EQ(panel()._money_bet, 50);
}

// The same 220 row as in the sums table, but through real clicks and the HUD, so it also covers
// the events between panel and root.
TEST_F(CupsTest, ButtonsOnTheStageMoveTheMoneyThroughTheHud) {
    open_cups(220);
    EXPECT_EQ(root->money, 170);
    click("_surprise.mc_question.btn_all_in");
    EXPECT_EQ(root->money, 0);
    EXPECT_EQ(panel().money->text(), "$220");
    EXPECT_FALSE(panel().btn_right->live());
    EXPECT_FALSE(panel().btn_all_in->live());
    EXPECT_EQ(panel().btn_all_in->alpha, 0.5f);
    // Balances after successive Lefts, as the bet falls from 220 through 170, 120 and 70 to 20.
    const double balances[] = {50, 100, 150, 200};
    for (double b : balances) {
        click("_surprise.mc_question.btn_left");
        EXPECT_EQ(root->money, b);
    }
    EXPECT_EQ(panel().money->text(), "$20");
    // Left is still live at a bet of 20, yet the next click is refused because a full step of 50
    // is no longer there to give back.
    EXPECT_TRUE(panel().btn_left->live());
    click("_surprise.mc_question.btn_left");
    EXPECT_EQ(root->money, 200);
    EXPECT_EQ(panel()._money_earn, 40);
}

TEST_F(CupsTest, SkipGivesTheWholeBetBackAndLeavesForTheMap) {
    open_cups(1000);
    for (int i = 0; i < 3; ++i) click("_surprise.mc_question.btn_right");
    EXPECT_EQ(root->money, 800);
    // Kept so that the check at the end can show the cups were not moved by the Play click that
    // follows Skip.
    const float cup1_x = cups().cup1->x;
    click("_surprise.mc_question.btn_skip");
    EXPECT_EQ(root->money, 1000);
    // One payment of 200, covering the opening 50 and the three raises of 50, not one payment for
    // each step.
    EXPECT_EQ(amounts("earn"), (std::vector<double>{200}));
    // Neither Play nor a second Skip counts once Skip is taken.
    click("_surprise.mc_question.btn_play");
    click("_surprise.mc_question.btn_skip");
    run_ms(1200);
    EXPECT_EQ(root->screen(), "level select");
    // A second Skip that counted would have paid another 200 and left 1200.
    EXPECT_EQ(root->money, 1000);
    EXPECT_EQ(cups().cup1->x, cup1_x);
    EXPECT_EQ(cups().y, game::surprise_cups::PARKED_Y);
}

// Opening does not check the balance, so 0 becomes -50, with too little in hand for any raise.
// Skip returns the same 50 and ends at exactly 0.
TEST_F(CupsTest, OpeningWithNothingGoesBelowZeroAndSkipMakesItGood) {
    open_cups(0);
    EXPECT_EQ(root->money, -50);
    EXPECT_FALSE(panel().btn_left->live());
    EXPECT_FALSE(panel().btn_right->live());
    EXPECT_FALSE(panel().btn_all_in->live());
    click("_surprise.mc_question.btn_skip");
    EXPECT_EQ(root->money, 0);
}

// The round's bonus reaches the HUD a second after the score popup's Continue shows, so a
// quick player opens the bet before the money has landed.
TEST_F(CupsTest, MoneyLandingWhileTheBetIsOpenWakesTheButtons) {
    open_cups(0);
    ASSERT_FALSE(panel().btn_right->live());
    // Sent as the game's own money event rather than written to root->money, so the HUD applies it
    // and the open panel hears of the new balance: -50 + 2000 = 1950.
    send(game::ScreenEvent::CHANGE_MONEY, {{"money", 2000}, {"mod", "earn"}});
    run_ms(20);
    EXPECT_EQ(root->money, 1950);
    EXPECT_TRUE(panel().btn_right->live());
    EXPECT_TRUE(panel().btn_all_in->live());
    EXPECT_FALSE(panel().btn_left->live());
    click("_surprise.mc_question.btn_right");
    EXPECT_EQ(root->money, 1900);
    EXPECT_EQ(panel().money->text(), "$100");
}

TEST_F(CupsTest, TheRightPickPaysThePrizeOnce) {
    open_cups(1000);
    // The first game makes ten swaps. The ball travels with cup2, so cup2 is the right pick
    // wherever the shuffle leaves it.
    EXPECT_EQ(play_to_pick(), 10);
    release_over(*cups().cup2);
    release_over(*cups().cup2);  // a second pick is ignored
    release_over(*cups().cup1);
    run_ms(1600);
    EXPECT_EQ(cups().picked(), "cup2");
    // The prize is paid on its own, without the stake on top: 1000 - 50 + 500 = 1450.
    EXPECT_EQ(root->money, 950 + 500);
    EXPECT_EQ(amounts("earn"), std::vector<double>{500});
    run_ms(1000);
    EXPECT_FLOAT_EQ(cups().mc_correct->alpha, 1);
    EXPECT_FLOAT_EQ(cups().mc_wrong->alpha, 0);
    EXPECT_EQ(cups().correct_text->text(), "You won $500!");
    EXPECT_FLOAT_EQ(cups().btn_continue->alpha, 1);
    click("_surprise.btn_continue");
    EXPECT_EQ(played("sound_button"), 2u);  // Play and Continue
    run_ms(1100);
    EXPECT_EQ(root->screen(), "level select");
}

TEST_F(CupsTest, AWrongPickLiftsTheBallsCupAndPaysNothing) {
    open_cups(1000);
    click("_surprise.mc_question.btn_right");  // bet 100, prize 200
    play_to_pick();
    // The height at rest, read before the release, so that even a slight rise of the wrong cup
    // would show below.
    const float wrong_y = cups().cup3->y;
    release_over(*cups().cup3);
    // y grows downwards on the stage, so the smallest y seen is the highest point a cup reached.
    float cup2_top = cups().cup2->y, cup3_top = cups().cup3->y;
    // The lift goes up and comes back down within these 90 frames, about 1.5 s. Its peak has to be
    // caught frame by frame, as the cup is back on PLACE_Y by the end.
    for (int f = 0; f < 90; ++f) {
        rt->frame({});
        cup2_top = std::min(cup2_top, cups().cup2->y);
        cup3_top = std::min(cup3_top, cups().cup3->y);
    }
    EXPECT_NEAR(cup2_top, game::surprise_cups::PLACE_Y - game::surprise_cups::LIFT, 0.01);
    EXPECT_EQ(cup3_top, wrong_y);
    EXPECT_FLOAT_EQ(cups().cup2->y, game::surprise_cups::PLACE_Y);
    run_ms(1100);
    EXPECT_EQ(cups().picked(), "cup3");
    EXPECT_FLOAT_EQ(cups().mc_wrong->alpha, 1);
    EXPECT_FLOAT_EQ(cups().mc_correct->alpha, 0);
    EXPECT_TRUE(amounts("earn").empty());
    // The opening 50 and one raise of 50 are lost, and nothing comes back.
    EXPECT_EQ(root->money, 900);
}

// Tries a release in each phase before picking is allowed, then a miss when it is allowed. A miss
// must not use up the pick, which the last release on cup1 proves.
TEST_F(CupsTest, ReleasesBeforeTheShuffleEndsOrOffTheCupsPickNothing) {
    open_cups(1000);
    // During the bet.
    release_over(*cups().cup1);
    release_over(*cups().child("table"));
    EXPECT_EQ(cups().picked(), "");
    click("_surprise.mc_question.btn_play");
    run_ms(1200);  // the panel has gone; the cups are rising
    release_over(*cups().cup2);
    run_ms(2000);  // swapping
    // Without a swap under way the next two releases would prove nothing about the shuffle, so the
    // test stops here if the timing is off.
    ASSERT_GT(cups().vCurStep, 0);
    release_over(*cups().cup2);
    release_over(*cups().cup3);
    EXPECT_EQ(cups().picked(), "");
    while (cups().vBusy) rt->frame({});
    // Over the table beside the cups.
    engine::Vec2 beside = cups().local_to_stage({0, -150});
    rt->stage.pointer_down(beside);
    rt->stage.pointer_up(beside);
    rt->frame({});
    EXPECT_EQ(cups().picked(), "");
    EXPECT_FALSE(cups().vBusy);
    release_over(*cups().cup1);
    EXPECT_EQ(cups().picked(), "cup1");
}

// Eight games in a row on one stage. The swaps go from 10 to 17 while the time for a swap falls
// from 0.5 s to 0.2 s, and the eighth game shows that the speed stays at the floor.
TEST_F(CupsTest, EveryGameIsOneSwapLongerAndQuickerDownToTheFloor) {
    root->money = 1000;
    // In doubles the fifth step of 0.05 leaves a hair above 0.25, so a sixth follows: 0.2.
    const double speeds[] = {0.5, 0.45, 0.4, 0.35, 0.3, 0.25, 0.2, 0.2};
    for (int game = 0; game < 8; ++game) {
        SCOPED_TRACE("game " + std::to_string(game + 1));
        EXPECT_NEAR(cups().vSpeed, speeds[game], 1e-9);
        // Read before Play, because vSpeed is lowered from game to game and the gaps measured
        // below belong to this one.
        const double speed = cups().vSpeed;
        open_cups(root->money);
        click("_surprise.mc_question.btn_play");
        // Follow the shuffle frame by frame: when each swap starts, how high and low the cups
        // go, and that no cup ever jumps.
        std::vector<double> starts;
        std::vector<float> lows, highs;
        int last = 0;
        // Positions in the previous frame, against which each cup's movement is measured.
        std::array<engine::Vec2, 3> before{};
        auto cup_at = [&](int i) { return cups().child("cup" + std::to_string(i + 1)); };
        for (int i = 0; i < 3; ++i) before[size_t(i)] = {cup_at(i)->x, cup_at(i)->y};
        for (int f = 0; f < 60 * 30 && cups().vBusy; ++f) {
            rt->frame({});
            // A new swap: note its time and open its own extremes. The huge starting values give
            // way to the first height recorded.
            if (cups().vCurStep != last && cups().vCurStep > 0) {
                starts.push_back(rt->clock.now_ms());
                lows.push_back(1e9f);
                highs.push_back(-1e9f);
            }
            last = cups().vCurStep;
            for (int i = 0; i < 3; ++i) {
                engine::Node* c = cup_at(i);
                const engine::Vec2 now{c->x, c->y};
                // Neighbouring places are 149.5 apart, so a cup set down on another place in one
                // frame breaks the limit of 45. The longest ordinary trip, 299 in 0.2 s, averages
                // about 25 a frame, which leaves room for uneven motion.
                ASSERT_LT(std::hypot(now.x - before[size_t(i)].x, now.y - before[size_t(i)].y), 45)
                    << "cup" << i + 1 << " jumped";
                before[size_t(i)] = now;
                // Heights count only during a swap; before the first one the cups rise for the
                // reveal, which would spoil the extremes.
                if (!starts.empty() && cups().vCurStep > 0) {
                    lows.back() = std::min(lows.back(), c->y);
                    highs.back() = std::max(highs.back(), c->y);
                }
            }
        }
        ASSERT_FALSE(cups().vBusy);
        EXPECT_EQ(int(starts.size()), 10 + game);
        // Starts are seen on frame boundaries, so a gap may differ from the set time by up to one
        // frame.
        for (size_t i = 1; i < starts.size(); ++i)
            EXPECT_NEAR(starts[i] - starts[i - 1], speed * 1000, 1000.0 / 60 + 1e-6);
        // Both cups of a swap leave the line, one over and one under by more than 70; were they to
        // slide along the line, they would pass through each other.
        for (size_t i = 0; i < lows.size(); ++i) {
            EXPECT_LT(lows[i], game::surprise_cups::PLACE_Y - 70) << "no cup passed above the line in swap " << i;
            EXPECT_GT(highs[i], game::surprise_cups::PLACE_Y + 70) << "no cup passed below the line in swap " << i;
        }
        // The cups stand on the three places in the order of the place list, the ball under cup2.
        for (size_t place = 0; place < 3; ++place) {
            engine::Node* c = cups().child(cups().vList[place]);
            // The left, middle and right places, 149.5 apart.
            const float want = place == 0 ? -151.85f : place == 1 ? -2.35f : 147.15f;
            EXPECT_NEAR(c->x, want, 0.51) << cups().vList[place];
            EXPECT_FLOAT_EQ(c->y, game::surprise_cups::PLACE_Y);
            // The shadow list must be reordered along with the cups, or a shadow would move with
            // the wrong cup in the next swap.
            EXPECT_EQ(cups().vList_shadow[place], cups().vList[place] + "_shadow");
        }
        EXPECT_EQ(cups().ball->x, cups().cup2->x);
        EXPECT_TRUE(cups().ball->visible);
        EXPECT_EQ(cups().vCurStep, 0);
        EXPECT_EQ(cups().vMaxStep, 10 + game);
        // cup1 is a losing pick, so each game costs its stake of 50 and the run ends with 600,
        // enough to open every bet.
        release_over(*cups().cup1);
        run_ms(2600);
        click("_surprise.btn_continue");
        run_ms(1100);
    }
    EXPECT_NEAR(cups().vSpeed, 0.2, 1e-9);
}

// Two finished games lower the speed from 0.5 to 0.45 and then 0.4, and raise the swaps from 10 to
// 12. Both picks lose, so neither winning nor losing money plays a part in the timing.
TEST_F(CupsTest, TheThirdGameOfARunMakesTwelveSwapsOfPointFourSeconds) {
    root->money = 1000;
    play_game("cup1");
    play_game("cup3");
    EXPECT_DOUBLE_EQ(cups().vSpeed, 0.4);
    open_cups(root->money);
    const double t0 = rt->clock.now_ms();
    EXPECT_EQ(play_to_pick(), 12);
    // 1 s of the panel's fade, 1.5 s of the reveal, then the swaps.
    EXPECT_NEAR(rt->clock.now_ms() - t0, 1000 + 1500 + 12 * 400, 12 * 1000.0 / 60 + 20);
}

}  // namespace
