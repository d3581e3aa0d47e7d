// The two modes of pairs: same items (two of a kind share an entry and its counter) and split
// items (each half has its entry, dimmed when found, both gone when the pair is complete), and
// the specific-item hint on their entries and on normal ones.
#include <gtest/gtest.h>

#include "scene_test_support.h"

namespace {

using game::ScreenEvent;
using scenetest::SceneTest;

// Plays rounds of both pair modes and compares the flags, counters and inventory entries with the
// clicks made. Items k and k + 5 belong together in both modes. Same items show a pair on entry k
// % 5 with a counter that starts at 2, while split items keep one entry for each piece. The hint
// tests then click the entries themselves, which spends hints[2] and moves the marker.
TEST_F(SceneTest, SameItemsCountDownInEitherOrder) {
    struct order_case {
        unsigned first, second;
    };
    const order_case cases[] = {{0, 5}, {5, 0}, {9, 4}};
    reach_title();
    record({ScreenEvent::SHOW_LEVEL_SCORE});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        auto& s = play(8);  // no popup
        auto& clip = *s.sameitems;
        // Both halves lead to the same entry: 9 % 5 and 4 % 5 are 4, and 5 % 5 is 0.
        const unsigned p = c.first % 5;
        ASSERT_EQ(clip.counters[p]->text(), "2");
        click_item(clip, c.first);  // the very first click may be any of the ten
        EXPECT_TRUE(s.sameitems_items_found[c.first]);
        EXPECT_EQ(s.sameitems_counter(p), 1u);
        EXPECT_EQ(clip.counters[p]->text(), "1");
        // Long enough for a fade to finish, so a full alpha afterwards means that none was
        // started.
        run_ms(3100);
        EXPECT_FLOAT_EQ(clip.inv(p)->alpha, 1) << "one of the pair is still to find";
        click_item(clip, c.second);
        EXPECT_EQ(s.sameitems_counter(p), 0u);
        EXPECT_EQ(clip.counters[p]->text(), "0");
        run_ms(3100);
        EXPECT_FLOAT_EQ(clip.inv(p)->alpha, 0);
        EXPECT_FLOAT_EQ(clip.counters[p]->alpha, 0);
        for (unsigned q = 0; q < 5; ++q) {
            if (q == p) continue;
            EXPECT_EQ(s.sameitems_counter(q), 2u) << q;
        }
        // Counts items, not pairs, so one complete pair gives 2.
        EXPECT_EQ(s.sameitems_items_counter, 2u);
        leave();
    }
}

TEST_F(SceneTest, SameItemsEndAfterAllTenAndTheirCountersNeverGoBelowZero) {
    reach_title();
    record({ScreenEvent::SHOW_LEVEL_SCORE});
    auto& s = play(4);
    for (unsigned k : {9u, 8u, 7u, 6u, 5u, 4u, 3u, 2u, 1u, 0u}) click_item(*s.sameitems, k);
    // No time has run since the finds, so these clicks land on items that are found but still
    // fading.
    for (unsigned k = 0; k < 10; ++k) click_at({s.sameitems->item(k)->x, s.sameitems->item(k)->y});
    for (unsigned p = 0; p < 5; ++p) EXPECT_EQ(s.sameitems_counter(p), 0u) << p;
    run_ms(2100);
    ASSERT_EQ(count(ScreenEvent::SHOW_LEVEL_SCORE), 1u);
    EXPECT_EQ(heard[0].parameter, (nlohmann::json{{"level", "level4"}, {"module", "sameitems"}}));
}

