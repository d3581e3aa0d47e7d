// The slot wheel: how the strip is read, then whole visits opened by the root as after a round.
#include <gtest/gtest.h>

#include <cmath>

#include "game/rewards/slot_prizes.h"
#include "game/ui/guide_character.h"
#include "reward_test_support.h"

namespace {

using game::slot_prizes;

// One possible draw and everything it must lead to. In every row cell and marked add up to 21:
// step 0 gives 13 and 8, step 8 gives 21 and 0, and step 9 wraps round to 12 and 9.
struct draw_case {
    int k;
    int cell;
    // Place of the prize among the ten, 0 to 9; it is also the cell the strip's window must show.
    int marked;
    const char* present;
    // 0 when the prize is a hint.
    double money;
    // Otherwise the index into root->hints: 0 normal, 1 flashlight, 2 specific.
    int hint;  // -1 for money
};

// k is the drawn step; the strip stops at 2359.55 + 180 k.
const draw_case DRAWS[] = {
    {0, 13, 8, "$800", 800, -1},   {1, 14, 7, "$700", 700, -1}, {2, 15, 6, "Special item Hint", 0, 2},
    {3, 16, 5, "$500", 500, -1},   {4, 17, 4, "$400", 400, -1}, {5, 18, 3, "Normal Hint", 0, 0},
    {6, 19, 2, "$200", 200, -1},   {7, 20, 1, "$100", 100, -1}, {8, 21, 0, "Flashlight Hint", 0, 1},
    {9, 12, 9, "$1000", 1000, -1},
};

TEST(SlotPrizes, TheCellIsReadFromTheFinalYAndCountsRoundEveryTenCells) {
    for (const auto& d : DRAWS) {
        SCOPED_TRACE(d.k);
        // The strip's y is a float on the node.
        const float y = game::slot_wheel::SPIN_Y + float(game::slot_wheel::SPIN_BASE + 180.0 * d.k);
        // For step 0, 2359.55 / 180 is about 13.1, so cell 13. For step 9, 3979.55 / 180 is about
        // 22.1; 22 lies past the last cell and counts as 12.
        EXPECT_EQ(slot_prizes::cell_of(y), d.cell);
        const auto p = slot_prizes::of_cell(d.cell);
        EXPECT_EQ(p.marked, d.marked);
        EXPECT_EQ(p.present, d.present);
        EXPECT_EQ(p.money, d.money);
        EXPECT_EQ(p.hint, d.hint);
        // The same prize must be found by its place as by its cell.
        EXPECT_EQ(slot_prizes::at_place(d.marked).present, d.present);
    }
    // Cells run from 12 to 21 and y goes to the nearest one: 89 past cell 12 is still 12, 91 past
    // it is 13. Cell 22 wraps to 12, while 31 wraps to 21.
    EXPECT_EQ(slot_prizes::cell_of(22 * 180.0), 12);
    EXPECT_EQ(slot_prizes::cell_of(12 * 180.0 + 89), 12);
    EXPECT_EQ(slot_prizes::cell_of(12 * 180.0 + 91), 13);
    EXPECT_EQ(slot_prizes::cell_of(31 * 180.0), 21);
}

class SlotTest : public rewardtest::RewardTest {
protected:
    // The wait lets the popup finish closing; until the intro is closed the spin button does
    // nothing.
    void close_intro() {
        click("_wheel.popup.btn_continue");
        run_ms(1100);
    }
    // Newest event of the type, or nullptr if there is none. The pointer refers into bus.events,
    // so it must not be kept across a clear or further events.
    const playtest::recorded* last(const std::string& type) const {
        for (auto it = bus.events.rbegin(); it != bus.events.rend(); ++it)
            if (it->type == type) return &*it;
        return nullptr;
    }
};

TEST_F(SlotTest, EachDrawStopsOnItsCellShowsItAndPaysItsPrize) {
    for (const auto& d : DRAWS) {
        SCOPED_TRACE("k = " + std::to_string(d.k));
        // All ten visits run in one game, so the events, the money and the hints are put back each
        // time; otherwise the prizes would add up from draw to draw.
        bus.events.clear();
        root->money = 300;
        root->hints = {3, 1, 1};
        open_wheel();
        close_intro();
        // Rolls a chosen step instead of pressing the button, so each of the ten outcomes is
        // reached without depending on the random generator.
        wheel().roll(d.k);
        // The strip stops between 7900 and 8100 ms. Nothing may be sent before that, not even by
        // opening the wheel or closing the intro.
        run_ms(7900);
        EXPECT_TRUE(bus.events.empty()) << "paid before the strip stopped";
        run_ms(200);
        EXPECT_NEAR(wheel().strip1->y, 2359.55 + 180.0 * d.k, 0.01);
        EXPECT_EQ(wheel().marked, d.marked);
        EXPECT_EQ(wheel().present, d.present);
        // What the player sees in the window is the prize paid.
        EXPECT_EQ(wheel().strip_window->cell_in_window(), d.marked);
        // Distance from the marked cell, brought into -900 to 900 because the strip repeats every
        // 1800 (ten cells of 180). A difference of 1800 gives 4500 mod 1800 - 900 = 0, and 1799
        // gives -1, so being just short of a full turn still counts as close.
        const double off = std::fmod(wheel().strip_window->offset() - 180.0 * d.marked + 1800 + 900, 1800) - 900;
        EXPECT_NEAR(off, 0, 0.01) << "the window is not lined up on the cell";

        std::array<double, 3> hints{3, 1, 1};
        // For example, step 5 turns {3, 1, 1} into {4, 1, 1}; a money prize leaves the hints as
        // they were.
        if (d.hint >= 0) hints[size_t(d.hint)] += 1;
        EXPECT_EQ(root->hints, hints);
        EXPECT_EQ(root->money, 300 + d.money);
        EXPECT_EQ(bus.count(game::ScreenEvent::CHANGE_MONEY), d.hint >= 0 ? 0u : 1u);
        if (d.hint < 0) {
            EXPECT_EQ(amounts("earn"), std::vector<double>{d.money});
        }
        // Sent once for a money prize too. The assertion also protects the next line, which uses
        // last() without checking for nullptr.
        ASSERT_EQ(bus.count(game::ScreenEvent::UPDATE_HINTS), 1u);
        const auto& p = last(game::ScreenEvent::UPDATE_HINTS)->parameter;
        // A missing key reads as -1, which no expected count can equal.
        EXPECT_EQ(p.value("normal_hints", -1.0), hints[0]);
        EXPECT_EQ(p.value("flashlight_hints", -1.0), hints[1]);
        EXPECT_EQ(p.value("specific_hints", -1.0), hints[2]);
        // The prize is paid before the result popup opens.
        EXPECT_EQ(bus.events.back().type, game::ScreenEvent::UPDATE_HINTS);
        run_ms(1100);
        EXPECT_EQ(wheel().popup2->_counter->text(), d.present);
        EXPECT_FLOAT_EQ(wheel().popup2->scale_x, 1);
        click("_wheel.popup2.btn_continue");
        run_ms(2200);
        EXPECT_EQ(root->screen(), "level select");
        EXPECT_EQ(wheel().y, game::slot_wheel::PARKED_Y);
    }
}

TEST_F(SlotTest, OneSpinPerVisitFromTheSpinButtonOnly) {
    open_wheel();
    // Before the intro is closed the spin button does nothing.
    click("_wheel.spin_btn");
    EXPECT_FLOAT_EQ(wheel().strip1->y, game::slot_wheel::SPIN_Y);
    EXPECT_EQ(played("sound_wheel"), 0u);
    close_intro();
    EXPECT_FLOAT_EQ(wheel().spin_btn->alpha, 1);
    // A copy of the generator in its present state, so its next draw foretells the wheel's. It
    // must be taken right before the click: any other draw in between would put the two out of
    // step.
    engine::Random twin = rt->random;
    const int64_t k = twin.range(0, 9);
    click("_wheel.spin_btn");
    EXPECT_EQ(played("sound_wheel"), 1u);
    run_ms(3000);
    click("_wheel.spin_btn");  // during the spin
    // With the 3000 ms before it this passes the end of the spin. A click that restarted the strip
    // would leave it elsewhere or still moving.
    run_ms(5200);
    EXPECT_NEAR(wheel().strip1->y, 2359.55 + 180.0 * double(k), 0.01);
    EXPECT_NEAR(wheel().spin_btn->alpha, 0.7, 1e-6);
    EXPECT_NEAR(wheel().spin_btn->scale_x, 0.8, 1e-6);
    EXPECT_NEAR(wheel().spin_btn->scale_y, 0.9, 1e-6);
    click("_wheel.spin_btn");  // after it
    // Longer than a whole spin, so a second one would have finished and been paid by now.
    run_ms(9000);
    EXPECT_NEAR(wheel().strip1->y, 2359.55 + 180.0 * double(k), 0.01);
    EXPECT_EQ(played("sound_wheel"), 1u);
    EXPECT_EQ(bus.count(game::ScreenEvent::UPDATE_HINTS), 1u);
    // At most one, since the step is random here and a hint prize sends no money event.
    EXPECT_LE(bus.count(game::ScreenEvent::CHANGE_MONEY), 1u);
}

TEST_F(SlotTest, TheGuideComesAndGoesAndThePopupsStandInOnePlaceEitherWay) {
    // Filled by the "yes" pass and compared in the "no" pass, so the order of the two matters.
    engine::Rect with_guide{};
    for (const char* with : {"yes", "no"}) {
        SCOPED_TRACE(std::string("has_character ") + with);
        const bool guide = std::string(with) == "yes";
        root->has_character = with;
        open_wheel();
        EXPECT_EQ(wheel().popup->x, game::slot_wheel::POPUP_X);
        EXPECT_EQ(wheel().popup->y, game::slot_wheel::POPUP_Y);
        run_ms(1000);
        EXPECT_EQ(root->character->cha->alpha > 0.5f, guide);
        close_intro();
        wheel().roll(3);
        // Covers the spin and the opening of the result popup, so the panel is measured at its
        // final size.
        run_ms(9200);
        EXPECT_EQ(wheel().popup2->x, game::slot_wheel::POPUP_X);
        EXPECT_EQ(wheel().popup2->y, game::slot_wheel::POPUP_Y);
        engine::Rect panel = wheel().popup2->child("panel")->stage_bounds();
        if (guide) {
            // Clear of the guide, and above the hint bar.
            EXPECT_GE(panel.x, root->character->stage_bounds().right());
            EXPECT_LE(panel.bottom(), 486 + 12);
            with_guide = panel;
        } else {
            EXPECT_EQ(panel.x, with_guide.x);
            EXPECT_EQ(panel.y, with_guide.y);
        }
        click("_wheel.popup2.btn_continue");
        run_ms(2200);
        EXPECT_EQ(root->screen(), "level select");
        EXPECT_NEAR(root->character->cha->alpha, 0, 1e-6);
    }
}

}  // namespace
