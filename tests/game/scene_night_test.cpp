// The night mode: the flashlight follows the pointer over the night layer from the moment the
// mode is set, its darkness covers the picture but not the bar, and it goes when the round ends.
#include <gtest/gtest.h>

#include "scene_test_support.h"

namespace {

using scenetest::SceneTest;

TEST_F(SceneTest, TheFlashlightFollowsThePointerFromTheStartAndGoesAtTheEnd) {
    reach_title();
    rt->stage.pointer_move({200, 300});
    auto& s = enter(7);
    auto& cursor = *s.night->cursor_flashlight;
    EXPECT_FLOAT_EQ(cursor.x, 200) << "placed at the pointer when the mode is set";
    EXPECT_FLOAT_EQ(cursor.y, 300);
    EXPECT_FALSE(cursor.mouse_enabled || cursor.mouse_children);

    rt->stage.pointer_move({260, 200});
    EXPECT_FLOAT_EQ(cursor.x, 260) << "moves while the intro popup grows";
    EXPECT_FLOAT_EQ(cursor.y, 200);
    rt->stage.pointer_move({150, 540});  // over the hint bar, not the night layer
    EXPECT_FLOAT_EQ(cursor.x, 260);
    rt->stage.pointer_move({400, 530});  // the inventory is the layer's content too
    EXPECT_FLOAT_EQ(cursor.x, 400);
    EXPECT_FLOAT_EQ(cursor.y, 530);

    // The darkness covers the picture above the bar, wherever the light is.
    const engine::Rect dark_area = cursor.dark->mask;
    EXPECT_TRUE(cursor.dark->has_mask);
    EXPECT_FLOAT_EQ(cursor.x + dark_area.x, 0);
    EXPECT_FLOAT_EQ(cursor.y + dark_area.y, 0);
    EXPECT_FLOAT_EQ(dark_area.bottom() + cursor.y, game::BAR_TOP);
    EXPECT_FLOAT_EQ(dark_area.right() + cursor.x, 874);

    run_ms(1100);
    click_node(*s.popup2->btn_continue);
    run_ms(1100);
    auto& clip = *s.night;
    for (unsigned k = 0; k < 10; ++k) {
        click_item(clip, k);
        EXPECT_TRUE(s.night_items_found[k]) << "clicks reach the items through the flashlight " << k;
    }
    EXPECT_TRUE(s.night->flashlight_is_on());
    run_ms(2100);
    EXPECT_FALSE(s.night->flashlight_is_on());
    EXPECT_FLOAT_EQ(cursor.x, 2000);
    rt->stage.pointer_move({300, 300});
    EXPECT_FLOAT_EQ(cursor.x, 2000) << "no longer follows";
}

TEST_F(SceneTest, TheNightRoundsBackgroundsBelongToTheirRounds) {
    struct bg_case {
        unsigned round;
        const char* bg;
        float alpha;
    };
    const bg_case cases[] = {{1, "bg_7", 0}, {7, "bg_7", 1}, {9, "bg_12", 0}, {12, "bg_12", 1}};
    reach_title();
    for (const auto& c : cases) {
        SCOPED_TRACE("round " + std::to_string(c.round));
        auto& s = enter(c.round);
        ASSERT_NE(root->child(c.bg), nullptr);
        EXPECT_FLOAT_EQ(root->child(c.bg)->alpha, c.alpha);
        EXPECT_LT(root->child_index(root->child(c.bg)), root->child_index(&s)) << "beneath the scene";
        leave();
    }
}

TEST_F(SceneTest, NightRoundsRefillTheirInventoryAsNormalOnes) {
    reach_title();
    auto& s = play(12);  // no popup
    auto& clip = *s.night;
    const engine::Vec2 place{clip.inv(3)->x, clip.inv(3)->y};
    click_item(clip, 3);
    EXPECT_TRUE(s.night_items_shown[5]);
    EXPECT_FLOAT_EQ(clip.inv(5)->x, place.x);
    EXPECT_FLOAT_EQ(clip.inv(5)->y, place.y);
    fire_hint("normal");
    EXPECT_FLOAT_EQ(clip._hint->x, clip.item(0)->x);
    EXPECT_EQ(clip.child_index(clip._hint.get()) > clip.child_index(clip.cursor_flashlight.get()), true)
        << "the hint glows above the darkness";
}

}  // namespace
