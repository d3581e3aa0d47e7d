// The silhouette mode: every inventory entry, the reserve too, is drawn in one flat colour that
// keeps the entry's own transparency; the rest is the normal mode.
#include <gtest/gtest.h>

#include "scene_test_support.h"

namespace {

using scenetest::ScenePixelTest;
using scenetest::SceneTest;

// The stage colour under a point of an entry's picture, and whether that point is opaque in it.
struct probe {
    engine::Vec2 stage;
    bool opaque;
};

std::vector<probe> probes_of(const engine::Bitmap& entry) {
    const engine::Rect r = entry.picture->local_rect();
    std::vector<probe> out;
    for (float fy : {0.2f, 0.5f, 0.8f})
        for (float fx : {0.03f, 0.5f, 0.97f}) {
            engine::Vec2 local{r.x + r.w * fx, r.y + r.h * fy};
            const uint8_t a = entry.picture->alpha_at(local);
            // Soft edges blend with what lies beneath; only points clear of any edge tell.
            const float d = 2 / entry.scale_x;
            bool clear = a == 0 || a == 255;
            for (engine::Vec2 o : {engine::Vec2{d, 0}, engine::Vec2{-d, 0}, engine::Vec2{0, d}, engine::Vec2{0, -d}})
                clear = clear && entry.picture->alpha_at({local.x + o.x, local.y + o.y}) == a;
            if (!clear) continue;
            out.push_back({entry.local_to_stage(local), a == 255});
        }
    return out;
}

TEST_F(ScenePixelTest, SilhouetteEntriesAreFlatColourAndKeepTheirShape) {
    const unsigned colours[] = {0xFFCC00, 0x3366FF};
    reach_title();
    EXPECT_EQ(root->silhouette_mode_color, 0xFFCC00u) << "the shipped colour";
    for (unsigned colour : colours) {
        SCOPED_TRACE(colour);
        root->silhouette_mode_color = colour;
        auto& s = play(11);  // no popup
        auto& clip = *s.silhouette;
        click_item(clip, 0);  // entry 5 comes in where entry 0 was
        run_ms(3100);
        rt->render();
        const engine::Image frame = rt->read_frame();
        for (unsigned k : {1u, 2u, 3u, 4u, 5u}) {
            SCOPED_TRACE("entry " + std::to_string(k));
            const auto& entry = *clip.inv(k);
            ASSERT_FLOAT_EQ(entry.alpha, 1);
            auto probes = probes_of(entry);
            ASSERT_TRUE(std::any_of(probes.begin(), probes.end(), [](auto& p) { return p.opaque; }));
            ASSERT_TRUE(std::any_of(probes.begin(), probes.end(), [](auto& p) { return !p.opaque; }));
            for (auto& p : probes) {
                const uint8_t* px = frame.pixel(int(p.stage.x), int(p.stage.y));
                const bool is_colour = std::abs(px[0] - int(colour >> 16 & 0xff)) <= 2 &&
                                       std::abs(px[1] - int(colour >> 8 & 0xff)) <= 2 &&
                                       std::abs(px[2] - int(colour & 0xff)) <= 2;
                EXPECT_EQ(is_colour, p.opaque) << "at " << p.stage.x << "," << p.stage.y;
            }
        }
        // The reserve was tinted with the others, before it came into view.
        for (unsigned k = 6; k < 10; ++k) EXPECT_EQ(clip.inv(k)->picture->name.rfind("silhouette_", 0), 0u) << k;
        EXPECT_EQ(clip.inv(5)->color.is_identity(), true)
            << "the node's own transform, and so its fading, is untouched";
        leave();
    }
}

TEST_F(SceneTest, OtherModesKeepTheirEntriesAsDrawn) {
    reach_title();
    auto& s = play(6);  // normal, on the silhouette round's scene
    EXPECT_EQ(s.normal->inv(0)->picture->name, scenetest::INV_PICTURES[0]);
}

}  // namespace