TEST_F(SceneTest, SplitItemsDimAPieceAndFadeAPairTogether) {
    reach_title();
    record({ScreenEvent::SHOW_LEVEL_SCORE});
    auto& s = play(10);  // no popup
    auto& clip = *s.splititems;
    click_item(clip, 3);
    run_ms(3100);
    // A piece whose partner is missing rests at 0.4 and does not fade out.
    EXPECT_NEAR(clip.inv(3)->alpha, 0.4, 1e-6);
    for (unsigned k = 0; k < 10; ++k) {
        if (k == 3) continue;
        EXPECT_FLOAT_EQ(clip.inv(k)->alpha, 1) << k;
    }
    click_item(clip, 8);
    run_ms(1500);
    // Entry 3 was dimmed to 0.4 and entry 8 was not, yet halfway through they must agree to within
    // 0.02.
    EXPECT_NEAR(clip.inv(3)->alpha, clip.inv(8)->alpha, 0.02) << "the pair fades together";
    run_ms(1600);
    EXPECT_FLOAT_EQ(clip.inv(3)->alpha, 0);
    EXPECT_FLOAT_EQ(clip.inv(8)->alpha, 0);
    // The eight items left after the pair 3 and 8.
    for (unsigned k : {0u, 1u, 2u, 4u, 5u, 6u, 7u, 9u}) click_item(clip, k);
    run_ms(2100);
    EXPECT_EQ(count(ScreenEvent::SHOW_LEVEL_SCORE), 1u);
    EXPECT_EQ(s.splititems_items_counter, 10u);
}

// The entry is an inventory index: the pair's number, 0 to 4, for same items, and the item's own
// number in the other modes.
struct specific_case {
    const char* what;
    unsigned round;
    const char* module;
    std::vector<unsigned> found_first;
    unsigned entry;
    int marker_at;  // item the marker plays on; -1: nothing happens and nothing is spent
};

TEST_F(SceneTest, TheSpecificItemHintPointsAtTheEntrysItem) {
    // Entry 1 of same items stands for items 1 and 6, so the marker goes to 1 while neither is
    // found and to 6 once 1 is. In the second row five finds bring in the whole reserve, 7 with
    // the third of them, so finding 7 brings in nothing more.
    const specific_case cases[] = {
        {"normal, not found", 3, "normal", {}, 2, 2},
        {"normal, found, no reserve left: where it was", 3, "normal", {0, 1, 2, 3, 4, 7}, 7, 7},
        {"same items, first of the pair found", 8, "sameitems", {1}, 1, 6},
        {"same items, both found", 8, "sameitems", {1, 6}, 1, 6},
        {"same items, neither found", 8, "sameitems", {}, 1, 1},
        {"split items, not found", 10, "splititems", {}, 7, 7},
        {"split items, found", 10, "splititems", {7}, 7, -1},
    };
    reach_title();
    record({ScreenEvent::UPDATE_HINTS});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, so one spent hint leaves 1 and an unspent one leaves 2.
        root->hints[2] = 2;
        auto& s = play(c.round);
        auto& clip = *s.module_clip(c.module);
        for (unsigned k : c.found_first) click_item(clip, k);
        run_ms(300);  // the found entries are fading, still there to click
        // Cleared after the preparing clicks, so that only the click on the entry is measured.
        root->hints_used_per_level = 0;
        heard.clear();
        // A position no item has, which shows whether the marker was moved.
        clip._hint->x = -500;
        click_node(*clip.inv(c.entry));
        if (c.marker_at < 0) {
            EXPECT_EQ(root->hints[2], 2);
            EXPECT_EQ(root->hints_used_per_level, 0);
            EXPECT_EQ(count(ScreenEvent::UPDATE_HINTS), 0u);
            EXPECT_FLOAT_EQ(clip._hint->x, -500);
        } else {
            EXPECT_EQ(root->hints[2], 1);
            EXPECT_EQ(root->hints_used_per_level, 1);
            ASSERT_EQ(count(ScreenEvent::UPDATE_HINTS), 1u);
            EXPECT_EQ(heard[0].parameter, (nlohmann::json{{"normal_hints", root->hints[0]},
                                                          {"flashlight_hints", root->hints[1]},
                                                          {"specific_hints", 1}}));
            EXPECT_FLOAT_EQ(clip._hint->x, clip.item(unsigned(c.marker_at))->x);
            EXPECT_FLOAT_EQ(clip._hint->y, clip.item(unsigned(c.marker_at))->y);
        }
        leave();
    }
}

TEST_F(SceneTest, NoSpecificHintIsSpentWithoutStock) {
    reach_title();
    auto& s = play(3);
    root->hints[2] = 0;
    // With an empty stock the click must not take hints[2] to -1, count as a use or start the
    // marker, which rests on frame 1.
    click_node(*s.normal->inv(1));
    EXPECT_EQ(root->hints[2], 0);
    EXPECT_EQ(root->hints_used_per_level, 0);
    EXPECT_EQ(s.normal->_hint->current_frame(), 1);
}

}  // namespace
