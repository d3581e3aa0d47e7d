// The normal mode's rules on round 3: five items answer at a time, each find brings the next
// reserve item into the place of the one found, and the round ends when the tenth has faded.
#include <gtest/gtest.h>

#include "scene_test_support.h"

namespace {

using game::ScreenEvent;
using scenetest::ScenePixelTest;
using scenetest::SceneTest;

// Drives a scene by clicks and by a clock that run_ms moves on, then reads the found and shown
// flags, the counter and the alpha of the inventory entries. A find sets its flag with the click,
// while the fade and the removal count need time to run, so the place of run_ms between click and
// check decides what is seen. In the table, finds and brought_in run in step, one element for each
// of the ten finds.
struct refill_case {
    const char* name;
    std::vector<unsigned> finds;
    // For each find in turn: the reserve item taken into the found item's place, or -1.
    std::vector<int> brought_in;
};

TEST_F(SceneTest, EachFindBringsTheNextReserveItemIntoItsPlace) {
    const refill_case cases[] = {
        {"in order", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {5, 6, 7, 8, 9, -1, -1, -1, -1, -1}},
        {"backwards", {4, 3, 2, 1, 0, 9, 8, 7, 6, 5}, {5, 6, 7, 8, 9, -1, -1, -1, -1, -1}},
        {"reserve found as soon as it comes", {2, 5, 6, 7, 8, 9, 0, 1, 3, 4}, {5, 6, 7, 8, 9, -1, -1, -1, -1, -1}},
    };
    reach_title();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& s = play(3);
        auto& clip = *s.normal;
        for (size_t i = 0; i < c.finds.size(); ++i) {
            const unsigned k = c.finds[i];
            SCOPED_TRACE("find " + std::to_string(i) + ": item " + std::to_string(k));
            // Read before the click, because the incoming reserve entry is to be compared with
            // where the found one stood.
            const engine::Vec2 place{clip.inv(k)->x, clip.inv(k)->y};
            click_item(clip, k);
            ASSERT_TRUE(s.normal_items_found[k]);
            // Only the first i + 1 elements of brought_in count as arrived. In the "in order" row
            // at i = 1 they are 5 and 6, so reserves 7, 8 and 9 must still be hidden. The -1
            // elements match no r.
            for (unsigned r = 5; r < 10; ++r) {
                const bool expected_shown = std::find(c.brought_in.begin(), c.brought_in.begin() + long(i) + 1,
                                                      int(r)) != c.brought_in.begin() + long(i) + 1;
                EXPECT_EQ(s.normal_items_shown[r], expected_shown) << "reserve " << r;
            }
            if (c.brought_in[i] >= 0) {
                const auto& entry = *clip.inv(unsigned(c.brought_in[i]));
                EXPECT_FLOAT_EQ(entry.x, place.x);
                EXPECT_FLOAT_EQ(entry.y, place.y);
                EXPECT_TRUE(rt->tweens.running_on(&entry, engine::Prop::Alpha)) << "fades in";
            }
            // Too short for a fade to finish, so later finds happen while earlier items are still
            // fading.
            run_ms(150);
        }
        run_ms(3100);
        for (unsigned k = 0; k < 10; ++k) EXPECT_FLOAT_EQ(clip.inv(k)->alpha, 0) << "entry " << k;
        leave();
    }
}

TEST_F(SceneTest, TheInventoryShowsAtMostFiveEntriesAndOnlyTheirItemsAnswer) {
    reach_title();
    auto& s = play(3);
    auto& clip = *s.normal;
    auto in_view = [&] {
        unsigned n = 0;
        // Adds a bool, so each entry more than half opaque counts as one.
        for (unsigned k = 0; k < 10; ++k) n += clip.inv(k)->alpha > 0.5f;
        return n;
    };
    EXPECT_EQ(in_view(), 5u);
    const double misses = root->clicks_per_level;
    click_item(clip, 7);
    EXPECT_FALSE(s.normal_items_found[7]) << "a reserve item does not answer";
    EXPECT_EQ(root->clicks_per_level, misses) << "nor is it a missed click";
    for (unsigned found = 1; found <= 10; ++found) {
        click_item(clip, found - 1);
        run_ms(3100);
        // Five stay in view while the reserve lasts: 5 found gives min(5, 5) = 5, 6 found gives 4,
        // and 10 found gives 0. Clicking in index order works because item 5 has come in by the
        // sixth click.
        EXPECT_EQ(in_view(), std::min(5u, 10u - found)) << found << " found";
    }
}

