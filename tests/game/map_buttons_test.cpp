// The map's three button kinds: what a click does in each status, the locked messages, the
// restart control, the star displays and the pointer effects.
#include "map_test_support.h"

namespace shelltest {
namespace {

using game::ScreenEvent;

// Pairs a button's name with the exact text that both locked_message and the notification event
// must give for it.
struct locked_row {
    const char* button;
    const char* message;  // "" for the sound alone
};
const locked_row LOCKED_ROWS[] = {
    {"btn_level1", ""},
    {"btn_level2", "You must first complete Level 1."},
    {"btn_level3", "You must first complete Level 1."},
    {"btn_level4", "You must first complete Level 1."},
    {"btn_level5", ""},
    {"btn_level6", ""},
    {"btn_level7", ""},
    {"btn_level8", ""},
    {"btn_level9", ""},
    {"btn_level10", ""},
    {"btn_level11", ""},
    {"btn_level12", ""},
    {"btn_world1", ""},
    {"btn_world2", "You must first complete World 1."},
    {"btn_world3", "You must first complete World 2."},
    {"btn_bonus_world1", "You must first complete Level 2, Level 3 and Level 4."},
    {"btn_bonus_world2", "You must first complete all levels from World 2."},
    {"btn_bonus_world3", "You must first complete all levels from World 3."},
    {"btn_bonus_end", "You need 3 keys to unlock this bonus. First, complete all 3 world's bonuses."},
};

// Tries the overview page first, then the three world pages, and returns the first map_button of
// that name. An unknown name gives null, so callers have to check the result.
game::map_button* find_button(game::game_root& root, const std::string& name) {
    for (auto* page : {root.page_world.get(), root.page1.get(), root.page2.get(), root.page3.get()})
        if (auto* b = page->child_as<game::map_button>(name)) return b;
    return nullptr;
}

TEST_F(MapTest, ALockedButtonPlaysTheLockedSoundAndSaysWhyWhereItCan) {
    reach_map();
    record({ScreenEvent::SHOW_NOTIFICATION, ScreenEvent::RESET_LEVEL_GOODS});
    for (const locked_row& row : LOCKED_ROWS) {
        SCOPED_TRACE(row.button);
        auto* b = find_button(*root, row.button);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(game::locked_message(row.button), row.message);
        // Locks the button directly, so each row holds whatever progress the map was reached with.
        b->_lock();
        EXPECT_TRUE(b->locker->visible);
        // The log is emptied for each row, while the sound counters keep running; that is why the
        // sounds are compared as before and after.
        log.clear();
        const size_t locked = played("sound_level_locked"), unlocked = played("sound_level_unlocked");
        click_node(*b);
        // Long enough for an opening round to fade to black and change the scene, so a button that
        // opened by mistake would show in the fader and screen checks below.
        run_ms(1100);
        EXPECT_EQ(played("sound_level_locked"), locked + 1);
        EXPECT_EQ(played("sound_level_unlocked"), unlocked) << "nothing opens";
        // An empty message starts with the terminating zero, so the expected list is empty;
        // btn_world2 expects a list of exactly one string. A message sent twice would fail as
        // well.
        EXPECT_EQ(messages(ScreenEvent::SHOW_NOTIFICATION),
                  *row.message ? std::vector<std::string>{row.message} : std::vector<std::string>{});
        EXPECT_EQ(root->fadder->x, game::game_root::FADER_PARKED_X);
        EXPECT_EQ(root->screen(), "level select");
    }
    EXPECT_EQ(count(ScreenEvent::RESET_LEVEL_GOODS), 0u);
}

TEST_F(MapTest, ALockedMessageReachesTheNotificationStrip) {
    reach_map();
    // The stop is clicked by its path on page1, so that page has to finish sliding in first.
    root->world_button(1)->select_world();
    settle();
    click("page1.btn_level3");
    run_ms(1100);
    EXPECT_EQ(root->popup_show_notifications->mess->text(), "You must first complete Level 1.");
    EXPECT_EQ(played("sound_level_locked"), 1u);
}

TEST_F(MapTest, StatusDecidesTheBadgesTheRollOverAndTheHand) {
    reach_map();
    auto& level = *root->level_button(2);
    struct Case {
        // A member pointer lets one table drive a level, a world and a bonus button through the
        // same status changes.
        void (game::map_button::*op)();
        const char* status;
        bool lock, mark, opens;
    };
    // The cases run in order on the same button, each starting from the status the last one left.
    // Unlocking comes again at the end to prove that a locked button can return to open, with its
    // lock hidden and its handlers back.
    const Case cases[] = {
        {&game::map_button::_unlock, "unlocked", false, false, true},
        {&game::map_button::_completed, "completed", false, true, false},
        {&game::map_button::_lock, "locked", true, false, false},
        {&game::map_button::_unlock, "unlocked", false, false, true},
    };
    // The casts give the braced list a single element type; three different pointer types would
    // not compile here.
    for (game::map_button* b :
         {static_cast<game::map_button*>(&level), static_cast<game::map_button*>(root->world_button(3)),
          static_cast<game::map_button*>(root->bonus_button(4))}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(b->name + " " + c.status);
            // Starts a one-second growth and changes the status 100 ms into it. The 1000 ms run
            // afterwards passes the end of that tween, so if the status change left it running the
            // scale would finish at 1.04 instead of 1.
            rt->tweens.scale_to(b, 1.04, 1, engine::Ease::ElasticOut);  // the pointer was over it
            run_ms(100);
            (b->*c.op)();
            run_ms(1000);
            EXPECT_EQ(b->status(), c.status);
            EXPECT_EQ(b->locker->visible, c.lock);
            EXPECT_EQ(b->completed->visible, c.mark);
            EXPECT_FLOAT_EQ(b->scale_x, 1);
            EXPECT_EQ(b->has_handler(engine::PointerType::Over), c.opens);
            EXPECT_EQ(b->has_handler(engine::PointerType::Out), c.opens);
            EXPECT_EQ(b->button_mode, c.opens);
        }
    }
    // Only a completed stop offers its replay.
    for (const Case& c : cases) {
        // Only level stops are checked here, as the restart control belongs to them. Hidden, it
        // also has to be dimmed to 0.3 and lose its click and roll-over handlers.
        SCOPED_TRACE(std::string("restart when ") + c.status);
        (level.*c.op)();
        const bool done = c.mark;
        EXPECT_EQ(level.btn_restart->visible, done);
        EXPECT_FLOAT_EQ(level.btn_restart->alpha, done ? 1.f : 0.3f);
        EXPECT_EQ(level.btn_restart->has_handler(engine::PointerType::Click), done);
        EXPECT_EQ(level.btn_restart->has_handler(engine::PointerType::Over), done);
    }
}

TEST_F(MapTest, ALockedStopLooksDimmerThanAnOpenOne) {
    reach_map();
    auto& b = *root->level_button(1);
    b._unlock();
    auto open_face = b.face->picture;
    b._lock();
    auto locked_face = b.face->picture;
    ASSERT_NE(open_face, nullptr);
    EXPECT_NE(locked_face, open_face);
    // Locking twice must hand back the same picture object; building a new dimmed copy each time
    // would fail the comparison below.
    b._lock();
    EXPECT_EQ(b.face->picture, locked_face) << "made once";
    b._completed();
    EXPECT_EQ(b.face->picture, open_face);
}

TEST_F(MapTest, CompletedButtonsOnlyPlayTheLockedSound) {
    reach_map();
    record({ScreenEvent::SHOW_NOTIFICATION, ScreenEvent::RESET_LEVEL_GOODS, ScreenEvent::SHOW_BONUS1});
    for (game::map_button* b :
         {static_cast<game::map_button*>(root->level_button(3)), static_cast<game::map_button*>(root->world_button(2)),
          static_cast<game::map_button*>(root->bonus_button(1))}) {
        SCOPED_TRACE(b->name);
        b->_completed();
        const size_t locked = played("sound_level_locked"), unlocked = played("sound_level_unlocked");
        click_node(*b);
        run_ms(1100);
        EXPECT_EQ(played("sound_level_locked"), locked + 1);
        EXPECT_EQ(played("sound_level_unlocked"), unlocked);
        EXPECT_EQ(root->screen(), "level select");
    }
    // The log is not cleared inside the loop, so this one check covers the clicks on all three
    // buttons.
    EXPECT_TRUE(log.empty()) << "no message and nothing opened";
}

TEST_F(MapTest, RestartReplaysACompletedRoundWithBothSounds) {
    reach_map();
    // Round 4 is left unfinished on purpose, to compare its restart control with that of round 3.
    complete_rounds(1, 3);
    revisit();
    root->world_button(1)->select_world();
    settle();
    record({ScreenEvent::RESET_LEVEL_GOODS});
    auto& stop = *root->level_button(3);
    ASSERT_EQ(stop.level_status, "completed");
    EXPECT_FLOAT_EQ(stop.btn_restart->alpha, 1);
    EXPECT_TRUE(stop.btn_restart->has_handler(engine::PointerType::Over)) << "the roll-over is on the control";
    EXPECT_FALSE(root->level_button(4)->btn_restart->shown_in_tree()) << "nothing to replay yet";

    const size_t locked = played("sound_level_locked"), unlocked = played("sound_level_unlocked");
    engine::Node* hit = click("page1.btn_level3.btn_restart");
    // Proves that the control itself took the click, not the stop beneath it.
    EXPECT_EQ(hit, stop.btn_restart.get());
    EXPECT_EQ(played("sound_level_unlocked"), unlocked + 1);
    // The stop is completed, so its own click answer is the locked sound, heard along with the
    // unlocked sound of the restart.
    EXPECT_EQ(played("sound_level_locked"), locked + 1) << "the click counts on the stop too";
    EXPECT_EQ(root->level_to_play, 3u);
    run_ms(1100);
    // Has to stop the test on failure, because the next line reads the first log entry.
    ASSERT_EQ(count(ScreenEvent::RESET_LEVEL_GOODS), 1u);
    EXPECT_EQ(log[0].parameter["_round"], 3);
    EXPECT_EQ(root->screen(), "level3");
    EXPECT_TRUE(root->_levels_completed[3]) << "a replayed round stays completed";
}

// Writes the five stars as text, so three lit stars read "11100". A star with any alpha other than
// 0 or 1 becomes '?', which makes a half-faded star fail every comparison.
std::string lit(const game::level_select& b) {
    std::string s;
    for (int i = 1; i <= 5; ++i) s += b.star(i)->alpha == 1 ? '1' : b.star(i)->alpha == 0 ? '0' : '?';
    return s;
}

TEST_F(MapTest, SetStarsLightsTheFirstStarsAndLeavesTheRest) {
    reach_map();
    struct Case {
        std::vector<double> calls;
        const char* shown;
    };
    // A call only adds light: 3 after 5 still shows five stars. Zero puts all of them out, so 5,
    // 0, 3 goes "11111", "00000", "11100". The values 7, -1 and 2.5 change nothing, leaving the
    // two stars lit before them.
    const Case cases[] = {
        {{}, "00000"},     {{3}, "11100"},     {{5}, "11111"},      {{5, 3}, "11111"}, {{5, 0, 3}, "11100"},
        {{2, 7}, "11000"}, {{2, -1}, "11000"}, {{2, 2.5}, "11000"}, {{4, 0}, "00000"}, {{1, 4}, "11110"},
    };
    for (const Case& c : cases) {
        auto& b = *root->level_button(6);
        // All cases share one stop, so the stars of the previous case must be put out first.
        b.set_stars(0);
        std::string trace;
        for (double s : c.calls) {
            b.set_stars(s);
            trace += std::to_string(s) + " ";
        }
        // Set after the calls so that a failure prints the whole sequence.
        SCOPED_TRACE(trace);
        EXPECT_EQ(lit(b), c.shown);
    }
}

TEST_F(MapTest, AReplayedRoundShowsExactlyItsNewStars) {
    reach_map();
    // The stars event names no round; the result goes to the round in level_to_play, which
    // therefore has to be set before sending.
    root->level_to_play = 1;
    send(ScreenEvent::SET_STARS_AND_SCORE, {{"stars", 4}, {"money", 100}, {"timee", "01:10"}});
    root->level_to_play = 3;
    send(ScreenEvent::SET_STARS_AND_SCORE, {{"stars", 5}, {"money", 900}, {"timee", "00:40"}});
    EXPECT_EQ(lit(*root->level_button(1)), "11110");
    EXPECT_EQ(lit(*root->level_button(3)), "11111");
    // Resetting round 3 darkens all twelve stops. Without that, its new result of 3 would still
    // show the earlier five stars, since set_stars does not put out stars for a lower count.
    send(ScreenEvent::RESET_LEVEL_GOODS, {{"_round", 3}});
    for (unsigned r = 1; r <= 12; ++r) EXPECT_EQ(lit(*root->level_button(r)), "00000") << r;
    // level_to_play is still 3 here, so this is the replay's result.
    send(ScreenEvent::SET_STARS_AND_SCORE, {{"stars", 3}, {"money", 300}, {"timee", "01:40"}});
    EXPECT_EQ(lit(*root->level_button(3)), "11100");
    EXPECT_EQ(lit(*root->level_button(1)), "11110") << "the others come back from the table";
}

}  // namespace
}  // namespace shelltest
