/*
 * Drives root_state mostly through the dispatcher it listens on. A fixture builds a fresh root,
 * subscribes its handlers and then a recorder, so a test can send events and compare both the
 * root's fields and the ordered events that come back. The dispatcher is one shared instance, so
 * whatever uses it resets it before and after. The timer tests add an engine clock that they tick
 * by hand, so no real time passes. Time formats and name trimming are called directly, without a
 * root.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/clock.h"
#include "game/shell/root_state.h"

namespace game {
namespace {

// The root with the map's star displays recorded instead of drawn.
struct test_root : root_state {
    // Pairs of round and stars in call order, so one full redraw is twelve entries. Tests clear it
    // to look at a single redraw.
    std::vector<std::pair<int, int>> button_stars;
    void set_level_button_stars(int round, int stars) override { button_stars.emplace_back(round, stars); }
};

// Everything the root sends on the listed types, as {"type", "p"} records in arrival order.
struct recorder : bus_listener {
    // Tests that arrange some state first clear this before the step they check, because the
    // comparison is with the whole list.
    std::vector<nlohmann::json> got;
    // The callback keeps a pointer to this recorder, so the recorder must stay where it is while
    // the subscription lasts.
    void listen(const std::string& type) {
        GlobalDispatcher::getInstance().subscribe(type, *this, "record", [this](const Event& e) {
            got.push_back({{"type", e.type}, {"p", e.parameter}});
        });
    }
    // Each comparison adds 0 or 1. The count covers everything since the last clear, not since the
    // last call.
    size_t count(const std::string& type) const {
        size_t n = 0;
        for (const auto& g : got) n += g["type"] == type;
        return n;
    }
};

// Builds an expected record in the shape the recorder stores, so whole lists can be compared with
// ==. Without a payload, "p" is JSON null.
nlohmann::json sent(const char* type, nlohmann::json p = nullptr) { return {{"type", type}, {"p", p}}; }

// Every test gets its own root and recorder from this fixture; only the dispatcher is carried from
// one test to the next.
class RootStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the subscriptions below, since the dispatcher outlives every fixture.
        bus.reset_for_tests();
        root.set_settings();
        root.set_initial_state();
        // Timer handlers are left out here; tests that need them subscribe them themselves.
        root.subscribe_table_handlers();
        // The recorder joins last, so events sent by the setup calls above would not appear in its
        // list and tests start from an empty one.
        for (const char* t : {ScreenEvent::CHANGE_MONEY, ScreenEvent::UPDATE_STARS, ScreenEvent::END_BONUS1,
                              ScreenEvent::DISPLAY_LEVEL_TIMER})
            rec.listen(t);
    }
    // Runs before the fixture's members are destroyed, so the bus is reset while the root and the
    // recorder still exist.
    void TearDown() override { bus.reset_for_tests(); }

    // Delivery is finished when this returns: tests read the results on the very next line.
    void send(const char* type, nlohmann::json p = nullptr) { bus.send(ScreenEvent(type, std::move(p))); }
    // A round played to its end as the score popup reports it.
    void finish_round(unsigned round, double stars, double money, const std::string& timee) {
        // The stars and score payload carries no round number, so the round must be set here
        // before the events are sent.
        root.level_to_play = round;
        send(ScreenEvent::SET_LEVEL_STATUS, {{"_round", round}, {"statuss", "completed"}});
        send(ScreenEvent::SET_STARS_AND_SCORE, {{"stars", stars}, {"money", money}, {"timee", timee}});
    }
    // Writes the records only and leaves the _levels_completed flags alone, so tests using this
    // depend on the records' statuss. Numbers start at 1 and may go past 12 to reach the bonus
    // records.
    void complete(const std::vector<int>& records) {
        for (int r : records) root._rounds_levels[size_t(r - 1)].statuss = "completed";
    }
    // Record numbers start at 1: 1 to 12 are the rounds, 13 to 16 the world bonuses. Nothing is
    // checked here, and 0 would wrap to a huge index.
    round_record& record(int r) { return root._rounds_levels[size_t(r - 1)]; }

    GlobalDispatcher& bus = GlobalDispatcher::getInstance();
    recorder rec;
    test_root root;
};

// With nothing earned, both events are still sent, money first, each carrying zero.
TEST_F(RootStateTest, EnteringRoundOneFirstTimeTakesBackNothingAndSendsZeroStars) {
    send(ScreenEvent::RESET_LEVEL_GOODS, {{"_round", 1}});
    EXPECT_EQ(rec.got, (std::vector<nlohmann::json>{sent(ScreenEvent::CHANGE_MONEY, {{"money", 0}, {"mod", "lose"}}),
                                                    sent(ScreenEvent::UPDATE_STARS, {{"stars", 0}})}));
    // All twelve round buttons are redrawn, in order, and none for the four bonus records. The
    // size is asserted first because the loop indexes up to 11.
    ASSERT_EQ(root.button_stars.size(), 12u);
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(root.button_stars[size_t(n - 1)], std::make_pair(n, 0));
}

// Round 3's earnings go back while its completion stays, so a replay cannot lock the player out of
// progress already made.
TEST_F(RootStateTest, ReplayingRoundThreeTakesBackItsGoodsAndKeepsItCompleted) {
    finish_round(1, 5, 1500, "00:40");
    finish_round(3, 3, 1000, "01:10");
    send(ScreenEvent::SET_LEVEL_ACCURACY, {{"_round", 3}, {"accuracy", 80}});
    root.total_stars = 8;  // the HUD adds each round's stars as they are earned
    rec.got.clear();
    root.button_stars.clear();

    send(ScreenEvent::RESET_LEVEL_GOODS, {{"_round", 3}});
    // The two payloads differ in meaning: money is the amount lost, 1000 from round 3 alone, while
    // stars is the total that remains, 8 - 3 = 5.
    EXPECT_EQ(rec.got, (std::vector<nlohmann::json>{sent(ScreenEvent::CHANGE_MONEY, {{"money", 1000}, {"mod", "lose"}}),
                                                    sent(ScreenEvent::UPDATE_STARS, {{"stars", 5}})}));
    EXPECT_EQ(root.total_stars, 5);
    EXPECT_EQ(record(3).stars, 0);
    EXPECT_EQ(record(3).money, 0);
    EXPECT_EQ(record(3).timee, "00:00");
    // Stars, money and time are cleared above, but status, accuracy and the completed flag survive
    // the reset.
    EXPECT_EQ(record(3).statuss, "completed");
    EXPECT_EQ(record(3).accuracy, 80);
    EXPECT_TRUE(root._levels_completed[3]);
    EXPECT_EQ(record(1).money, 1500);  // other rounds untouched

    root.button_stars.clear();
    // The second result replaces the first instead of adding to it: with the goods cleared, round
    // 3 ends at 4 stars and 700 money.
    finish_round(3, 4, 700, "00:50");
    EXPECT_EQ(record(3).stars, 4);
    EXPECT_EQ(record(3).money, 700);
    EXPECT_EQ(record(3).timee, "00:50");
    // Exactly one redraw of twelve buttons is expected from the whole finished round: 5 stars for
    // round 1, 4 for round 3 and 0 elsewhere.
    std::vector<std::pair<int, int>> redraw;
    for (int n = 1; n <= 12; ++n) redraw.emplace_back(n, n == 1 ? 5 : n == 3 ? 4 : 0);
    EXPECT_EQ(root.button_stars, redraw);
}

TEST_F(RootStateTest, TableHandlersIgnorePayloadsThatMatchNoRecord) {
    // The full dump is compared, so a stray write to any dumped field would show, not just one to
    // the records.
    const nlohmann::json before = root.state_json();
    // Record 13 exists, but bonus records hold _round 0, so round number 13 matches nothing.
    send(ScreenEvent::SET_LEVEL_STATUS, {{"_round", 13}, {"statuss", "completed"}});
    send(ScreenEvent::SET_LEVEL_ACCURACY, {{"_round", 99}, {"accuracy", 50}});
    send(ScreenEvent::SET_BONUS_STATUS, {{"_levelo", "world9_bonus"}, {"statuss", "completed"}});
    // A missing round must not be read as 0, since 0 would match the bonus records.
    send(ScreenEvent::SET_LEVEL_STATUS, {{"statuss", "completed"}});  // no round at all
    EXPECT_EQ(root.state_json(), before);
}

TEST_F(RootStateTest, LevelStatusMarksTheRoundCompleted) {
    send(ScreenEvent::SET_LEVEL_STATUS, {{"_round", 7}, {"statuss", "completed"}});
    EXPECT_EQ(record(7).statuss, "completed");
    // The flags are indexed by the round number itself, unlike _rounds_levels, where round 7 sits
    // at index 6.
    for (size_t r = 0; r < root._levels_completed.size(); ++r) EXPECT_EQ(root._levels_completed[r], r == 7) << r;
}

// The bonus records share _round 0, so one status event for round 0 changes the first and the last
// of them alike. The completion flags must stay clear, index 0 included.
TEST_F(RootStateTest, RoundZeroReachesTheBonusRecordsButNoFlagBeyondTheTwelveRounds) {
    send(ScreenEvent::SET_LEVEL_STATUS, {{"_round", 0}, {"statuss", "completed"}});
    EXPECT_EQ(record(13).statuss, "completed");
    EXPECT_EQ(record(16).statuss, "completed");
    for (bool done : root._levels_completed) EXPECT_FALSE(done);
    for (bool done : root._bonuses_completed) EXPECT_FALSE(done);
}

TEST_F(RootStateTest, BonusStatusAndLastUnlockedWorld) {
    // With no bonus completed the answer is world 1; completing the bonus of world n gives n + 1.
    EXPECT_EQ(root.check_last_unlocked_world(), 1u);
    send(ScreenEvent::SET_BONUS_STATUS, {{"_levelo", "world2_bonus"}, {"statuss", "completed"}});
    EXPECT_EQ(record(14).statuss, "completed");
    EXPECT_EQ(root.check_last_unlocked_world(), 3u);  // the world-2 test wins on its own
    // Locks the world 2 bonus again, so the next check sees the world 1 bonus alone.
    root.set_initial_state();
    send(ScreenEvent::SET_BONUS_STATUS, {{"_levelo", "world1_bonus"}, {"statuss", "completed"}});
    EXPECT_EQ(root.check_last_unlocked_world(), 2u);
    send(ScreenEvent::SET_BONUS_STATUS, {{"_levelo", "world2_bonus"}, {"statuss", "completed"}});
    EXPECT_EQ(root.check_last_unlocked_world(), 3u);
}

// The end event belongs to the twentieth piece only: 19 send nothing, the 20th sends one, and the
// 21st is still counted but sends no second one.
TEST_F(RootStateTest, TwentiethPieceEndsThePuzzleOnce) {
    root.subscribe_table_handlers();  // a second subscription must not count twice
    for (int i = 0; i < 19; ++i) send(ScreenEvent::BONUS1_PIECE_COMPLETED);
    EXPECT_EQ(root.puzzle_pieces_completed, 19);
    EXPECT_EQ(rec.count(ScreenEvent::END_BONUS1), 0u);
    send(ScreenEvent::BONUS1_PIECE_COMPLETED);
    EXPECT_EQ(rec.count(ScreenEvent::END_BONUS1), 1u);
    send(ScreenEvent::BONUS1_PIECE_COMPLETED);
    EXPECT_EQ(root.puzzle_pieces_completed, 21);
    EXPECT_EQ(rec.count(ScreenEvent::END_BONUS1), 1u);
}

// Neither key is enough alone: level2 is silhouette in round 2 but normal in round 6. Round 1 with
// level2 is a wrong pair and gives an empty module, as do round 13 and the bonus scene.
TEST_F(RootStateTest, ModulePerRoundNeedsBothRoundAndScene) {
    const std::vector<std::tuple<double, std::string, std::string>> cases = {
        {1, "level1", "normal"},
        {2, "level2", "silhouette"},
        {3, "level3", "normal"},
        {4, "level4", "sameitems"},
        {5, "level5", "splititems"},
        {6, "level2", "normal"},
        {7, "level1", "night"},
        {8, "level3", "sameitems"},
        {9, "level6", "normal"},
        {10, "level4", "splititems"},
        {11, "level5", "silhouette"},
        {12, "level6", "night"},
        {1, "level2", ""},
        {13, "level1", ""},
        {0, "world1_bonus", ""},
    };
    for (const auto& [round, level, module] : cases)
        EXPECT_EQ(root.get_module_per_round(round, level), module) << round << " " << level;
}

TEST_F(RootStateTest, InitialStatusesAndTimes) {
    // Runs over all 16 records: only round 1 starts unlocked, and the four bonus records have an
    // empty time and round 0.
    for (int r = 1; r <= 16; ++r) {
        EXPECT_EQ(record(r).statuss, r == 1 ? "unlocked" : "locked") << r;
        EXPECT_EQ(record(r).timee, r <= 12 ? "00:00" : "") << r;
        EXPECT_EQ(record(r)._round, r <= 12 ? r : 0) << r;
    }
    EXPECT_EQ(record(16).level, "world4_bonus");
}

TEST_F(RootStateTest, SurpriseFollowsEveryRoundButTwoAndTen) {
    for (unsigned r = 1; r <= 12; ++r) {
        // The check takes no argument and reads the round from level_to_play.
        root.level_to_play = r;
        EXPECT_EQ(root.check_for_surprise(), r != 2 && r != 10) << r;
    }
    root.level_to_play = 0;  // only bonus records have round 0, and they never offer one
    EXPECT_FALSE(root.check_for_surprise());
}

// Only the digits at the very end count, so "a1b23" gives 23 and not 123. A name without trailing
// digits gives 0, the same as "item_0", so callers cannot tell the two apart.
TEST_F(RootStateTest, ItemIndexReadsTheTrailingDigits) {
    const std::vector<std::pair<std::string, unsigned>> cases = {
        {"item_0", 0}, {"item_12", 12}, {"btn_level12", 12}, {"btn_level10", 10}, {"inv_07", 7}, {"btn_bonus_end", 0},
        {"", 0},       {"5", 5},        {"a1b23", 23},
    };
    for (const auto& [name, index] : cases) EXPECT_EQ(root.get_item_index(name), index) << name;
}

// A gap ends the run: with 1, 3 and 4 completed the answer is 1. Bonus records neither lengthen
// the run nor break it, so 1 to 14 still gives 12.
TEST_F(RootStateTest, LastCompletedIsTheUnbrokenRunOfRoundsFromRoundOne) {
    struct Case {
        std::vector<int> completed;  // record numbers; 13 to 15 are the world bonuses
        unsigned expected;
    };
    const std::vector<Case> cases = {
        {{}, 0},
        {{1}, 1},
        {{1, 2, 3}, 3},
        {{1, 3, 4}, 1},
        {{1, 2, 3, 4, 13}, 4},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 11},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 12},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 12},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 12},
        {{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0},  // the run must start at round 1
    };
    for (const auto& c : cases) {
        // Locks the records completed by the previous case, which would otherwise lengthen this
        // one's run.
        root.set_initial_state();
        complete(c.completed);
        EXPECT_EQ(root.check_last_completed(), c.expected) << ::testing::PrintToString(c.completed);
    }
}

// The rank comes from total stars divided by the unbroken run, rounded: 13 / 3 = 4.33 gives 4, and
// 5 / 2 = 2.5 gives 3. The divisor stops at 12, so 60 stars with 14 records completed still
// average 5. An average with no rank, such as 15, or a run of 0 leaves rank and mood as they were.
TEST_F(RootStateTest, CurrentRankFromTheAverageOfTheRunSoFar) {
    struct Case {
        std::vector<int> completed;
        double stars;
        std::string rank, mood;  // "prev" when left unchanged
    };
    const std::vector<Case> cases = {
        {{1, 2, 3}, 13, "Observer", "Happy"},  // 4.33 gives 4
        {{1, 3, 4}, 15, "prev", "prev"},       // run of 1: average 15
        {{}, 0, "prev", "prev"},               // no round yet: no average
        {{1}, 5, "Expert", "Happy"},
        {{1}, 3, "Collector", "Proud"},
        {{1, 2}, 5, "Collector", "Proud"},  // 2.5 rounds upwards
        {{1, 2}, 3, "Apprentice", "Sad"},   // 1.5 rounds upwards
        {{1}, 1, "Rookie", "Sad"},
        {{1}, 0, "Rookie", "Sad"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 60, "Expert", "Happy"},
    };
    for (const auto& c : cases) {
        root.set_initial_state();
        complete(c.completed);
        root.total_stars = c.stars;
        // A marker that is no real rank or mood, so an untouched field can be told from one set
        // again to the same value.
        root.current_rank = "prev";
        root.current_mood = "prev";
        const std::string where = ::testing::PrintToString(c.completed) + " stars " + std::to_string(c.stars);
        // The call both returns the rank and stores it in current_rank; the two must agree.
        EXPECT_EQ(root.get_current_rank(), c.rank) << where;
        EXPECT_EQ(root.current_rank, c.rank) << where;
        EXPECT_EQ(root.get_mood(), c.mood) << where;
    }
}

// Uses the star total, not an average. The limits 35, 40, 45 and 50 belong to the higher rank, and
// each is tested with the value just below it.
TEST_F(RootStateTest, FinalRankByTotalStarsLeavesTheMood) {
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "Rookie"},     {34, "Rookie"},   {35, "Apprentice"}, {39, "Apprentice"}, {40, "Collector"},
        {44, "Collector"}, {45, "Observer"}, {49, "Observer"},   {50, "Expert"},     {60, "Expert"},
    };
    for (const auto& [stars, rank] : cases) {
        root.total_stars = stars;
        // Set afresh for each case, so even an Expert result must leave "Sad" in place.
        root.current_mood = "Sad";
        EXPECT_EQ(root.get_rank(), rank) << stars;
        EXPECT_EQ(root.current_rank, rank) << stars;
        EXPECT_EQ(root.current_mood, "Sad");
    }
}

// The level format drops whole hours, while the total format shows them once there is one: 3725 s
// is 1 h 2 min 5 s, giving "02:05" and "01:02:05". Hours may take three digits, as 360000 s shows.
TEST(TimeFormats, LevelAndTotalTimes) {
    const std::vector<std::tuple<double, std::string, std::string>> cases = {
        // seconds, convertToHHMMSS, convert_total_time
        {0, "00:00", "00:00"},        {59, "00:59", "00:59"},         {60, "01:00", "01:00"},
        {3599, "59:59", "59:59"},     {3600, "00:00", "01:00:00"},    {3725, "02:05", "01:02:05"},
        {36000, "00:00", "10:00:00"}, {360000, "00:00", "100:00:00"},
    };
    for (const auto& [s, level, total] : cases) {
        EXPECT_EQ(root_state::convertToHHMMSS(s), level) << s;
        EXPECT_EQ(root_state::convert_total_time(s), total) << s;
    }
    EXPECT_EQ(root_state::doubleDigitFormat(0), "00");
    EXPECT_EQ(root_state::doubleDigitFormat(9), "09");
    EXPECT_EQ(root_state::doubleDigitFormat(10), "10");
    // Two digits are a minimum width; longer numbers are not cut.
    EXPECT_EQ(root_state::doubleDigitFormat(123), "123");
}

// ---------------------------------------------------------------- timers

class RootTimersTest : public RootStateTest {
protected:
    void SetUp() override {
        RootStateTest::SetUp();
        // Creates the timers on this clock; until then the root has none.
        root.set_title_state(clock);
        root.subscribe_timer_handlers();
    }
    // Advances n whole seconds of game time, FPS ticks for each.
    void seconds(int n) {
        for (int i = 0; i < n * engine::Clock::FPS; ++i) clock.tick();
    }
    engine::Clock clock;
};

TEST_F(RootTimersTest, TitleStateAndTheTotalTimer) {
    EXPECT_EQ(root.game_name, "Velmora");
    EXPECT_EQ(root.hints, (std::array<double, 3>{3, 1, 1}));
    // One tick short of a second, so the total must still be 0.
    for (int i = 0; i < 59; ++i) clock.tick();
    EXPECT_EQ(root.total_time, 0);
    clock.tick();  // 60 ticks are 1000 ms
    EXPECT_EQ(root.total_time, 1);
    seconds(9);
    EXPECT_EQ(root.total_time, 10);
    // Stopping keeps the time reached; it does not go back to 0.
    root.stop_total_timer();
    seconds(3);
    EXPECT_EQ(root.total_time, 10);
    EXPECT_FALSE(root.total_timer->running());
}

TEST_F(RootTimersTest, LevelTimerShowsEachSecondUntilRestarted) {
    seconds(2);  // before START nothing counts
    send(ScreenEvent::START_LEVEL_TIMER);
    send(ScreenEvent::START_LEVEL_TIMER);  // must not attach a second tick handler
    seconds(1);
    EXPECT_EQ(root.time_lvl, 1);
    seconds(60);
    EXPECT_EQ(root.time_lvl, 61);
    // One display event a second: 1 + 60 = 61. A second tick handler would double both the count
    // and the time. Asserted, because back() on an empty list is undefined.
    ASSERT_EQ(rec.count(ScreenEvent::DISPLAY_LEVEL_TIMER), 61u);
    EXPECT_EQ(rec.got.back(), sent(ScreenEvent::DISPLAY_LEVEL_TIMER, {{"timee", "01:01"}, {"showw", true}}));

    // Despite its name, the event leaves the timer stopped at zero and tells the display to hide,
    // with no time in the payload.
    send(ScreenEvent::RESTART_LEVEL_TIMER);
    EXPECT_EQ(rec.got.back(), sent(ScreenEvent::DISPLAY_LEVEL_TIMER, {{"showw", false}}));
    EXPECT_EQ(root.time_lvl, 0);
    EXPECT_FALSE(root.timer_lvl->running());
    EXPECT_EQ(root.timer_lvl->current_count(), 0);
    seconds(3);
    EXPECT_EQ(root.time_lvl, 0);
    // The 62nd event is the hide message; the three seconds after it add none.
    EXPECT_EQ(rec.count(ScreenEvent::DISPLAY_LEVEL_TIMER), 62u);
}

// Starting continues from the time already there, 7 + 1 = 8; only the restart event sets it to
// zero.
TEST_F(RootTimersTest, StartingDoesNotResetTheLevelTime) {
    root.time_lvl = 7;
    send(ScreenEvent::START_LEVEL_TIMER);
    seconds(1);
    EXPECT_EQ(root.time_lvl, 8);
}

// Without set_title_state there are no timers yet. Start then sends nothing, while restart still
// sends its hide message.
TEST_F(RootStateTest, LevelTimerEventsBeforeTheTitleScreenAreHarmless) {
    root.subscribe_timer_handlers();
    send(ScreenEvent::START_LEVEL_TIMER);
    send(ScreenEvent::RESTART_LEVEL_TIMER);
    EXPECT_EQ(rec.got, (std::vector<nlohmann::json>{sent(ScreenEvent::DISPLAY_LEVEL_TIMER, {{"showw", false}})}));
}

// A leftover subscription or tick handler would call into a deleted object, so destruction has to
// detach the root from both the bus and the clock.
TEST(RootLifetime, ADestroyedRootIsNotTickedNorCalledByTheBus) {
    GlobalDispatcher::getInstance().reset_for_tests();
    engine::Clock clock;
    // Held by pointer so that it can be destroyed in the middle of the test, while the clock and
    // the bus live on.
    auto root = std::make_unique<test_root>();
    root->set_settings();
    root->set_initial_state();
    root->subscribe_table_handlers();
    root->set_title_state(clock);
    root->subscribe_timer_handlers();
    GlobalDispatcher::getInstance().send(ScreenEvent(ScreenEvent::START_LEVEL_TIMER));
    // Kept past the root's destruction so that its listeners can still be counted.
    auto timer = root->timer_lvl;
    root.reset();
    // Two seconds of ticks, enough for a leftover handler to fire, followed by an event the root's
    // table handlers listened to.
    for (int i = 0; i < 120; ++i) clock.tick();
    GlobalDispatcher::getInstance().send(ScreenEvent(ScreenEvent::BONUS1_PIECE_COMPLETED));
    EXPECT_EQ(timer->listener_count(), 0u);
    GlobalDispatcher::getInstance().reset_for_tests();
}

// ---------------------------------------------------------------- state dump

TEST_F(RootStateTest, StateJsonNamesEveryFieldAndKeepsKinds) {
    // The key set must match exactly both ways, so adding, renaming or removing a dumped field
    // means changing this list too.
    const nlohmann::json s = root.state_json();
    const std::set<std::string> names = {"all_text",
                                         "music_volume",
                                         "has_character",
                                         "character_type",
                                         "has_intro",
                                         "custom_cursor",
                                         "silhouette_mode_color",
                                         "intro_text",
                                         "next_game",
                                         "end_screen_game_1",
                                         "end_screen_game_2",
                                         "end_screen_game_3",
                                         "game_name",
                                         "game_url",
                                         "game_image",
                                         "share_text",
                                         "user_name_entered",
                                         "user_name",
                                         "money",
                                         "keys",
                                         "total_stars",
                                         "all_stars",
                                         "total_stars_per_level",
                                         "ranks",
                                         "moods",
                                         "current_rank",
                                         "current_mood",
                                         "clicks_per_level",
                                         "hints_used_per_level",
                                         "puzzle_pieces_completed",
                                         "walkthrough_index",
                                         "walkthrough_end",
                                         "is_in_walkthrough",
                                         "last_opened_world",
                                         "level_to_play",
                                         "last_clicked_item",
                                         "_levels_completed",
                                         "_bonuses_completed",
                                         "_bonuses_completed_notif",
                                         "_worlds_completed_notif",
                                         "_rounds_levels",
                                         "hints",
                                         "total_time",
                                         "time_lvl",
                                         "total_timer",
                                         "timer_lvl",
                                         "music_on",
                                         "volumeAdjust"};
    std::set<std::string> keys;
    for (const auto& [k, v] : s.items()) keys.insert(k);
    EXPECT_EQ(keys, names);

    ASSERT_EQ(s["_rounds_levels"].size(), 16u);
    // Index 1 is round 2. show_surprise is the string "false", not a boolean, and the comparison
    // would fail on the other kind.
    EXPECT_EQ(s["_rounds_levels"][1], (nlohmann::json{{"_round", 2},
                                                      {"level", "level2"},
                                                      {"module", "silhouette"},
                                                      {"money", 0},
                                                      {"stars", 0},
                                                      {"timee", "00:00"},
                                                      {"statuss", "locked"},
                                                      {"accuracy", 0},
                                                      {"show_surprise", "false"}}));
    // The entry has to stay a JSON boolean and not become the text "false".
    EXPECT_TRUE(s["all_text"][7].is_boolean());
    EXPECT_EQ(s["all_text"][7], false);
    EXPECT_TRUE(s["total_timer"].is_null());  // created on the title screen

    engine::Clock clock;
    root.set_title_state(clock);
    clock.tick();
    // After one tick the timer is running, but its count stays 0 until a full second has passed.
    EXPECT_EQ(root.state_json()["total_timer"], (nlohmann::json{{"running", true}, {"count", 0}}));
}

TEST_F(RootStateTest, WebAddressesAreThoseOfTheDeployment) {
    engine::Clock clock;
    root.set_title_state(clock);
    // rfind with position 0 can match only at the start of the string, so this is a prefix test.
    for (const std::string& url : {root.next_game, root.end_screen_game_1, root.end_screen_game_2,
                                   root.end_screen_game_3, root.game_url, root.game_image})
        EXPECT_EQ(url.rfind("https://velmora.example/", 0), 0u) << url;
}

}  // namespace
}  // namespace game

TEST(RootStateNames, TrimmedNameDropsBlanksAtTheEndsOnly) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Blanks of several bytes must be matched as whole characters. The last name ends in byte 8f,
    // which is also the last byte of the right-to-left mark, so trimming byte by byte would damage
    // it. Input made only of blanks gives an empty name.
    const Case cases[] = {
        {"Ada", "Ada"},
        {"  Ada Lovelace ", "Ada Lovelace"},
        {"   ", ""},
        {"", ""},
        {"\t \xc2\xa0", ""},                           // tab and no-break space
        {"\xe2\x80\x8b\xe2\x80\x8f\xe3\x80\x80", ""},  // zero-width space, right-to-left mark, ideographic space
        {"\xe2\x80\x8f\xd7\x93\xd7\x9f ", "\xd7\x93\xd7\x9f"},  // a Hebrew name behind a direction mark
        {" Zo\xc3\xab", "Zo\xc3\xab"},
        {"\xe6\x9d\x8e \xe5\xb0\x8f", "\xe6\x9d\x8e \xe5\xb0\x8f"},  // the space inside stays
    };
    for (const Case& c : cases) EXPECT_EQ(game::root_state::trimmed_name(c.typed), c.kept) << c.typed;
}
