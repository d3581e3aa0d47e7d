// The top HUD: the balance and its animations, the stars, keys, rank and timer counters, the
// mood meter and its label, and the layout across the top of the stage.
#include <cmath>

#include "game/ui/hud_counter.h"
#include "game/ui/mood_meter.h"
#include "game/ui/top_gui.h"
#include "shell_test_support.h"

namespace shelltest {
namespace {

using game::ScreenEvent;

class HudTest : public ShellTest {
protected:
    std::shared_ptr<game::top_gui> hud;

    // On the title screen, where the root's state exists; the root's own HUD when it has one.
    void SetUp() override {
        ShellTest::SetUp();
        start();
        run_ms(3000);
        ASSERT_EQ(root->screen(), "splash");
        ASSERT_TRUE(root->_gui_top);
        // Shares ownership of the root's HUD, so the tests and the root work on the same object.
        hud = root->_gui_top;
        // The root shows it on the map and the scenes and runs its first frame there; these
        // tests stay on the title screen.
        hud->init();
        hud->visible = true;
    }

    // idle and started are not opposites: a clip that is playing but still on frame 1 is neither.
    // That is why the tests run about 50 ms after an event before asking for started.
    static bool idle(const game::effect_clip& fx) { return fx.current_frame() == 1 && !fx.playing(); }
    static bool started(const game::effect_clip& fx) { return fx.current_frame() >= 2 && fx.playing(); }

    // Shows `balance` without animating anything, then lets every effect run out.
    void settle_balance(double balance) {
        root->money = balance;
        // Taking off 0 leaves the balance alone but makes the HUD write its text from the root
        // again. "lose" starts no clip, though a changed text still pops.
        send(ScreenEvent::CHANGE_MONEY, {{"money", 0}, {"mod", "lose"}});
        run_ms(1500);
    }

