// The level score popup: stars and money by the level time at the table's bounds, accuracy by
// the missed clicks, the stars coming in with their sounds, the order of the bookings at the
// end of a level, and where Continue leads.
#include "hints_play_support.h"

namespace playtest {
namespace {

using game::ScreenEvent;
using Popup = game::level_score_popup;

// The cases sit on both sides of each bound, and the upper bound belongs to the better rating: 60
// s still earns five stars, 60.5 s earns four. Money and delay are looked up from the star count,
// not the time, so a wrong rating fails all three checks of its case.
TEST(ScoreRules, StarsMoneyAndDelayByLevelTime) {
    struct Case {
        double seconds;
        int stars;
        double money;
        double delay_ms;
    };
    // Five and four stars share the 2500 ms delay; below that it drops by 500 ms for each star
    // lost.
    const Case cases[] = {{0, 5, 2000, 2500},  {60, 5, 2000, 2500}, {60.5, 4, 1500, 2500}, {61, 4, 1500, 2500},
                          {80, 4, 1500, 2500}, {81, 3, 1000, 2000}, {100, 3, 1000, 2000},  {101, 2, 500, 1500},
                          {120, 2, 500, 1500}, {121, 1, 100, 1000}, {3600, 1, 100, 1000}};
    for (const Case& c : cases) {
        const int stars = Popup::get_stars_from_time_per_level(c.seconds);
        EXPECT_EQ(stars, c.stars) << c.seconds;
        EXPECT_EQ(Popup::money_for_stars(stars), c.money) << c.seconds;
        EXPECT_EQ(Popup::reward_delay_ms(stars), c.delay_ms) << c.seconds;
    }
}

// The expected values fit 100 * 10 / (10 + misses). Six misses give exactly 62.5 and must become
// 63, the one case that tells rounding halves up from rounding them down or to even; 90 misses
// still leave 10.
TEST(ScoreRules, AccuracyRoundsHalvesUp) {
    struct Case {
        double misses, accuracy;
    };
    const Case cases[] = {{0, 100}, {1, 91}, {5, 67}, {6, 63}, {10, 50}, {30, 25}, {2, 83}, {90, 10}};
    for (const Case& c : cases) EXPECT_EQ(Popup::accuracy_for(c.misses), c.accuracy) << c.misses;
}

class ScoreTest : public PlayTest {
protected:
    // The popup belongs to the root and is reused, so what one case leaves on it is still there
    // for the next case in the same test.
    Popup& popup() { return *root->_level_score; }

    // The root's opener, as the scene's SHOW_LEVEL_SCORE reaches it.
    void open(const std::string& level = "level3", const std::string& module = "normal") {
        // Calls the handler directly instead of sending the event, so the popup opens at once,
        // within this call.
        root->show_level_score(ScreenEvent(ScreenEvent::SHOW_LEVEL_SCORE, {{"level", level}, {"module", module}}));
    }

    // Plays a round of `seconds` on the level timer, as the scene would.
    void play_round(unsigned round, double seconds) {
        // The extra 50 ms carries the timer clearly past the last whole second. Nothing stops the
        // timer here, so it keeps counting while the popup is open.
        root->level_to_play = round;
        send(ScreenEvent::START_LEVEL_TIMER);
        run_ms(seconds * 1000 + 50);
    }

