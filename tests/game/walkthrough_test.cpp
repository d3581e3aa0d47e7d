// The hint walkthrough: its four popups in order, passed by OK or by the control each points
// at, spending nothing, and handing round 1 back to its scene at the end.
#include "hints_play_support.h"

namespace playtest {
namespace {

using game::ScreenEvent;

// The scene is a fake that counts how often the walkthrough hands over to it. Each test starts
// from the same stock and money, so anything spent shows as a difference from 3, 1, 1 and 50000.
class WalkthroughTest : public PlayTest {
protected:
    // Held here as well as by the root, so its call counter can still be read after a test has
    // taken the scene off the root.
    std::shared_ptr<fake_level1> scene;

    void SetUp() override {
        PlayTest::SetUp();
        scene = engine::make<fake_level1>();
        scene->name = "level1";
        root->add_child_at(scene, 0);
        // Same order as root->hints: index 0 is the normal hint and index 1 the flashlight hint.
        send_stock(3, 1, 1);
        root->money = 50000;
        // Listening starts once stock and money are set, so the set-up itself leaves nothing in
        // bus.events. An event of these kinds makes expect_nothing_spent fail.
        bus.listen({ScreenEvent::FIRE_HINT, ScreenEvent::CHANGE_MONEY, ScreenEvent::UPDATE_HINTS,
                    ScreenEvent::SHOW_NOTIFICATION});
    }

    // Index i holds the popup of step i + 1. The array is static and refilled from the root on
    // each call, so the result owns nothing and a later call overwrites it.
    game::walkthrough_popup* const* popups() {
        static game::walkthrough_popup* p[4];
        p[0] = root->popup_hint_normal.get();
        p[1] = root->popup_hint_flashlight.get();
        p[2] = root->popup_hint_selected.get();
        p[3] = root->popup_buy_hint.get();
        return p;
    }

    // The popup on stage, by number 1 to 4; 0 when all are parked.
    int shown() {
        int on = 0;
        // A popup counts as on stage when its x is not exactly PARKED_X. With only
        // popup_hint_selected moved, i = 2 matches and the result is 3. If two are out the
        // expectation fails and the later one is returned.
        for (int i = 0; i < 4; ++i)
            if (popups()[i]->x != game::walkthrough_popup::PARKED_X) {
                EXPECT_EQ(on, 0) << "one popup at a time";
                on = i + 1;
            }
        return on;
    }