    std::string money_text() const { return hud->mc_money->counter_money->text(); }
};

TEST(HudNumbers, PlainDecimalWithoutSpareFraction) {
    struct Case {
        double value;
        const char* text;
    };
    // Default number formatting would switch to an exponent for 1e15 and 1e-7; here the digits are
    // written out. Negative zero loses its sign, while -0.5 keeps it.
    const Case cases[] = {{0, "0"},
                          {-0.0, "0"},
                          {500, "500"},
                          {-3000, "-3000"},
                          {12.5, "12.5"},
                          {-0.5, "-0.5"},
                          {0.1, "0.1"},
                          {1e15, "1000000000000000"},
                          {1234567.25, "1234567.25"},
                          {1e-7, "0.0000001"}};
    for (const Case& c : cases) EXPECT_EQ(game::plain_number(c.value), c.text) << c.value;
}

TEST_F(HudTest, CreationShowsTheStateAndSubscribesOnce) {
    root->money = -250;
    root->current_rank = "Collector";
    const char* types[] = {ScreenEvent::CHANGE_MONEY, ScreenEvent::UPDATE_STARS, ScreenEvent::UPDATE_KEYS,
                           ScreenEvent::UPDATE_RANK, ScreenEvent::DISPLAY_LEVEL_TIMER};
    auto& bus = game::GlobalDispatcher::getInstance();
    std::vector<size_t> before;
    // The root's own HUD is subscribed already, so the test looks at differences: plus 0 without a
    // root, plus 1 after the first frame, and back to the start after destruction.
    for (const char* t : types) before.push_back(bus.handler_count(t));

    auto fresh = engine::make<game::top_gui>();
    fresh->init();  // not under the root yet: it waits for a call that finds the state
    for (size_t i = 0; i < std::size(types); ++i) EXPECT_EQ(bus.handler_count(types[i]), before[i]) << types[i];
    root->add_child(fresh);
    fresh->init();
    // Changed between the two calls on purpose. If the later init wrote the text again, it would
    // read "$90" and not "$-250".
    root->money = 90;
    fresh->init();  // the first frame runs once: a later call neither rewrites nor subscribes again
    EXPECT_EQ(fresh->mc_money->counter_money->text(), "$-250");
    EXPECT_EQ(fresh->mc_rank->counter_rank->text(), "Collector");
    EXPECT_EQ(fresh->prog->lbl->text(), "Proud");
    EXPECT_EQ(fresh->prog->md->current_frame(), 2);
    EXPECT_FLOAT_EQ(fresh->prog->mood_label->alpha, 0);
    // With both flags off, neither this node nor its children take the pointer.
    EXPECT_FALSE(fresh->gr->mouse_enabled);
    EXPECT_FALSE(fresh->gr->mouse_children);
    for (size_t i = 0; i < std::size(types); ++i) EXPECT_EQ(bus.handler_count(types[i]), before[i] + 1) << types[i];

    // The root holds a reference as a parent and the test holds another; both must go before the
    // HUD is destroyed. The test never unsubscribes, so the counts fall through the destruction
    // alone.
    fresh->remove_from_parent();
    fresh.reset();
    for (size_t i = 0; i < std::size(types); ++i) EXPECT_EQ(bus.handler_count(types[i]), before[i]) << types[i];
}

TEST_F(HudTest, MoneyChangesApplyToTheRootAndAnimateOnlyEarnAndSpend) {
    struct Case {
        double balance;
        const char* mod;
        double amount;
        double money_after;
        const char* text;
        bool animated;
    };
    // Only "earn" adds. Spending 9000 out of 6000 gives -3000, since the balance has no floor at
    // zero, and "gift" takes 100 from 250 and leaves 150.
    const Case cases[] = {
        {0, "earn", 500, 500, "$500", true},
        {0, "lose", 0, 0, "$0", false},
        {6000, "spend", 9000, -3000, "$-3000", true},
        {250, "gift", 100, 150, "$150", false},  // any other kind subtracts silently
        {0, "earn", 12.5, 12.5, "$12.5", true},
        {1000, "lose", 0.25, 999.75, "$999.75", false},
    };
    const std::string sound = root->sound_library("_sound_money_earned");
    // An empty name would make the sound counts below meaningless, so the test stops here.
    ASSERT_FALSE(sound.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mod) + " " + game::plain_number(c.amount));
        settle_balance(c.balance);
        const std::string shown_before = money_text();
        const size_t sounds = played(sound);
        send(ScreenEvent::CHANGE_MONEY, {{"money", c.amount}, {"mod", c.mod}});
        EXPECT_DOUBLE_EQ(root->money, c.money_after);
        EXPECT_EQ(money_text(), c.text) << "current as soon as the event is sent";
        // False only for losing 0, where "$0" stays "$0". The pop follows the text and not the
        // kind of change, so the silent kinds pop too.
        const bool changed = shown_before != c.text;
        // Read before another frame runs: the text is already scaled up when send returns.
        EXPECT_EQ(hud->mc_money->counter_money->scale_x > 1.001f, changed) << "the text pops only when it changes";
        // The clips need a few frames to leave frame 1.
        run_ms(50);
        auto& burst = *hud->money_animation_particles;
        auto& money = *hud->mc_money;
        EXPECT_EQ(started(burst), c.animated);
        EXPECT_EQ(started(*money.counting), c.animated);
        EXPECT_EQ(started(*money.falling), c.animated);
        EXPECT_EQ(played(sound), sounds + (c.animated ? 1 : 0));
        if (c.animated) {
            // One burst serves several counters, so it has to be moved to the counter that
            // changed.
            EXPECT_FLOAT_EQ(burst.x, money.x);
            EXPECT_FLOAT_EQ(burst.y, money.y);
        }
    }
}

