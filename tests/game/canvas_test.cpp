#include <gtest/gtest.h>

#include <array>

#include "../engine/fake_platform.h"
#include "engine/runtime.h"
#include "game/art/hint_art.h"

namespace {

using engine::ColorTransform;

// Run-time art is painted at the loaded art's scale, covers the same stage area at either
// scale, and a tinted copy, made without kept pixels, is the painting tinted.
TEST(RunTimeArt, PaintedAtTheArtScaleAndTintedFromAFreshPainting) {
    struct Seen {
        int badge_w = 0, tray_w = 0;
        float badge_units = 0, tray_units = 0;
        std::array<uint8_t, 4> face{}, tinted{};
    };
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
        const auto badge = game::hint_art::badge(24);
        const engine::Image& face = texture(badge);
        EXPECT_EQ(face.width, badge->pw);
        seen.badge_w = badge->pw;
        seen.badge_units = badge->width();
        seen.face = centre(face);
        const auto tinted = rt.assets.transformed(badge, ColorTransform::tint(engine::Color::rgb(0x00ff00)), "b#g");
        EXPECT_NE(tinted, badge) << "a copy was made";
        if (tinted != badge) seen.tinted = centre(texture(tinted));
        const auto tray = game::hint_art::tray(400, 60);
        seen.tray_w = tray->pw;
        seen.tray_units = tray->width();
        EXPECT_EQ(texture(tray).width, tray->pw);
        return seen;
    };
    const Seen two = look(2), one = look(1);
    EXPECT_EQ(two.badge_w, 56);
    EXPECT_EQ(one.badge_w, 28);
    EXPECT_EQ(two.tray_w, 800);
    EXPECT_EQ(one.tray_w, 400) << "the tray painted for 2x art is not reused at 1x";
    EXPECT_FLOAT_EQ(one.badge_units, two.badge_units);
    EXPECT_FLOAT_EQ(one.tray_units, two.tray_units);
    for (const Seen* s : {&two, &one}) {
        EXPECT_EQ(s->face[3], 255);
        EXPECT_EQ(s->tinted, (std::array<uint8_t, 4>{0, 255, 0, s->face[3]}));
    }
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(one.face[c], two.face[c], 12) << "channel " << c;
}

}  // namespace
