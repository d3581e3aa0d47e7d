// The unlocking pass on plain data: a state built here, the plan it gives, no stage at all.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/shell/root_state.h"
#include "game/shell/unlock_plan.h"

namespace game {
namespace {

// The texts are compared character for character with the plan's. Notices speak to the player; the
// share texts below speak as the player, and exist for worlds but not for bonuses.
const char* const BONUS1 = "Wohoo! You have unlocked a bonus game for World 1.";
const char* const BONUS2 = "Wohoo! You have unlocked a bonus game for World 2.";
const char* const BONUS3 = "Wohoo! You have unlocked a bonus game for World 3.";
const char* const WORLD2 = "Wohoo! You have unlocked World 2.";
const char* const WORLD3 = "Wohoo! You have unlocked World 3.";
const char* const SHARE2 = "Wohoo! I have unlocked World 2.";
const char* const SHARE3 = "Wohoo! I have unlocked World 3.";

// A root_state that can be built up in one chained line. As constructed it is a first visit:
// nothing completed, nothing told, last_opened_world 0. The steps write the same fields a game
// would, so a test can also set up combinations that play would not reach in order.
struct progress : root_state {
    progress() {
        set_settings();
        set_initial_state();
    }
    // As the end of a round records it: the record and the flag.
    progress& rounds(unsigned first, unsigned last) {
        for (unsigned r = first; r <= last; ++r) {
            // The records count from 0 and the flags from 1: round 5 is _rounds_levels[4] and
            // _levels_completed[5].
            _rounds_levels[r - 1].statuss = "completed";
            _levels_completed[r] = true;
        }
        return *this;
    }
    // As a bonus game records it: worlds 1 to 3 mark their record and their flag, the final
    // bonus only its flag.
    progress& bonus(unsigned w) {
        // The bonus records follow the twelve rounds, so worlds 1 to 3 are at 12, 13 and 14. The
        // check keeps the final bonus, 4, from writing to a record that is not its own.
        if (w <= 3) _rounds_levels[12 + w - 1].statuss = "completed";
        _bonuses_completed[w] = true;
        return *this;
    }
    // The notices of the bonuses up to `w` and of the worlds they opened, given on earlier visits.
    progress& told(unsigned bonuses, unsigned worlds) {
        for (unsigned w = 1; w <= bonuses; ++w) _bonuses_completed_notif[w] = true;
        // A world's flag is filed under the world whose bonus opened it: flag 1 stands for the
        // notice that World 2 is open. So told(1, 0) still leaves that notice to come, and told(1,
        // 1) does not.
        for (unsigned w = 1; w <= worlds; ++w) _worlds_completed_notif[w] = true;
        return *this;
    }
    // The page the map showed last: 0 the overview, 1 to 3 a world, 4 the final score.
    progress& opened(unsigned world) {
        last_opened_world = world;
        return *this;
    }
    // What the root keeps of a plan once it has applied it.
    void keep(const unlock_plan& p) {
        // Just the notice flags and the page carry over. Button statuses are not kept, because
        // each pass works them out again from what has been completed.
        _bonuses_completed_notif = p._bonuses_completed_notif;
        _worlds_completed_notif = p._worlds_completed_notif;
        last_opened_world = p.last_opened_world;
    }
};

// Every button's status, laid out as the map tests do: overview worlds 1-3 and the final gate,
// then each world's four levels and its bonus. U unlocked, L locked, C completed.
std::string code(const unlock_plan& p) {
    auto letter = [](button_status s) {
        // Anything neither unlocked nor locked is written as C.
        return s == button_status::unlocked ? 'U' : s == button_status::locked ? 'L' : 'C';
    };
    std::string c;
    for (unsigned w = 1; w <= 3; ++w) c += letter(p.world(w));
    c += '-';
    // Bonus 4 is the final gate; 1 to 3 belong to the worlds and are written with them below.
    c += letter(p.bonus(4));
    for (unsigned w = 1; w <= 3; ++w) {
        c += '|';
        // World 2 covers rounds 5 to 8. A first visit reads ULL-L|ULLL-L|LLLL-L|LLLL-L: World 1
        // and its first level are open, all else is locked.
        for (unsigned r = w * 4 - 3; r <= w * 4; ++r) c += letter(p.level(r));
        c += '-';
        c += letter(p.bonus(w));
    }
    return c;
}

std::vector<std::string> notices(const unlock_plan& p) {
    std::vector<std::string> out;
    for (auto& a : p.announcements) out.push_back(a.notice);
    return out;
}

std::vector<std::string> offers(const unlock_plan& p) {
    std::vector<std::string> out;
    // Announcements without an offer are left out, so this list can be shorter than notices() and
    // its positions need not match.
    for (auto& a : p.announcements)
        if (!a.share.empty()) out.push_back(a.share);
    return out;
}

using strings = std::vector<std::string>;

TEST(UnlockPlan, ProgressGivesStatusesNoticesAndPage) {
    struct Case {
        const char* what;
        // Applied to a new progress, so a case lists just what differs from a first visit.
        std::function<void(progress&)> state;
        const char* code;
        strings notices;
        strings offers;
        // What the plan leaves for the next visit, not what the state held before; page follows
        // from it.
        unsigned last_opened_world;
        const char* page;
        bool popup;
    };
    // Two sources decide a world. A won bonus record opens the next world's button, while the
    // bonus flag opens that world's levels and brings the notice; the row with the record alone
    // shows the first without the second. A bonus notice turns to its world's page, a world notice
    // to the overview. The bonus of a world needs its second to fourth rounds, not the first. The
    // final gate can also be open without its popup, as the last row shows.
    const Case cases[] = {
        {"first visit", [](progress&) {}, "ULL-L|ULLL-L|LLLL-L|LLLL-L", {}, {}, 0, "all_worlds_from_right", false},
        {"round 1 opens the other three, back on World 1's page",
         [](progress& s) { s.opened(1).rounds(1, 1); },
         "ULL-L|CUUU-L|LLLL-L|LLLL-L",
         {},
         {},
         1,
         "open_btn_world1",
         false},
        {"rounds 2 to 4 open the world-1 bonus and show its page",
         [](progress& s) { s.rounds(1, 4); },
         "ULL-L|CCCC-U|LLLL-L|LLLL-L",
         {BONUS1},
         {},
         1,
         "open_btn_world1",
         false},
        {"round 1 is implied: rounds 2 to 4 alone open the bonus",
         [](progress& s) { s.rounds(2, 4); },
         "ULL-L|UCCC-U|LLLL-L|LLLL-L",
         {BONUS1},
         {},
         1,
         "open_btn_world1",
         false},
        {"the world-1 bonus opens World 2 on the overview",
         [](progress& s) { s.opened(1).rounds(1, 4).told(1, 0).bonus(1); },
         "UUL-L|CCCC-C|UUUU-L|LLLL-L",
         {WORLD2},
         {SHARE2},
         0,
         "all_worlds_from_right",
         false},
        {"once told, the map returns to World 2",
         [](progress& s) { s.rounds(1, 4).told(1, 1).bonus(1); },
         "UUL-L|CCCC-C|UUUU-L|LLLL-L",
         {},
         {},
         2,
         "open_btn_world2",
         false},
        {"a won bonus record alone opens World 2's button and the bonus before it",
         [](progress& s) { s._rounds_levels[12].statuss = "completed"; },
         "UUL-L|ULLL-U|LLLL-L|LLLL-L",
         {},
         {},
         0,
         "all_worlds_from_right",
         false},
        {"the world-2 bonus record opens World 3's button and the world-2 bonus",
         [](progress& s) { s.rounds(1, 4).told(1, 1).bonus(1)._rounds_levels[13].statuss = "completed"; },
         "UUU-L|CCCC-C|UUUU-U|LLLL-L",
         {},
         {},
         2,
         "open_btn_world2",
         false},
        {"rounds 5 to 8 open the world-2 bonus",
         [](progress& s) { s.rounds(1, 8).told(1, 1).bonus(1); },
         "UUL-L|CCCC-C|CCCC-U|LLLL-L",
         {BONUS2},
         {},
         2,
         "open_btn_world2",
         false},
        {"the world-2 bonus opens World 3 on the overview",
         [](progress& s) { s.rounds(1, 8).told(2, 1).bonus(1).bonus(2); },
         "UUU-L|CCCC-C|CCCC-C|UUUU-L",
         {WORLD3},
         {SHARE3},
         0,
         "all_worlds_from_right",
         false},
        {"rounds 9 to 12 open the world-3 bonus",
         [](progress& s) { s.rounds(1, 12).told(2, 2).bonus(1).bonus(2); },
         "UUU-L|CCCC-C|CCCC-C|CCCC-U",
         {BONUS3},
         {},
         3,
         "open_btn_world3",
         false},
        {"three bonuses open the final gate and its popup",
         [](progress& s) { s.rounds(1, 12).told(3, 2).bonus(1).bonus(2).bonus(3); },
         "UUU-U|CCCC-C|CCCC-C|CCCC-C",
         {},
         {},
         0,
         "all_worlds_from_right",
         true},
        {"the final bonus won leads to the final score",
         [](progress& s) { s.rounds(1, 12).told(3, 2).bonus(1).bonus(2).bonus(3).bonus(4); },
         "UUU-C|CCCC-C|CCCC-C|CCCC-C",
         {},
         {},
         4,
         "show_final_score",
         true},
        {"everything at once, told in order, and the popup the same pass",
         [](progress& s) { s.rounds(1, 12).bonus(1).bonus(2).bonus(3); },
         "UUU-U|CCCC-C|CCCC-C|CCCC-C",
         {BONUS1, WORLD2, BONUS2, WORLD3, BONUS3},
         {SHARE2, SHARE3},
         0,
         "all_worlds_from_right",
         true},
        {"bonuses without their rounds: no popup without both bonus notices",
         [](progress& s) { s.bonus(1).bonus(2).bonus(3); },
         "UUU-U|ULLL-C|UUUU-C|UUUU-C",
         {WORLD2, WORLD3},
         {SHARE2, SHARE3},
         0,
         "all_worlds_from_right",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new state for each case, so no progress leaks from one row into the next.
        progress s;
        c.state(s);
        const unlock_plan p = plan_unlocks(s);
        EXPECT_EQ(code(p), c.code);
        EXPECT_EQ(notices(p), c.notices);
        EXPECT_EQ(offers(p), c.offers);
        EXPECT_EQ(p.last_opened_world, c.last_opened_world);
        EXPECT_EQ(p.page, c.page);
        EXPECT_EQ(p.final_bonus_popup, c.popup);
    }
}

// Each notice, its share offer and the burst on the button that opened, in the order sent.
TEST(UnlockPlan, AnnouncementsCarryTheirOfferAndBurst) {
    progress s;
    // Nothing has been told yet, so all five notices fall due in a single pass.
    s.rounds(1, 12).bonus(1).bonus(2).bonus(3);
    const unlock_plan p = plan_unlocks(s);
    // Bonus and world notices alternate in the order a player would earn them. Bonus notices carry
    // an empty offer. The first number of a burst is the world for a bonus button and 0 for a
    // world button, which sits on the overview.
    const std::vector<announcement> expected = {
        {BONUS1, "", {1, {map_spot::bonus, 1}}}, {WORLD2, SHARE2, {0, {map_spot::world, 2}}},
        {BONUS2, "", {2, {map_spot::bonus, 2}}}, {WORLD3, SHARE3, {0, {map_spot::world, 3}}},
        {BONUS3, "", {3, {map_spot::bonus, 3}}},
    };
    // Compares whole announcements in sequence, so a wrong order fails as surely as a wrong text.
    EXPECT_EQ(p.announcements, expected);
}

// Runs three passes on one state, handing the result of each to the next as the root does between
// visits. The first tells, the second is silent and settles on a page, and the third must not move
// from it.
TEST(UnlockPlan, NoticesComeOnceThenTheMapReturnsToTheNewestWorld) {
    struct Case {
        const char* what;
        std::function<void(progress&)> state;
        unsigned then_opened;  // last_opened_world on the visit after
    };
    const Case cases[] = {
        {"world-1 bonus", [](progress& s) { s.rounds(1, 4); }, 1},
        {"World 2", [](progress& s) { s.rounds(1, 4).bonus(1); }, 2},
        {"world-2 bonus", [](progress& s) { s.rounds(1, 8).bonus(1); }, 2},
        {"World 3", [](progress& s) { s.rounds(1, 8).bonus(1).bonus(2); }, 3},
        {"world-3 bonus", [](progress& s) { s.rounds(1, 12).bonus(1).bonus(2); }, 3},
        {"three bonuses", [](progress& s) { s.rounds(1, 12).bonus(1).bonus(2).bonus(3); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        progress s;
        c.state(s);
        const unlock_plan first = plan_unlocks(s);
        EXPECT_FALSE(first.announcements.empty());
        // Without this the second pass would start from a state in which nothing had been told,
        // and give the same notices again.
        s.keep(first);
        const unlock_plan second = plan_unlocks(s);
        EXPECT_TRUE(second.announcements.empty());
        EXPECT_EQ(code(second), code(first)) << "the buttons do not depend on what was told";
        EXPECT_EQ(second.final_bonus_popup, first.final_bonus_popup) << "the popup opens on every pass";
        // The page may differ from the first pass: after World 2 is announced on the overview, the
        // next visit goes to World 2 itself. With all three bonuses won it stays 0, because the
        // final popup opens on each pass.
        EXPECT_EQ(second.last_opened_world, c.then_opened);
        s.keep(second);
        EXPECT_EQ(plan_unlocks(s).last_opened_world, c.then_opened) << "and stays there";
    }
}

TEST(UnlockPlan, WorldTwoWaitsForTheWorldOneBonusNotForItsLevels) {
    progress s;
    s.rounds(1, 12);  // every round recorded, no bonus won
    const unlock_plan p = plan_unlocks(s);
    // Rounds 5 to 12 are recorded, yet Worlds 2 and 3 stay locked: the bonus before a world opens
    // it, not the completion of its own rounds.
    EXPECT_EQ(p.world(2), button_status::locked);
    EXPECT_EQ(p.world(3), button_status::locked);
    EXPECT_EQ(code(p), "ULL-L|CCCC-U|CCCC-U|CCCC-U") << "completed rounds show, their bonuses open";
    EXPECT_EQ(notices(p), (strings{BONUS1, BONUS2, BONUS3}));
    EXPECT_TRUE(offers(p).empty());
    // Three bonus notices fall due and the last one, for World 3, decides the page, even though
    // that world's button is locked.
    EXPECT_EQ(p.last_opened_world, 3u);

    // Added to the same state. World 2 opens at once, while World 3 still waits for the world-2
    // bonus.
    s.bonus(1);
    EXPECT_EQ(plan_unlocks(s).world(2), button_status::unlocked);
    EXPECT_EQ(plan_unlocks(s).world(3), button_status::locked);
}

TEST(UnlockPlan, FinalBonusOpensAfterAllThreeWorldBonuses) {
    // Each value is a set of won bonuses, with bit w - 1 for world w: 5 is binary 101, so worlds 1
    // and 3. The eight values cover every combination, and just 7, all three, may open the gate.
    for (unsigned won = 0; won < 8; ++won) {
        SCOPED_TRACE(won);
        progress s;
        // All notices count as given, so the gate and its popup are tested without any
        // announcement in the pass.
        s.rounds(1, 12).told(3, 2);
        for (unsigned w = 1; w <= 3; ++w)
            if (won & (1u << (w - 1))) s.bonus(w);
        const unlock_plan p = plan_unlocks(s);
        const bool all = won == 7;
        EXPECT_EQ(p.bonus(4), all ? button_status::unlocked : button_status::locked);
        EXPECT_EQ(p.final_bonus_popup, all);
        if (all) {
            EXPECT_EQ(p.last_opened_world, 0u);
        }
    }
    progress s;
    s.bonus(4);  // recorded alone, it still shows as won
    // Completed without the three world bonuses: its own flag is enough and comes before the rule
    // that opens the gate.
    EXPECT_EQ(plan_unlocks(s).bonus(4), button_status::completed);
    EXPECT_EQ(plan_unlocks(s).page, "show_final_score");
}

TEST(UnlockPlan, LastOpenedWorldIsKeptWhenNothingNewDecides) {
    // No progress is recorded, so the remembered value comes through unchanged, even for a world
    // still locked: 3 gives World 3's page on a first-visit state.
    for (unsigned w = 0; w <= 4; ++w) {
        SCOPED_TRACE(w);
        progress s;
        s.opened(w);
        const unlock_plan p = plan_unlocks(s);
        EXPECT_EQ(p.last_opened_world, w);
        // Indexed by last_opened_world, so the order of the names is the meaning of the values 0
        // to 4.
        const char* pages[5] = {"all_worlds_from_right", "open_btn_world1", "open_btn_world2", "open_btn_world3",
                                "show_final_score"};
        EXPECT_EQ(p.page, pages[w]);
    }
    progress s;
    // 7 lies outside the five pages; the plan must give an empty name rather than fall back to the
    // overview.
    s.opened(7);
    EXPECT_EQ(plan_unlocks(s).page, "") << "a value naming no page shows none";
}

TEST(UnlockPlan, StatusNamesAreTheButtonsOwn) {
    // STREQ compares the characters, not the pointers. "completed" is also the word the round
    // records hold in statuss.
    EXPECT_STREQ(status_name(button_status::locked), "locked");
    EXPECT_STREQ(status_name(button_status::unlocked), "unlocked");
    EXPECT_STREQ(status_name(button_status::completed), "completed");
}

}  // namespace
}  // namespace game