TEST_F(HudTest, StarsKeysAndTimerCounters) {
    // Differs from the 7 in the event, to show that the HUD displays the event's number and leaves
    // the root's total as it is.
    root->total_stars = 3;
    send(ScreenEvent::UPDATE_STARS, {{"stars", 7}});
    EXPECT_EQ(hud->mc_stars->counter_stars->text(), "7/60");
    EXPECT_DOUBLE_EQ(root->total_stars, 3) << "the sender keeps the total";
    run_ms(50);
    EXPECT_TRUE(started(*hud->mc_stars->falling));
    EXPECT_TRUE(idle(*hud->mc_stars->counting));
    EXPECT_TRUE(idle(*hud->money_animation_particles));

    send(ScreenEvent::UPDATE_KEYS, {{"keys", 2}});
    EXPECT_EQ(hud->mc_keys->counter_keys->text(), "2");
    run_ms(50);
    EXPECT_TRUE(started(*hud->mc_keys->falling));
    // The keys counter has no counting clip, so the pointer is null and code shared by the
    // counters must allow for that.
    EXPECT_EQ(hud->mc_keys->counting, nullptr);

    struct TimerCase {
        const char* what;
        nlohmann::json payload;
        const char* text;
    };
    // The time is taken only when showw is present and true. In every other case the text falls
    // back to "00:00", even if a time comes along or the payload is null.
    const TimerCase timers[] = {
        {"shown", {{"showw", true}, {"timee", "01:05"}}, "01:05"},
        {"hidden", {{"showw", false}}, "00:00"},
        {"hidden with a time", {{"showw", false}, {"timee", "02:00"}}, "00:00"},
        {"no showw", {{"timee", "03:00"}}, "00:00"},
        {"no payload", nullptr, "00:00"},
    };
    for (const TimerCase& c : timers) {
        SCOPED_TRACE(c.what);
        // Puts a known time on display before each case, so "00:00" must come from the event under
        // test and not from an earlier one.
        send(ScreenEvent::DISPLAY_LEVEL_TIMER, {{"showw", true}, {"timee", "09:09"}});
        ASSERT_EQ(hud->mc_timer->counter_timer->text(), "09:09");
        send(ScreenEvent::DISPLAY_LEVEL_TIMER, c.payload);
        EXPECT_EQ(hud->mc_timer->counter_timer->text(), c.text);
    }
}

TEST_F(HudTest, EarnStarsAddsToTheRootsTotalWithTheBurstAtTheStars) {
    root->total_stars = 10;
    // Lets earlier effects run out, so that an idle money clip below really means it was not
    // started.
    run_ms(1500);
    hud->earn_stars(5);
    // 10 + 5. Unlike UPDATE_STARS, this call changes the root's total itself, and it also starts
    // the burst and the counting clip.
    EXPECT_DOUBLE_EQ(root->total_stars, 15);
    EXPECT_EQ(hud->mc_stars->counter_stars->text(), "15/60");
    run_ms(50);
    EXPECT_TRUE(started(*hud->money_animation_particles));
    EXPECT_FLOAT_EQ(hud->money_animation_particles->x, hud->mc_stars->x);
    EXPECT_TRUE(started(*hud->mc_stars->counting));
    EXPECT_TRUE(started(*hud->mc_stars->falling));
    EXPECT_TRUE(idle(*hud->mc_money->counting));
    run_ms(1500);
    EXPECT_TRUE(idle(*hud->money_animation_particles)) << "the burst plays once";
    EXPECT_TRUE(idle(*hud->mc_stars->counting));
    EXPECT_FLOAT_EQ(hud->mc_stars->counter_stars->scale_x, 1) << "the pop settles";
}

