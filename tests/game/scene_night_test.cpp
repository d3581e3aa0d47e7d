// The night mode: the flashlight follows the pointer over the night layer from the moment the
// mode is set, its darkness covers the picture but not the bar, the torch leaves what it lights
// in view, and it goes when the round ends.
#include <gtest/gtest.h>

#include <cmath>

#include "scene_test_support.h"

namespace {

using game::mc_flashlight_cursor;
using scenetest::ScenePixelTest;
using scenetest::SceneTest;

// A point of the cursor's parent that its darkness paints, either picture or fill.
bool darkened(const mc_flashlight_cursor& c, engine::Vec2 p) {
    const engine::Vec2 local{p.x - c.x, p.y - c.y};
    const bool by_fill =
        c.dark_around->visible && c.dark_around->mask.contains(local) && c.dark_around->hit_content(local);
    const bool by_picture =
        c.dark->picture && c.dark->mask.contains(local) && c.dark->picture->local_rect().contains(local);
    return by_fill || by_picture;
}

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
    EXPECT_FLOAT_EQ(cursor.dark->x, 0) << "the lit circle is centred on the pointer";
    EXPECT_FLOAT_EQ(cursor.dark->y, 0);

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
    EXPECT_FALSE(darkened(cursor, {437, 243})) << "parked, it darkens nothing";
    rt->stage.pointer_move({300, 300});
    EXPECT_FLOAT_EQ(cursor.x, 2000) << "no longer follows";
}

// The whole picture is dark but the hole, wherever the light is, with no seam where the fill
// meets the hole's picture; the bar is never darkened.
TEST_F(SceneTest, TheDarknessCoversThePictureAroundTheHoleWithoutGaps) {
    reach_title();
    auto& cursor = *enter(7).night->cursor_flashlight;
    ASSERT_TRUE(cursor.dark->picture);
    const engine::Rect hole = cursor.dark->picture->local_rect();
    const engine::Vec2 lights[] = {{437, 243}, {0, 0}, {873, 485}, {20, 470}, {860, 10}, {400, 530}};
    for (engine::Vec2 at : lights) {
        SCOPED_TRACE("light at " + std::to_string(at.x) + ", " + std::to_string(at.y));
        cursor.place_at(at);
        int gaps = 0, in_bar = 0;
        for (float y = 0.25f; y < 576; y += 2.5f)
            for (float x = 0.25f; x < 874; x += 2.5f) {
                const bool dark = darkened(cursor, {x, y});
                if (y >= game::BAR_TOP) {
                    in_bar += dark;
                    continue;
                }
                gaps += !dark;
            }
        EXPECT_EQ(gaps, 0) << "lit points outside the light";
        EXPECT_EQ(in_bar, 0) << "darkened points in the bar";
        // The fill leaves the hole's middle to the picture.
        const engine::Vec2 middle{at.x + hole.x + hole.w / 2, at.y + hole.y + hole.h / 2};
        if (middle.y < game::BAR_TOP) {
            EXPECT_FALSE(cursor.dark_around->hit_content({middle.x - cursor.x, middle.y - cursor.y}));
        }
    }
}