    // The cast is unchecked: the path has to lead to a text field.
    std::string hud_timer() { return static_cast<engine::TextField*>(node("_gui_top.mc_timer.counter_timer"))->text(); }
};

TEST_F(ScoreTest, StarsComeInOneByOneWithTheirSounds) {
    struct Case {
        double time_lvl;
        int stars;
    };
    const char* sounds[5] = {"sound_star_appears", "sound_star_appears2", "sound_star_appears3", "sound_star_appears4",
                             "sound_star_appears5"};
    // By the rating table 61 s gives four stars, 121 s one and 59 s five, so both a partly filled
    // and a full row are seen.
    for (const Case c : {Case{61, 4}, Case{121, 1}, Case{59, 5}}) {
        SCOPED_TRACE(c.time_lvl);
        root->level_to_play = 3;
        open();
        root->time_lvl = c.time_lvl;  // the time when the count starts decides
        size_t before[5];
        // The play counts run on through the cases, so each star's sound is compared with its
        // count from before the popup's count began.
        for (int j = 0; j < 5; ++j) before[j] = played(sounds[j]);
        // The count starts 1500 ms after opening; 50 ms before that no star may show yet.
        run_ms(1450);
        for (int j = 0; j < 5; ++j) EXPECT_FLOAT_EQ(popup().s[size_t(j)]->scale_x, 0);
        // Star j arrives (j - 1) * 0.5 s into the count, its sparkle and sound at once.
        for (int j = 0; j < 5; ++j) {
            // The first step ends at 1550 ms and the others follow 500 ms apart, so each check
            // falls 50 ms after a star is due: the fifth at 3550 ms, due at 3500.
            run_ms(j == 0 ? 100 : 500);
            EXPECT_EQ(popup().stars, c.stars);
            const bool in = j < c.stars;
            EXPECT_EQ(popup().s[size_t(j)]->scale_x > 0, in) << "star " << j + 1;
            EXPECT_EQ(popup().s_a[size_t(j)]->playing(), in) << "sparkle " << j + 1;
            EXPECT_EQ(played(sounds[j]), before[j] + (in ? 1 : 0)) << sounds[j];
        }
        run_ms(3000);
        for (int j = 0; j < c.stars; ++j) EXPECT_NEAR(popup().s[size_t(j)]->scale_x, 1, 0.01);
        // Continue closes the popup, and the wait lets it finish closing before the next case
        // opens it again.
        click("_level_score.btn_continue");
        run_ms(1100);
    }
}

TEST_F(ScoreTest, TheEndOfALevelIsBookedInOrder) {
    // The display event is recorded only for the text it carries; it repeats as the timer runs, so
    // it is left out of the order below.
    bus.listen({ScreenEvent::SET_LEVEL_ACCURACY, ScreenEvent::RESTART_LEVEL_TIMER, ScreenEvent::SET_LEVEL_STATUS,
                ScreenEvent::SET_STARS_AND_SCORE, ScreenEvent::UPDATE_RANK, ScreenEvent::CHANGE_MONEY,
                ScreenEvent::DISPLAY_LEVEL_TIMER});
    root->money = 1000;
    const double stars_before = root->total_stars;
    root->clicks_per_level = 6;
    play_round(3, 40);
    open();
    // Drops the timer texts sent while the round was played, so the list holds only what follows
    // the opening.
    bus.events.clear();
    run_ms(1500 + 300 + 2500 + 1000 + 100);

    std::vector<std::string> order;
    for (auto& e : bus.events)
        if (e.type != ScreenEvent::DISPLAY_LEVEL_TIMER) order.push_back(e.type);
    ASSERT_EQ(order, (std::vector<std::string>{ScreenEvent::SET_LEVEL_ACCURACY, ScreenEvent::RESTART_LEVEL_TIMER,
                                               ScreenEvent::SET_LEVEL_STATUS, ScreenEvent::SET_STARS_AND_SCORE,
                                               ScreenEvent::UPDATE_RANK, ScreenEvent::CHANGE_MONEY}));
    // Returns the first event of a type, as a reference into the recorder's list, so the list must
    // not be cleared or grow while a result is in use.
    auto find = [&](const std::string& type) -> const recorded& {
        for (auto& e : bus.events)
            if (e.type == type) return e;
        throw std::runtime_error(type);
    };
    EXPECT_EQ(find(ScreenEvent::SET_LEVEL_ACCURACY).parameter["accuracy"], 63);
    EXPECT_EQ(find(ScreenEvent::SET_LEVEL_ACCURACY).parameter["_round"], 3);
    EXPECT_EQ(root->clicks_per_level, 0);
    // The rounds table counts from zero, so round 3 is at index 2.
    EXPECT_EQ(root->_rounds_levels[2].accuracy, 63);

    // The time is captured before the restart puts the HUD back to 00:00: it is the text the
    // HUD was given last before the restart.
    std::string shown;
    for (auto& e : bus.events) {
        if (e.type == ScreenEvent::RESTART_LEVEL_TIMER) break;
        if (e.type == ScreenEvent::DISPLAY_LEVEL_TIMER && e.parameter["showw"] == true)
            shown = e.parameter["timee"].get<std::string>();
    }
    const auto& score = find(ScreenEvent::SET_STARS_AND_SCORE).parameter;
    // The timer runs on behind the popup: 40.05 s of play, 1.5 s to the count and 2.5 s to the
    // booking make 44.05 s. The popup's own text is read earlier, at about 41.85 s, and so says
    // 00:41.
    EXPECT_EQ(shown, "00:44");
    EXPECT_EQ(score["timee"], shown);
    EXPECT_EQ(score["stars"], 5);
    EXPECT_EQ(score["money"], 2000);
    EXPECT_EQ(hud_timer(), "00:00");
    EXPECT_EQ(root->time_lvl, 0);
    EXPECT_EQ(find(ScreenEvent::SET_LEVEL_STATUS).parameter["statuss"], "completed");
    EXPECT_EQ(root->_rounds_levels[2].statuss, "completed");
    EXPECT_EQ(root->_rounds_levels[2].timee, shown);
    EXPECT_EQ(root->total_stars, stars_before + 5) << "the top HUD's earn_stars";
    EXPECT_EQ(find(ScreenEvent::UPDATE_RANK).parameter["rank"], root->current_rank);
    EXPECT_EQ(popup().counter_rank->text(), root->current_rank);

    // The reward reaches the HUD a second after the stars.
    const auto& money = find(ScreenEvent::CHANGE_MONEY);
    EXPECT_EQ(money.parameter["mod"], "earn");
    EXPECT_EQ(money.parameter["money"], 2000);
    EXPECT_NEAR(money.ms - find(ScreenEvent::SET_STARS_AND_SCORE).ms, 1000, 20);
    EXPECT_DOUBLE_EQ(root->money, 3000);

    EXPECT_EQ(popup().counter_timer->text(), "Level time: 00:41") << "read 300 ms into the count";
    EXPECT_EQ(popup().counter_hints->text(), "Hint used: " + game::plain_number(root->hints_used_per_level));
    EXPECT_EQ(popup().counter_moneys->text(), "Bonus money: $2000");
    EXPECT_EQ(popup().counter_accuracy->text(), "Accuracy: 63%");
}

TEST_F(ScoreTest, TextsFillInAfterTheCountStarts) {
    root->level_to_play = 5;
    root->hints_used_per_level = 2;
    open("level5", "splititems");
    // On opening the time is blank and only the rank has its dots; the other dots come with the
    // count, and the values 300 ms later.
    EXPECT_EQ(popup().counter_timer->text(), "");
    EXPECT_EQ(popup().counter_rank->text(), "...");
    EXPECT_FLOAT_EQ(popup().btn_continue->alpha, 0);
    run_ms(1550);
    EXPECT_EQ(popup().counter_timer->text(), "Level time: ...");
    EXPECT_EQ(popup().counter_hints->text(), "Hint used: ...");
    EXPECT_EQ(popup().counter_moneys->text(), "Bonus money: ...");
    EXPECT_EQ(popup().counter_accuracy->text(), "Accuracy: ...");
    EXPECT_TRUE(popup().timer_counting->playing());
    EXPECT_TRUE(popup().accuracy_counting->playing());
    run_ms(300);
    EXPECT_EQ(popup().counter_hints->text(), "Hint used: 2");
    EXPECT_EQ(popup().counter_accuracy->text(), "Accuracy: 100%");
    // Misses made now count for the next round's accuracy.
    root->clicks_per_level = 4;
    // Runs to 4850 ms after opening, past the booking at 4000 ms even with the longest delay, so a
    // reset of the misses at the booking would show here.
    run_ms(3000);
    EXPECT_EQ(root->clicks_per_level, 4);
}

TEST_F(ScoreTest, ContinueLeadsOnByTheRound) {
    bus.listen({ScreenEvent::SHOW_SURPRISE, ScreenEvent::SHOW_SLOT});
    struct Case {
        unsigned round;
        const char* show_surprise;
        const char* expected;  // an event, or the screen reached
    };
    // The surprise flag is text, not a bool. With it "false", rounds 2 and 10 lead to the slot and
    // round 3 straight to the map.
    const Case cases[] = {{6, "true", ScreenEvent::SHOW_SURPRISE},
                          {2, "false", ScreenEvent::SHOW_SLOT},
                          {10, "false", ScreenEvent::SHOW_SLOT},
                          {3, "false", "level select"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.round);
        bus.events.clear();
        root->_rounds_levels[c.round - 1].show_surprise = c.show_surprise;
        root->level_to_play = c.round;
        open("level4", "splititems");
        run_ms(1500);
        click("_level_score.btn_continue");
        // Only the two follow-up events are recorded, so an empty list means that the early click
        // led nowhere.
        EXPECT_TRUE(bus.events.empty()) << "Continue is live only after the booking";
        run_ms(2550);  // the booking, 2500 ms into the count for five stars
        EXPECT_GT(popup().btn_continue->alpha, 0);
        run_ms(1000);
        EXPECT_NEAR(popup().btn_continue->alpha, 1, 0.01);
        const size_t button_sounds = played("sound_button");
        click("_level_score.btn_continue");
        click("_level_score.btn_continue");  // a second click goes nowhere
        EXPECT_EQ(played("sound_button"), button_sounds + 1);
        if (std::string(c.expected) == "level select") {
            EXPECT_TRUE(bus.events.empty());
            EXPECT_EQ(root->screen(), "level select");
        } else {
            // One event after two clicks shows that the second was ignored, and the assertion
            // guards the access to the first element.
            ASSERT_EQ(bus.events.size(), 1u);
            EXPECT_EQ(bus.events[0].type, c.expected);
            if (bus.events[0].type == ScreenEvent::SHOW_SURPRISE) {
                // The level and module given at opening must be handed on unchanged to the
                // surprise.
                EXPECT_EQ(bus.events[0].parameter["level"], "level4");
                EXPECT_EQ(bus.events[0].parameter["module"], "splititems");
            }
        }
        run_ms(1100);
        EXPECT_FLOAT_EQ(popup().y, Popup::PARKED_Y);
        EXPECT_NEAR(popup().scale_x, 0, 0.01);
    }
}

TEST_F(ScoreTest, OpensGrowingAtItsPlaceAboveTheBar) {
    const size_t sounds = played("sound_popup_score");
    open();
    EXPECT_FLOAT_EQ(popup().x, 437);
    EXPECT_FLOAT_EQ(popup().y, 277);
    EXPECT_EQ(played("sound_popup_score"), sounds + 1);
    run_ms(1200);
    EXPECT_NEAR(popup().scale_x, 1, 0.02);
    // A higher child index is drawn later, so the popup covers the bottom bar.
    EXPECT_GT(root->child_index(&popup()), root->child_index(root->gui_bottom.get()));
    engine::Rect b = popup().stage_bounds();
    EXPECT_GE(b.y, 0);
    EXPECT_LE(b.y + b.h, 576);
}

}  // namespace
}  // namespace playtest
