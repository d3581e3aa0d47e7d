// Hit masks answer the pointer from one bit a texel: every answer must be the coded alpha's,
// at every threshold the game asks with, for run-time pictures and the baked ones alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/runtime.h"
#include "platform/null/null_platform.h"

using namespace engine;

namespace {

const uint8_t kThresholds[] = {0, 8, 100, 254, 255};

// Every texel of `mask` against the bytes it codes; out-of-range texels are clear.
void expect_same_answers(const AlphaMask& mask, const std::vector<uint8_t>& alpha, const std::string& what) {
    ASSERT_EQ(alpha.size(), size_t(mask.width) * size_t(mask.height)) << what;
    for (uint8_t t : kThresholds) {
        size_t wrong = 0, first = 0;
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x) {
                const size_t i = size_t(y) * size_t(mask.width) + size_t(x);
                if (mask.above(x, y, t) != (alpha[i] > t) && !wrong++) first = i;
            }
        EXPECT_EQ(wrong, 0u) << what << " at threshold " << int(t) << ", first wrong texel " << first;
        for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {mask.width, 0}, {0, mask.height}})
            EXPECT_FALSE(mask.above(x, y, t)) << what << " outside at " << x << "," << y;
    }
}

}  // namespace

TEST(HitMask, OneBitAnswersMatchTheBytesTheyCome) {
    struct Case {
        const char* what;
        int w, h;
        std::function<uint8_t(int x, int y)> alpha;
    };
    const Case cases[] = {
        {"clear", 70, 3, [](int, int) { return uint8_t(0); }},
        {"solid", 70, 3, [](int, int) { return uint8_t(255); }},
        {"one texel", 1, 1, [](int, int) { return uint8_t(9); }},
        {"ramp through every value", 256, 2, [](int x, int y) { return uint8_t(y ? 255 - x : x); }},
        {"values either side of the thresholds", 12, 5,
         [](int x, int y) {
             const uint8_t v[] = {0, 1, 7, 8, 9, 99, 100, 101, 253, 254, 255, 128};
             return v[size_t((x + y) % 12)];
         }},
        // Runs crossing the 64-bit words, and rows that do not fill a word.
        {"long runs over word edges", 67, 9,
         [](int x, int y) { return uint8_t(((y * 67 + x) / 61) % 2 ? 255 : (x % 5 == 0 ? 120 : 0)); }},
        {"soft disc", 41, 37,
         [](int x, int y) {
             const float d = std::hypot(float(x) - 20, float(y) - 18) / 18;
             return uint8_t(std::clamp(1.5f - d, 0.f, 1.f) * 255);
         }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> alpha;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) alpha.push_back(c.alpha(x, y));
        auto mask = AlphaMask::of_bytes(c.w, c.h, alpha);
        EXPECT_EQ(mask->bytes(), alpha) << c.what;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(mask->at(x, y), alpha[size_t(y) * size_t(c.w) + size_t(x)]) << c.what << " " << x << "," << y;
        expect_same_answers(*mask, alpha, c.what);
        EXPECT_LE(mask->plane_bytes(), std::size(kThresholds) * ((alpha.size() + 63) / 64) * 8)
            << c.what << ": a bit a texel for each threshold asked";
    }
}

TEST(HitMask, ABadCodingTakesNoPointer) {
    auto mask = std::make_shared<AlphaMask>();
    mask->width = 4;
    mask->height = 4;
    mask->coded = std::make_shared<std::string>(encode_alpha(std::vector<uint8_t>(10, 255).data(), 10));
    mask->coded_size = mask->coded->size();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_FALSE(mask->above(x, y, 8)) << x << "," << y;
    EXPECT_EQ(mask->bytes(), std::vector<uint8_t>(16, 0));
}

TEST(HitMask, ASolidPictureAnswersFromItsBoundsAlone) {
    Picture p;
    p.pw = 40;
    p.ph = 20;
    p.scale = 2;
    p.mask = AlphaMask::of_bytes(40, 20, std::vector<uint8_t>(800, 255));
    p.opaque = true;
    EXPECT_TRUE(p.hit({0.1f, 0.1f}, 8));
    EXPECT_TRUE(p.hit({19.9f, 9.9f}, 254));
    EXPECT_FALSE(p.hit({5, 5}, 255));
    EXPECT_FALSE(p.hit({20.1f, 5}, 8));
    EXPECT_FALSE(p.hit({-0.1f, 5}, 8));
    EXPECT_EQ(p.mask->plane_bytes(), 0u) << "no bit plane for a solid picture";
}

// The baked pictures of the game, through the assets as the game loads them: the pointer's
// answers at texel centres, and just inside and outside the edges, are the decoded alpha's.
TEST(HitMask, BakedPicturesAnswerAsTheirDecodedAlpha) {
    platform::null::NullPlatform pf;
    Runtime rt{&pf};
    std::string error;
    ASSERT_TRUE(rt.assets.open(VELMORA_ASSETS_DIR, &pf, error)) << error;
    rt.assets.load_all(rt.sounds);
    const auto doc = nlohmann::json::parse(std::ifstream(std::string(VELMORA_ASSETS_DIR) + "/pictures.json"));
    std::vector<std::string> names;
    for (auto& [name, p] : doc["pictures"].items()) names.push_back(name);
    ASSERT_GT(names.size(), 50u);
    // A spread of pictures of every kind: every 23rd, in manifest order.
    size_t checked = 0;
    for (size_t n = 0; n < names.size(); n += 23) {
        const PictureRef pic = rt.assets.picture(names[n]);
        ASSERT_TRUE(pic && pic->mask) << names[n];
        const std::vector<uint8_t> alpha = pic->mask->bytes();
        expect_same_answers(*pic->mask, alpha, names[n]);
        // alpha_at reads the coding afresh each time: a grid of about 30 x 30 points will do.
        const int sx = std::max(1, pic->pw / 30), sy = std::max(1, pic->ph / 30);
        for (uint8_t t : {uint8_t(8), uint8_t(100)})
            for (int y = 0; y < pic->ph; y += sy)
                for (int x = -1; x <= pic->pw; x += sx) {
                    const Vec2 local{(float(x) + 0.5f) / pic->scale - pic->origin_x,
                                     (float(y) + 0.5f) / pic->scale - pic->origin_y};
                    ASSERT_EQ(pic->hit(local, t), pic->alpha_at(local) > t) << names[n] << " " << x << "," << y;
                }
        ++checked;
    }
    EXPECT_GT(checked, 2u);
}
