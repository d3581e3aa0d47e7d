// The hint buttons, the buy buttons and the flashlight hint: stock shown and spent, prices at
// their bound, the disabled state, the instruction popup of the specific-item hint.
#include "hints_play_support.h"

namespace playtest {
namespace {

using game::ScreenEvent;

class HintsTest : public PlayTest {};

TEST_F(HintsTest, ButtonsShowTheirStockAndAreDisabledAtZero) {
    // Created disabled: nothing is usable before the first UPDATE_HINTS.
    for (auto* b : {static_cast<game::hint_button*>(bar().mc_hint_normal.get()),
                    static_cast<game::hint_button*>(bar().mc_hint_flashlight.get()),
                    static_cast<game::hint_button*>(bar().mc_hint_specific.get())}) {
        // The root already holds a stock of [3, 1, 1] here, yet that alone enables nothing: the
        // buttons wait for the event.
        EXPECT_FALSE(b->hint_enabled) << b->name;
        EXPECT_FLOAT_EQ(b->alpha, 0.3f) << b->name;
    }
    // Three different amounts with the zero in the middle, so a button that read another one's key
    // would show the wrong text or state.
    send_stock(2, 0, 5);
    struct Case {
        game::hint_button* button;
        const char* text;
        bool enabled;
    };
    const Case cases[] = {{bar().mc_hint_normal.get(), "2", true},
                          {bar().mc_hint_flashlight.get(), "0", false},
                          {bar().mc_hint_specific.get(), "5", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.button->counter_hints->text(), c.text) << c.button->name;
        EXPECT_EQ(c.button->hint_enabled, c.enabled) << c.button->name;
        EXPECT_FLOAT_EQ(c.button->alpha, c.enabled ? 1.f : 0.3f) << c.button->name;
        // Being disabled means having no handlers at all, for the click as well as for the hover,
        // and not just a fainter look.
        EXPECT_EQ(c.button->has_handler(engine::PointerType::Click), c.enabled) << c.button->name;
        EXPECT_EQ(c.button->has_handler(engine::PointerType::Over), c.enabled) << c.button->name;
    }
}

TEST_F(HintsTest, NormalAndFlashlightSpendOneAndFireTheirHint) {
    bus.listen({ScreenEvent::FIRE_HINT, ScreenEvent::UPDATE_HINTS});
    send_stock(3, 1, 1);
    // listen is already active when send_stock sends its UPDATE_HINTS. Without this clear, the
    // type list below would start with that event and the final count of zero could not hold.
    bus.events.clear();
    click_bar("mc_hint_normal");
    EXPECT_EQ(root->hints[0], 2);
    EXPECT_EQ(bar().mc_hint_normal->counter_hints->text(), "2");
    // Compares the whole list, so one click must produce this event and nothing else.
    ASSERT_EQ(bus.types(), std::vector<std::string>{ScreenEvent::FIRE_HINT});
    EXPECT_EQ(bus.events[0].parameter["hint_type"], "normal");

    click_bar("mc_hint_flashlight");
    EXPECT_EQ(root->hints[1], 0);
    EXPECT_FALSE(bar().mc_hint_flashlight->hint_enabled) << "the last one disables the button";
    ASSERT_EQ(bus.events.size(), 2u);
    EXPECT_EQ(bus.events[1].parameter["hint_type"], "flashlight");

    // A disabled button ignores clicks: no hint goes below zero.
    click_bar("mc_hint_flashlight");
    EXPECT_EQ(root->hints[1], 0);
    EXPECT_EQ(bus.events.size(), 2u);
    EXPECT_EQ(bus.count(ScreenEvent::UPDATE_HINTS), 0u) << "the buttons write the root themselves";
}

TEST_F(HintsTest, FlashlightClipPlaysOnlyForTheFlashlightAndCountsIt) {
    auto& clip = *root->flashlight_hint;
    root->hints_used_per_level = 0;
    // Sent straight to the bus, past the buttons, so no stock is spent and only the reaction of
    // the clip is tested.
    send(ScreenEvent::FIRE_HINT, {{"hint_type", "normal"}});
    run_ms(100);
    EXPECT_EQ(clip.current_frame(), 1);
    EXPECT_FALSE(clip.visible);
    EXPECT_EQ(root->hints_used_per_level, 0);

    // The count runs on through the whole test, so the checks compare with this starting value.
    const size_t sounds = played("sound_hint_flashlight");
    send(ScreenEvent::FIRE_HINT, {{"hint_type", "flashlight"}});  // no round running: it still plays
    run_ms(100);
    EXPECT_TRUE(clip.playing());
    EXPECT_GE(clip.current_frame(), 2);
    EXPECT_TRUE(clip.visible);
    EXPECT_FALSE(clip.mouse_enabled) << "the scene beneath stays clickable";
    EXPECT_EQ(root->hints_used_per_level, 1);
    EXPECT_EQ(played("sound_hint_flashlight"), sounds + 1);

    // Long enough for the clip to run out. The sound count is checked again afterwards to show
    // that the clip did not start over.
    run_ms(3000);
    EXPECT_EQ(clip.current_frame(), 1) << "back to its idle frame";
    EXPECT_FALSE(clip.playing());
    EXPECT_FALSE(clip.visible);
    EXPECT_EQ(played("sound_hint_flashlight"), sounds + 1);
}

TEST_F(HintsTest, BuyingNeedsMoreMoneyThanThePrice) {
    bus.listen({ScreenEvent::CHANGE_MONEY, ScreenEvent::SHOW_NOTIFICATION});
    struct Case {
        const char* buy;
        // Index into the root's hints: 0 normal, 1 flashlight, 2 specific.
        unsigned position;
        double price;
        double money;
        bool bought;
    };
    // The price itself is not enough: 6000 for 6000 is refused, 6001 buys. The 9000.5 case shows
    // that a fraction above the price will do.
    const Case cases[] = {
        {"buy_normal", 0, 6000, 6000, false},      {"buy_normal", 0, 6000, 6001, true},
        {"buy_normal", 0, 6000, 100, false},       {"buy_flashlight", 1, 9000, 9000, false},
        {"buy_flashlight", 1, 9000, 9000.5, true}, {"buy_specific", 2, 7000, 7000, false},
        {"buy_specific", 2, 7000, 20000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.buy) + " with " + std::to_string(c.money));
        // Starts every case from an empty stock, so a purchase must move the count from 0 to 1 and
        // turn a disabled button on.
        send_stock(0, 0, 0);
        root->money = c.money;
        bus.events.clear();
        click_bar(c.buy);
        auto& button = c.position == 0   ? static_cast<game::hint_button&>(*bar().mc_hint_normal)
                       : c.position == 1 ? static_cast<game::hint_button&>(*bar().mc_hint_flashlight)
                                         : static_cast<game::hint_button&>(*bar().mc_hint_specific);
        // Either the purchase or the refusal, never both. As an ASSERT it also protects the access
        // to the first event below.
        ASSERT_EQ(bus.events.size(), 1u);
        if (c.bought) {
            EXPECT_EQ(bus.events[0].type, ScreenEvent::CHANGE_MONEY);
            EXPECT_EQ(bus.events[0].parameter["money"], c.price);
            EXPECT_EQ(bus.events[0].parameter["mod"], "spend");
            // With 9000.5 in hand and a price of 9000, 0.5 remains. The button only sends the
            // event; the subtraction happens in the HUD that listens to it.
            EXPECT_DOUBLE_EQ(root->money, c.money - c.price) << "the top HUD took it off";
            EXPECT_EQ(root->hints[c.position], 1);
            EXPECT_EQ(button.counter_hints->text(), "1");
            EXPECT_TRUE(button.hint_enabled) << "usable at once";
        } else {
            EXPECT_EQ(bus.events[0].type, ScreenEvent::SHOW_NOTIFICATION);
            EXPECT_EQ(bus.events[0].parameter["mess"], "You have no enough money...");
            EXPECT_DOUBLE_EQ(root->money, c.money);
            EXPECT_EQ(root->hints[c.position], 0);
            EXPECT_FALSE(button.hint_enabled);
        }
    }
}

TEST_F(HintsTest, BoughtHintIsUsableAndStockHasNoUpperBound) {
    send_stock(0, 4, 0);
    root->money = 100000;
    click_bar("buy_flashlight");
    click_bar("buy_flashlight");
    // 4 in stock plus two bought gives 6, and the money falls from 100000 to 82000, which still
    // covers the normal hint bought next.
    EXPECT_EQ(root->hints[1], 6);
    EXPECT_DOUBLE_EQ(root->money, 100000 - 2 * 9000);
    click_bar("buy_normal");
    ASSERT_TRUE(bar().mc_hint_normal->hint_enabled);
    click_bar("mc_hint_normal");
    EXPECT_EQ(root->hints[0], 0);
    EXPECT_FALSE(bar().mc_hint_normal->hint_enabled);
}

TEST_F(HintsTest, SpecificButtonOnlyShowsItsInstruction) {
    bus.listen({ScreenEvent::FIRE_HINT, ScreenEvent::UPDATE_HINTS, ScreenEvent::CHANGE_MONEY});
    send_stock(3, 1, 2);
    bus.events.clear();
    auto& popup = *root->mc_hint_specific_popup;
    click_bar("mc_hint_specific");
    EXPECT_EQ(root->hints[2], 2) << "spent on the inventory, not here";
    EXPECT_TRUE(bus.events.empty());
    // The popup lines up with the button's origin on the stage, while its height is fixed.
    EXPECT_FLOAT_EQ(popup.x, bar().mc_hint_specific->local_to_stage({0, 0}).x);
    EXPECT_FLOAT_EQ(popup.y, 485.95f);
    run_ms(1000);
    EXPECT_NEAR(popup.alpha, 1, 0.01);
    // 2.9 s after the click the popup is still fully shown; by 4.1 s, after the next wait, it has
    // faded and is parked left of the stage.
    run_ms(1900);
    EXPECT_NEAR(popup.alpha, 1, 0.01) << "held for 2 s";
    run_ms(1200);
    EXPECT_FLOAT_EQ(popup.x, -500);
    EXPECT_NEAR(popup.alpha, 0, 0.01);

    // Disabled, it answers nothing.
    send_stock(3, 1, 0);
    engine::PointerEvent e;
    // A disabled button has no click handler, so a click would not get this far. The direct call
    // checks that the method refuses by itself.
    bar().mc_hint_specific->fire_hint(e);
    run_ms(500);
    EXPECT_FLOAT_EQ(popup.x, -500);
}

TEST_F(HintsTest, HoverGrowsHintAndBuyButtons) {
    // A hint button reacts to the pointer only while it is enabled, so each needs at least one in
    // stock.
    send_stock(1, 1, 1);
    for (const char* name : {"mc_hint_normal", "buy_specific"}) {
        engine::Node* n = node(std::string("gui_bottom.") + name);
        ASSERT_NE(n, nullptr);
        rt->stage.pointer_move(centre_of(*n));
        run_ms(600);
        EXPECT_NEAR(n->scale_x, 1.1, 0.01) << name;
        // A point well above the bar, so the pointer leaves the button and the growth runs back.
        rt->stage.pointer_move({437, 200});
        run_ms(600);
        EXPECT_NEAR(n->scale_x, 1, 0.01) << name;
    }
}

TEST_F(HintsTest, BarLiesAcrossTheBottomLeftOfTheInventory) {
    engine::Rect b = bar().stage_bounds();
    EXPECT_GE(b.x, -1);
    // The bar as a whole may reach 12 past the inventory's edge; the buttons checked below get no
    // such allowance.
    EXPECT_LE(b.x + b.w, game::INVENTORY_LEFT + 12) << "the inventory has the rest";
    EXPECT_LE(b.y, game::BAR_TOP);
    EXPECT_GE(b.y + b.h, 576);
    for (const char* name :
         {"mc_hint_normal", "mc_hint_flashlight", "mc_hint_specific", "buy_normal", "buy_flashlight", "buy_specific"}) {
        engine::Rect c = node(std::string("gui_bottom.") + name)->stage_bounds();
        EXPECT_GE(c.y, game::BAR_TOP) << name;
        EXPECT_LE(c.y + c.h, 576) << name;
        EXPECT_LE(c.x + c.w, game::INVENTORY_LEFT) << name;
    }
    // Shown on the scenes' screens only.
    EXPECT_TRUE(bar().visible);
    // Leaves the title screen. The fixture switched the bar on by hand, so finding it hidden
    // afterwards shows that the root did it.
    click("btn_new_game");
    run_ms(2500);
    EXPECT_FALSE(bar().visible);
}

}  // namespace
}  // namespace playtest