TEST_F(HudTest, UpdateRankShowsTheRankAndTheRootsMood) {
    struct Case {
        const char* rank;
        const char* mood;
        int frame;
    };
    // Each mood has its own frame: Sad 1, Proud 2, Happy 3. The order makes the frame change in
    // every case.
    const Case cases[] = {{"Observer", "Happy", 3}, {"Rookie", "Sad", 1}, {"Collector", "Proud", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        // The event carries only the rank. The mood is read from the root, so it must be set
        // before the send.
        root->current_mood = c.mood;
        send(ScreenEvent::UPDATE_RANK, {{"rank", c.rank}});
        EXPECT_EQ(hud->mc_rank->counter_rank->text(), c.rank);
        EXPECT_EQ(hud->prog->md->current_frame(), c.frame);
        EXPECT_EQ(hud->prog->lbl->text(), c.mood);
    }
    // The loop ended on "Proud", frame 2. An unknown mood still changes the text, but the frame
    // stays.
    hud->prog->set_mood("Grumpy");
    EXPECT_EQ(hud->prog->lbl->text(), "Grumpy");
    EXPECT_EQ(hud->prog->md->current_frame(), 2) << "an unknown mood keeps the face";
}

TEST_F(HudTest, PointerOverTheFaceShowsTheMoodLabel) {
    auto& label = *hud->prog->mood_label;
    ASSERT_FLOAT_EQ(label.alpha, 0);
    engine::Vec2 face = centre_of(*hud->prog->md);
    // Makes sure that nothing lies over the face; otherwise the hover checks below would fail for
    // a reason unrelated to the label.
    ASSERT_EQ(rt->stage.hit(face), hud->prog->md.get());
    rt->stage.pointer_move(face);
    run_ms(100);
    EXPECT_GT(label.alpha, 0);
    EXPECT_LT(label.alpha, 1) << "fades in over a second";
    run_ms(1000);
    EXPECT_FLOAT_EQ(label.alpha, 1);
    // A move within the face must not start the fade again, which would show as an alpha below 1.
    rt->stage.pointer_move({face.x, face.y + 2});  // still over the face: no change
    run_ms(100);
    EXPECT_FLOAT_EQ(label.alpha, 1);
    rt->stage.pointer_move({437, 300});
    run_ms(1100);
    EXPECT_FLOAT_EQ(label.alpha, 0);
}

TEST_F(HudTest, TextsStayInsideTheirSlots) {
    // 16 characters, the longest name the name popup takes, in the widest letters.
    const std::string names[] = {"WWWWWWWWWWWWWWWW", "Mmmmmmmmmmmmmmmm", "Player 4786"};
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        hud->mc_rank->counter_rank->set_text(n);
        // Gives the pop time to settle, so the size and position are measured at rest.
        run_ms(1000);
        auto& t = *hud->mc_rank->counter_rank;
        engine::Vec2 size = t.text_size();
        EXPECT_LE(size.x, t.max_w);
        EXPECT_LE(size.y, t.max_h);
        // x and y are the corner of the text, so half the measured size leads to the centre, which
        // must stay put however long the text is.
        EXPECT_NEAR(t.x + size.x / 2, t.centre_x, 0.5);
        EXPECT_NEAR(t.y + size.y / 2, t.centre_y, 0.5);
    }
    // A write through the engine's own TextField, as a generic writer would make it.
    auto& t = *hud->mc_rank->counter_rank;
    t.set_text("Al");
    // Through the base class the write goes past the counter's own fitting, so the text is too
    // wide for the moment; the ASSERT below confirms it.
    static_cast<engine::TextField&>(t).set_text(names[0]);
    ASSERT_GT(t.text_size().x, t.max_w);
    // A single frame is enough for the counter to notice the foreign write and shrink the text.
    rt->frame({});
    EXPECT_LE(t.text_size().x, t.max_w) << "fitted on the next frame";
    EXPECT_GT(t.scale_x, 1.001f) << "and it pops like any change";
}

TEST_F(HudTest, CountersRunLeftToRightWithinTheBar) {
    // Listed in the order expected on screen. The loop relies on it, comparing each left edge with
    // the right edge of the entry before.
    game::hud_counter* row[] = {hud->mc_money.get(), hud->mc_stars.get(), hud->mc_keys.get(), hud->mc_rank.get(),
                                hud->mc_timer.get()};
    float right = 0;
    for (auto* c : row) {
        SCOPED_TRACE(c->name);
        // x is the middle of the slot: at x 100 with a width of 60, it reaches from 70 to 130.
        const float left = c->x - c->slot_width / 2;
        EXPECT_GT(left, right) << "a gap from the counter before";
        EXPECT_FLOAT_EQ(c->y, game::top_gui::HEIGHT / 2);
        right = c->x + c->slot_width / 2;
    }
    // right now holds the edge of the timer, the last counter, so the mood face must begin beyond
    // it.
    EXPECT_GT(hud->prog->x - 32, right);
    EXPECT_LT(hud->prog->x + 32, 874);
    engine::Rect label = hud->prog->mood_label->stage_bounds();
    EXPECT_LE(label.x + label.w, 874) << "the label stays on the stage";
}

}  // namespace
}  // namespace shelltest
