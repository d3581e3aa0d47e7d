// The baked hit masks are exactly the alpha of the decoded atlas pages, picture by picture: what
// lets the game's logic tests hit-test on the null platform without decoding a page.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/runtime.h"
#include "platform/platform_factory.h"

namespace {

using namespace engine;

// Returns void because the ASSERT macros leave the function with a plain return. A fatal failure
// therefore ends only this call.
void expect_masks_are_the_pages_alpha(const std::string& folder) {
    platform::PlatformOptions o;
    o.headless = true;
    std::string error;
    auto pf = platform::make_platform(o, error);
    ASSERT_TRUE(pf) << error;
    // Declared after pf, so it is destroyed first, while the platform it points to still exists.
    Runtime rt(pf.get());
    ASSERT_TRUE(rt.assets.open(folder, pf.get(), error)) << error;
    rt.assets.load_all(rt.sounds);
    EXPECT_TRUE(rt.assets.errors().empty()) << rt.assets.errors().front();

    nlohmann::json manifest = nlohmann::json::parse(std::ifstream(folder + "/pictures.json"));
    ASSERT_EQ(manifest["masks"].size(), manifest["atlases"].size()) << "every page has its masks";
    size_t pictures = 0;
    // Going page by page keeps one decoded atlas in memory at a time; each picture is compared in
    // the pass of its own page.
    for (size_t page = 0; page < manifest["atlases"].size(); ++page) {
        Image atlas;
        ASSERT_TRUE(pf->load_image(folder + "/" + manifest["atlases"][page].get<std::string>(), atlas, error)) << error;
        for (auto& [name, entry] : manifest["pictures"].items()) {
            if (entry["atlas"].get<size_t>() != page) continue;
            ++pictures;
            PictureRef pic = rt.assets.picture(name);
            ASSERT_TRUE(pic && pic->mask) << name;
            ASSERT_EQ(pic->mask->width, pic->pw) << name;
            ASSERT_EQ(pic->mask->height, pic->ph) << name;
            const std::vector<uint8_t> alpha = pic->mask->bytes();
            // Mismatches are summed, so a bad picture gives one failure and not one per pixel. The
            // mask is stored row by row: in a picture 10 wide, point (3, 2) is byte 2 * 10 + 3 =
            // 23, compared with the page at px + 3, py + 2.
            int wrong = 0;
            for (int y = 0; y < pic->ph; ++y)
                for (int x = 0; x < pic->pw; ++x)
                    wrong += alpha[size_t(y) * size_t(pic->pw) + size_t(x)] != atlas.alpha(pic->px + x, pic->py + y);
            EXPECT_EQ(wrong, 0) << name << ": pixels whose mask is not the page's alpha";
        }
    }
    // A picture that names a page outside the list would be skipped in every pass; the total
    // reveals it.
    EXPECT_EQ(pictures, manifest["pictures"].size());
}

TEST(BakedMasks, AreTheAlphaOfEveryBakedPicture) { expect_masks_are_the_pages_alpha(VELMORA_ASSETS_DIR); }

TEST(BakedMasks, AreTheAlphaOfTheTestFixture) {
    expect_masks_are_the_pages_alpha(std::string(VELMORA_TEST_DATA) + "/mini_assets");
}

}  // namespace