// The torch lies beside the light, not on it: an item the pointer is on stays wholly in view, and
// the torch stays on stage and off the bar, turned over to the free side.
TEST_F(SceneTest, TheTorchLeavesTheItemUnderThePointerInView) {
    reach_title();
    auto& s = play(7);
    auto& clip = *s.night;
    auto& cursor = *clip.cursor_flashlight;
    ASSERT_TRUE(cursor.torch->picture);
    const engine::Rect stage{0, 0, 874, 576};
    auto on_stage = [&] {
        const engine::Rect t = cursor.torch->stage_bounds();
        return t.x >= stage.x && t.y >= stage.y && t.right() <= stage.right() && t.bottom() <= stage.bottom() &&
               (cursor.y >= game::BAR_TOP || t.bottom() <= game::BAR_TOP);
    };
    for (unsigned k = 0; k < 5; ++k) {
        SCOPED_TRACE("item " + std::to_string(k));
        const engine::Rect item = clip.item(k)->stage_bounds();
        const engine::Vec2 centre{item.x + item.w / 2, item.y + item.h / 2};
        rt->stage.pointer_move(centre);
        EXPECT_FLOAT_EQ(cursor.x, centre.x) << "the light is where the pointer clicks";
        EXPECT_FLOAT_EQ(cursor.y, centre.y);
        EXPECT_FALSE(cursor.torch->stage_bounds().intersects(item));
        EXPECT_TRUE(on_stage());
        EXPECT_GT(cursor.torch->x, 0) << "lower right where there is room";
        EXPECT_GT(cursor.torch->y, 0);
    }
    struct edge_case {
        engine::Vec2 at;
        bool left, above;
    };
    const edge_case edges[] = {
        {{866, 200}, true, false}, {{300, 450}, false, true}, {{300, 560}, false, true}, {{870, 570}, true, true}};
    for (const auto& e : edges) {
        SCOPED_TRACE("light at " + std::to_string(e.at.x) + ", " + std::to_string(e.at.y));
        cursor.place_at(e.at);
        EXPECT_TRUE(on_stage());
        EXPECT_EQ(cursor.torch->x < 0, e.left);
        EXPECT_EQ(cursor.torch->y < 0, e.above);
        const engine::Rect t = cursor.torch->stage_bounds();
        const float clear = mc_flashlight_cursor::TORCH_CLEAR;
        EXPECT_FALSE(t.intersects({e.at.x - clear, e.at.y - clear, 2 * clear, 2 * clear}))
            << "the middle of the light stays clear";
    }
    // Clicks still go to the point under the pointer, torch or not.
    cursor.place_at({0, 0});
    click_item(clip, 0);
    EXPECT_TRUE(s.night_items_found[0]);
}

// The baked hole is what the game's fill assumes: clear at the pointer, round about it, and as
// dark as the fill at its rim, where the fill overlaps it.
TEST_F(ScenePixelTest, TheBakedHoleMeetsTheFillAroundIt) {
    reach_title();
    ASSERT_TRUE(rt->assets.has_picture("flashlight_dark"));
    const engine::PictureRef pic = rt->assets.picture("flashlight_dark");
    ASSERT_TRUE(pic->mask);
    EXPECT_EQ(pic->alpha_at({0, 0}), 0);
    const engine::Rect r = pic->local_rect();
    EXPECT_LT(r.w * pic->scale, 600) << "small, and copied at display size";
    const int rim = mc_flashlight_cursor::DARK.a;
    int off_rim = 0;
    for (float t = 0.25f; t < 1; t += 0.01f) {
        const float inset = 0.5f;  // within the fill's overlap
        for (engine::Vec2 p :
             {engine::Vec2{r.x + t * r.w, r.y + inset}, engine::Vec2{r.x + t * r.w, r.bottom() - inset},
              engine::Vec2{r.x + inset, r.y + t * r.h}, engine::Vec2{r.right() - inset, r.y + t * r.h}})
            off_rim += std::abs(int(pic->alpha_at(p)) - rim) > 1;
    }
    EXPECT_EQ(off_rim, 0) << "the rim is as dark as the fill";
    // Where the light turns to dark, the same distance out every way.
    auto edge = [&](engine::Vec2 dir) {
        float d = 0;
        while (d < r.w / 2 && pic->alpha_at({dir.x * d, dir.y * d}) < rim / 2) d += 0.5f;
        return d;
    };
    const float right = edge({1, 0});
    EXPECT_GT(right, 40);
    for (engine::Vec2 dir :
         {engine::Vec2{-1, 0}, engine::Vec2{0, 1}, engine::Vec2{0, -1}, engine::Vec2{0.7071f, 0.7071f}})
        EXPECT_NEAR(edge(dir), right, 1.5f);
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
