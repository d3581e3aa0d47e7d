/*
 * These tests paint pictures from recipes at run time and read back the pixels from a fake
 * platform's textures. The first paints the same art at two scales and compares size, colour and a
 * tinted copy. The second counts how often a recipe's paint function runs, and on which thread,
 * while pictures are shared, released, painted ahead or kept. In both, the platform is declared
 * before the runtime that points to it, so it is destroyed after it.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>

#include "../engine/fake_platform.h"
#include "engine/runtime.h"
#include "engine/workers.h"
#include "game/art/canvas.h"
#include "game/art/hint_art.h"

namespace {

using engine::ColorTransform;

// Run-time art is painted at the loaded art's scale, covers the same stage area at either
// scale, and a tinted copy, made without kept pixels, is the painting tinted.
TEST(RunTimeArt, PaintedAtTheArtScaleAndTintedFromAFreshPainting) {
    // Plain values only, since the platform and its textures are gone once look returns.
    struct Seen {
        int badge_w = 0, tray_w = 0;
        float badge_units = 0, tray_units = 0;
        std::array<uint8_t, 4> face{}, tinted{};
    };
    // Each call builds a new platform and runtime, so the second scale starts with an empty set of
    // textures.
    auto look = [](int scale) {
        enginetest::FakePlatform pf;
        pf.scale = scale;
        engine::Runtime rt(&pf);
        Seen seen;
        auto texture = [&](const engine::PictureRef& p) -> const engine::Image& {
            return pf.gfx.textures.at(p->texture);
        };
        auto centre = [](const engine::Image& img) {
            const uint8_t* p = img.pixel(img.width / 2, img.height / 2);
            return std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]};
        };
        const auto badge = game::paint::picture(game::hint_art::badge(24));
        const engine::Image& face = texture(badge);
        EXPECT_EQ(face.width, badge->pw);
        seen.badge_w = badge->pw;
        seen.badge_units = badge->width();
        seen.face = centre(face);
        // Tinting needs pixels to work on, and the badge was made without keeping any, so this
        // goes through a second painting.
        const auto tinted = rt.assets.transformed(badge, ColorTransform::tint(engine::Color::rgb(0x00ff00)), "b#g");
        EXPECT_NE(tinted, badge) << "a copy was made";
        if (tinted != badge) seen.tinted = centre(texture(tinted));
        const auto tray = game::paint::picture(game::hint_art::tray(400, 60));
        seen.tray_w = tray->pw;
        seen.tray_units = tray->width();
        EXPECT_EQ(texture(tray).width, tray->pw);
        return seen;
    };
    const Seen two = look(2), one = look(1);
    // The badge is 28 units wide at either scale: 56 pixels at two per unit, 28 at one.
    EXPECT_EQ(two.badge_w, 56);
    EXPECT_EQ(one.badge_w, 28);
    EXPECT_EQ(two.tray_w, 800);
    EXPECT_EQ(one.tray_w, 400) << "the tray painted for 2x art is not reused at 1x";
    EXPECT_FLOAT_EQ(one.badge_units, two.badge_units);
    EXPECT_FLOAT_EQ(one.tray_units, two.tray_units);
    for (const Seen* s : {&two, &one}) {
        EXPECT_EQ(s->face[3], 255);
        // A full green tint replaces the three colour channels and leaves alpha as it was.
        EXPECT_EQ(s->tinted, (std::array<uint8_t, 4>{0, 255, 0, s->face[3]}));
    }
    // The two scales sample the art at different points, so the colours may differ a little. Alpha
    // is left out because it was checked exactly above.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(one.face[c], two.face[c], 12) << "channel " << c;
}

// A recipe is painted once while its picture is held, alike ones share it, and one painted ahead
// is painted off the calling thread and gives the same pixels as one painted where it is wanted.
TEST(RunTimeArt, RecipesAreSharedWhileHeldAndPaintedAheadOffTheThread) {
    enginetest::FakePlatform pf;
    pf.scale = 2;
    engine::Runtime rt(&pf);
    // The counters are atomic because the paint function may run on a worker while the test's
    // thread reads them.
    struct seen_paints {
        std::atomic<int> count{0};
        std::atomic<bool> elsewhere{false};
    };
    // Shared ownership lets each recipe hold the counters itself, however long its paint function
    // is kept.
    auto seen = std::make_shared<seen_paints>();
    const std::thread::id game_thread = std::this_thread::get_id();
    auto disc = [&](float d, bool keep = false) {
        return game::paint::recipe{"test_disc",
                                   game::paint::sizes({d}),
                                   d / 2,
                                   d / 2,
                                   [seen, game_thread, d](float scale) {
                                       ++seen->count;
                                       if (std::this_thread::get_id() != game_thread) seen->elsewhere = true;
                                       game::paint::canvas cv(d, d, scale);
                                       cv.circle(d / 2, d / 2, d / 2, game::paint::solid(game::paint::hex(0x336699)));
                                       return cv;
                                   },
                                   keep};
    };
    // Returns a copy of the bytes, which can still be compared after the texture is released.
    const auto pixels = [&](const engine::PictureRef& p) { return pf.gfx.textures.at(p->texture).rgba; };

    auto first = game::paint::picture(disc(20));
    auto again = game::paint::picture(disc(20));
    EXPECT_EQ(first, again) << "alike pictures share one texture";
    EXPECT_EQ(seen->count, 1);
    auto other = game::paint::picture(disc(30));
    EXPECT_NE(other, first) << "another size is another painting";
    EXPECT_EQ(seen->count, 2);
    const auto painted_here = pixels(first);

    // All three must let go before collect, or the painting would still be held and the next
    // request would simply share it.
    first.reset(), again.reset(), other.reset();
    rt.assets.collect();
    game::paint::ahead(disc(20));
    auto ahead = game::paint::picture(disc(20));
    // Two paintings came before and one was made ahead, which gives 3. A fourth would mean that
    // picture had ignored the one made ahead.
    EXPECT_EQ(seen->count, 3) << "released, it is painted again, once";
    // In a build without workers the painting is done on the calling thread, so the expected
    // answer follows the build.
    EXPECT_EQ(seen->elsewhere, engine::HAS_WORKERS);
    EXPECT_EQ(pixels(ahead), painted_here);

    // Kept pixels make the picture again without painting.
    auto kept = game::paint::picture(disc(40, true));
    // The size is new, so this is painted once. The count must stay at 4 after the release below,
    // unlike the disc of 20, which had to be painted again.
    EXPECT_EQ(seen->count, 4);
    const auto kept_pixels = pixels(kept);
    kept.reset();
    rt.assets.collect();
    kept = game::paint::picture(disc(40, true));
    EXPECT_EQ(seen->count, 4);
    EXPECT_EQ(pixels(kept), kept_pixels);
}

}  // namespace