TEST_F(SceneTest, AFoundItemClickedAgainChangesNothing) {
    reach_title();
    auto& s = play(3);
    auto& clip = *s.normal;
    // Kept as a point so that all three clicks land on the same spot.
    const engine::Vec2 at_0 = point_of(*clip.item(0));
    click_at(at_0);
    click_at(at_0);  // the same object: the root's last clicked item
    click_item(clip, 1);
    click_at(at_0);  // after another: the found flag
    EXPECT_TRUE(s.normal_items_shown[5] && s.normal_items_shown[6]);
    EXPECT_FALSE(s.normal_items_shown[7]) << "no extra reserve item for the repeated clicks";
    EXPECT_EQ(root->clicks_per_level, 0) << "a fading item still takes its clicks";
    run_ms(2100);
    // Counts items whose fade has ended, so two finds give 2 however often item 0 was clicked.
    EXPECT_EQ(s.normal_items_counter, 2u);
}

TEST_F(SceneTest, TheRoundEndsWhenTheTenthItemHasFaded) {
    reach_title();
    record({ScreenEvent::SHOW_LEVEL_SCORE});
    auto& s = play(3);
    for (unsigned k = 0; k < 10; ++k) click_item(*s.normal, k);
    run_ms(1900);
    EXPECT_EQ(count(ScreenEvent::SHOW_LEVEL_SCORE), 0u) << "the last item is still fading";
    EXPECT_TRUE(s.round_running());
    fire_hint("normal");
    EXPECT_EQ(s.normal->_hint->current_frame(), 1) << "nothing left to point at";
    EXPECT_EQ(root->hints_used_per_level, 1) << "but the hint counts";
    // The two waits add up to 2100 ms, which puts the end of the last fade between 1900 and 2100
    // ms.
    run_ms(200);
    ASSERT_EQ(count(ScreenEvent::SHOW_LEVEL_SCORE), 1u);
    EXPECT_EQ(heard[0].parameter, (nlohmann::json{{"level", "level3"}, {"module", "normal"}}));
    EXPECT_EQ(s.normal_items_counter, 10u);
    for (unsigned k = 0; k < 10; ++k) EXPECT_FALSE(in_picture(*s.normal, k)) << k;
    EXPECT_FALSE(s.round_running());
    // Time for a second report to turn up, if the end were handled twice.
    run_ms(3000);
    EXPECT_EQ(count(ScreenEvent::SHOW_LEVEL_SCORE), 1u);
}

TEST_F(ScenePixelTest, TheItemDrawnOnTopTakesTheClickAndShadowsAreNoHit) {
    auto doc = scenetest::fixture_scenes();
    // Item 1 lies half over item 0.
    doc["level3"]["rounds"]["3"]["items"][1]["x"] = 100 + 40;
    // Written before the round is entered, so that the scene is built from the changed positions.
    write_manifest(doc);
    reach_title();
    auto& s = play(3);
    auto& clip = *s.normal;
    const auto& a = *clip.item(0);
    click_at({a.x + 30, a.y});  // inside both pictures
    EXPECT_TRUE(s.normal_items_found[1]);
    EXPECT_FALSE(s.normal_items_found[0]);

    // Just outside item 2's visible edge, where only its soft shadow (or nothing) lies.
    const auto& b = *clip.item(2);
    const engine::Rect r = b.picture->local_rect();
    engine::Vec2 edge{};
    bool found_edge = false;
    // Walks in from the left border in half units to the first point with alpha above 100, passing
    // over the fainter shadow.
    for (float dx = r.x; dx < 0 && !found_edge; dx += 0.5f)
        if (b.picture->alpha_at({dx, 0}) > 100) {
            edge = {b.x + dx - 4, b.y};  // beyond the 3 units of pad
            found_edge = true;
        }
    // Without an edge the point would stay at 0,0, and the miss below would prove nothing.
    ASSERT_TRUE(found_edge);
    click_at(edge);
    EXPECT_FALSE(s.normal_items_found[2]);
    // The edge point lay 4 units outside; 2.5 back leaves 1.5, which is less than the pad of 3.
    click_at({edge.x + 2.5f, edge.y});  // within the pad
    EXPECT_TRUE(s.normal_items_found[2]);
}

TEST_F(SceneTest, AfterTheWalkthroughRoundOneStartsItsTimerOnce) {
    reach_title();
    record({ScreenEvent::START_LEVEL_TIMER});
    auto& s = play(1);
    // Called directly, in place of going through the hint steps; the second call must not send the
    // timer event again.
    s.after_walkthrough();
    s.after_walkthrough();
    EXPECT_EQ(count(ScreenEvent::START_LEVEL_TIMER), 1u);
    for (unsigned k = 0; k < 5; ++k) EXPECT_TRUE(s.normal->item(k)->has_handler(engine::PointerType::Click)) << k;
    EXPECT_FALSE(s.normal->item(5)->has_handler(engine::PointerType::Click));
}

}  // namespace