    // The defaults are the values from SetUp. A test that has bought something passes the new
    // totals and must clear bus.events first.
    void expect_nothing_spent(std::array<double, 3> stock = {3, 1, 1}, double money = 50000) {
        EXPECT_EQ(root->hints, stock);
        EXPECT_DOUBLE_EQ(root->money, money);
        // The message is evaluated only when the expectation fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(bus.events.empty()) << bus.events.front().type;
    }
};

TEST_F(WalkthroughTest, FourStepsByOkInOrderAtTheirControls) {
    struct Step {
        const char* popup;
        engine::Node* control;
        // Only the height is a fixed number; the expected x is taken from the control itself when
        // the step is checked.
        float y;
    };
    const Step steps[] = {{"popup_hint_normal", bar().mc_hint_normal.get(), 471.75f},
                          {"popup_hint_flashlight", bar().mc_hint_flashlight.get(), 471.75f},
                          {"popup_hint_selected", bar().mc_hint_specific.get(), 471.75f},
                          {"popup_buy_hint", bar().buy_flashlight.get(), 554}};
    root->show_walkthrough("normal hint");
    EXPECT_TRUE(root->is_in_walkthrough);
    // Each turn starts with popup i + 1 just shown and ends with the click on its OK, which brings
    // up the next one or, after the fourth, ends the walkthrough.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(steps[i].popup);
        EXPECT_EQ(root->walkthrough_index, i + 1);
        EXPECT_EQ(root->walkthrough_end, i == 3) << "set once the last step is reached";
        EXPECT_EQ(shown(), i + 1);
        auto* p = root->child(steps[i].popup);
        // Must be read before any time runs: one second later the same popup is expected to be
        // fully opaque.
        EXPECT_LT(p->alpha, 0.2) << "fades in";
        EXPECT_FLOAT_EQ(p->x, steps[i].control->local_to_stage({0, 0}).x);
        EXPECT_FLOAT_EQ(p->y, steps[i].y);
        run_ms(1000);
        EXPECT_NEAR(p->alpha, 1, 0.01);
        // Counted just before the click, so sounds played in earlier steps do not matter.
        const size_t button_sounds = played("sound_button");
        // click returns the node that took it. Comparing it with the button proves that nothing
        // else on the stage lies over the OK.
        EXPECT_EQ(click(std::string(steps[i].popup) + ".btn_ok"), p->find("btn_ok"));
        EXPECT_EQ(played("sound_button"), button_sounds + 1);
        EXPECT_EQ(scene->after_walkthrough_calls, i == 3 ? 1 : 0);
    }
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(root->is_in_walkthrough);
    EXPECT_EQ(root->walkthrough_index, 1);
    EXPECT_TRUE(root->walkthrough_end) << "never reset";
    expect_nothing_spent();
}

TEST_F(WalkthroughTest, EachControlPassesOnlyItsOwnStepAndSpendsNothing) {
    root->show_walkthrough("normal hint");
    run_ms(1000);
    // The buy button does nothing before the walkthrough has first reached its end.
    click_bar("buy_flashlight");
    // walkthrough_end is still false here, so the buy button neither moves the step on nor ends
    // the walkthrough.
    EXPECT_EQ(root->walkthrough_index, 1);
    click_bar("mc_hint_flashlight");
    EXPECT_EQ(root->walkthrough_index, 1) << "not its step";
    click_bar("mc_hint_normal");
    EXPECT_EQ(root->walkthrough_index, 2);
    EXPECT_EQ(shown(), 2);
    click_bar("mc_hint_normal");
    EXPECT_EQ(root->walkthrough_index, 2) << "the normal hint does nothing in step 2";
    click_bar("mc_hint_flashlight");
    EXPECT_EQ(root->walkthrough_index, 3);
    click_bar("mc_hint_specific");
    EXPECT_EQ(root->walkthrough_index, 4);
    EXPECT_FLOAT_EQ(root->mc_hint_specific_popup->x, -500) << "no instruction during the walkthrough";
    run_ms(1000);
    // Three hint buttons have been clicked by now, yet stock, money and events are as they were at
    // the start.
    expect_nothing_spent();
    click_bar("buy_normal");  // buying other hints is not a step; it buys
    EXPECT_EQ(root->hints[0], 4);
    // One normal hint costs 6000: 50000 - 6000 = 44000.
    EXPECT_DOUBLE_EQ(root->money, 44000);
    // Drops what the purchase sent, so the next check sees only what the buy_flashlight click
    // does.
    bus.events.clear();
    EXPECT_EQ(root->walkthrough_index, 4);
    click_bar("buy_flashlight");
    EXPECT_FALSE(root->is_in_walkthrough);
    EXPECT_EQ(scene->after_walkthrough_calls, 1);
    EXPECT_EQ(shown(), 0);
    // The flashlight stock is still 1 and the money still 44000: the click that passes step 4 does
    // not buy.
    expect_nothing_spent({4, 1, 1}, 44000);
    // After the walkthrough the buttons work as usual.
    click_bar("mc_hint_normal");
    EXPECT_EQ(root->hints[0], 3);
    // The list was empty just before, so the single event belongs to this click, which also takes
    // the stock from 4 to 3.
    EXPECT_EQ(bus.count(ScreenEvent::FIRE_HINT), 1u);
}

TEST_F(WalkthroughTest, OnAReplayTheBuyButtonEndsItAtAnyStep) {
    // This flag is the only difference from the test above, where the same click in step 1 does
    // nothing.
    root->walkthrough_end = true;  // a round 1 played before
    root->show_walkthrough("normal hint");
    run_ms(1000);
    click_bar("buy_flashlight");
    EXPECT_FALSE(root->is_in_walkthrough);
    EXPECT_EQ(root->walkthrough_index, 1);
    EXPECT_EQ(scene->after_walkthrough_calls, 1);
    EXPECT_EQ(shown(), 0);
    expect_nothing_spent();
}

TEST_F(WalkthroughTest, WithoutFlashlightHintsStepTwoPassesOnlyByOk) {
    // Replaces the stock from SetUp; with no flashlight hint left, its button is disabled.
    send_stock(3, 0, 1);
    root->show_walkthrough("normal hint");
    run_ms(1000);
    click("popup_hint_normal.btn_ok");
    run_ms(1000);
    click_bar("mc_hint_flashlight");
    EXPECT_EQ(root->walkthrough_index, 2) << "a disabled button does not answer";
    click("popup_hint_flashlight.btn_ok");
    EXPECT_EQ(root->walkthrough_index, 3);
}

TEST_F(WalkthroughTest, OkOfAStepNotReachedIsNotArmed) {
    // The popups arm their OK only when their step is the current one.
    root->walkthrough_index = 1;
    // Showing a popup by name does not make its step current: the index stays at 1 while popup 2
    // is asked for.
    root->show_walkthrough("flashlight hint");
    run_ms(1000);
    auto* ok = root->find("popup_hint_flashlight.btn_ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->has_handler(engine::PointerType::Click));
    // Also catches the flashlight popup being left on stage from the call above.
    root->show_walkthrough("no such step");
    EXPECT_EQ(shown(), 0) << "an unknown step shows none";
}

TEST_F(WalkthroughTest, WithoutTheSceneTheWalkthroughStillEnds) {
    root->remove_child(scene.get());
    root->show_walkthrough("buy hints");
    // Set by hand, because the popup was asked for by name and not reached through the steps
    // before it.
    root->walkthrough_index = 4;
    root->after_buy_hints();
    EXPECT_FALSE(root->is_in_walkthrough);
    EXPECT_EQ(scene->after_walkthrough_calls, 0);
}

// The bubbles are baked apart from the popups that lay their texts out: each must cover the box
// its texts and OK button stand in, no more, and its tail must end at the registration point.
TEST_F(WalkthroughTest, BakedBubblesFitTheBoxesTheirTextsAreLaidIn) {
    using game::walkthrough_popup;
    // The fifth one is not a step of the walkthrough, but its bubble has to meet the same rules.
    for (walkthrough_popup* p :
         {root->popup_hint_normal.get(), root->popup_hint_flashlight.get(), root->popup_hint_selected.get(),
          root->popup_buy_hint.get(), root->mc_hint_specific_popup.get()}) {
        SCOPED_TRACE(p->name);
        const engine::Bitmap& b = *p->bubble;
        // Takes a point in the popup's coordinates and moves it into the bitmap's own by
        // subtracting the bitmap's position.
        auto alpha = [&](float x, float y) { return int(b.picture->alpha_at({x - b.x, y - b.y})); };
        // The popup puts its title 16 units in from the body's left edge and 9 below its top.
        const float left = p->title->x - 16, top = p->title->y - 9, right = left + walkthrough_popup::W;
        const float mid_y = top + 30, mid_x = (left + right) / 2;
        struct Edge {
            const char* where;
            float in_x, in_y, out_x, out_y;
        };
        std::vector<Edge> edges{{"left", left + 3, mid_y, left - 3, mid_y},
                                {"right", right - 3, mid_y, right + 3, mid_y},
                                {"top", mid_x, top + 3, mid_x, top - 3}};
        // The bottom edge is worked out from the OK button, so a popup without one is checked on
        // three sides only. The offset is 54 * 0.52 / 2 + 10 = 24.04 below the button's y.
        if (p->btn_ok) {
            const float bottom = p->btn_ok->y + 54 * 0.52f / 2 + 10;
            edges.push_back({"bottom", right - 40, bottom - 3, right - 40, bottom + 3});
        }
        for (const Edge& e : edges) {
            EXPECT_EQ(alpha(e.in_x, e.in_y), 255) << e.where << " edge: inside the body";
            EXPECT_LT(alpha(e.out_x, e.out_y), 200) << e.where << " edge: only shadow outside";
        }
        // The bitmap's position is where the tail must end: three units above it is still bubble,
        // three below is not.
        EXPECT_GT(alpha(b.x, b.y - 3), 128) << "the tail reaches the tip";
        EXPECT_LT(alpha(b.x, b.y + 3), 128) << "and ends there";
    }
}

}  // namespace
}  // namespace playtest
