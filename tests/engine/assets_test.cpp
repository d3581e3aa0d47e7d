/*
 * Drives a Runtime's asset loader over small sets of files in a temporary directory, and checks
 * the colour matrix arithmetic beside it. The fixtures differ in their platform: none at all, the
 * null one with baked masks, and a null one that can hold files back and counts decodes. A test
 * sets up its manifest first, since open is what reads it; load steps then bring in the pages the
 * loader waits for, and stream steps bring in sounds and further page groups. Pictures change in
 * place as their pages come, go or turn to another art scale, so a test can keep one PictureRef
 * and watch its texture, size and mask.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include <unistd.h>

#include "baker/atlas.h"
#include "engine/color_matrix.h"
#include "engine/display.h"
#include "engine/render_context.h"
#include "engine/runtime.h"
#include "fake_platform.h"
#include "platform/null/null_platform.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs the loader with a null platform pointer, so files are looked for but no page is decoded and
// no texture is made. The test's name is part of the directory, which keeps the tests of one run
// apart, and SetUp clears what an earlier run may have left there.
struct EngineAssets : ::testing::Test {
    fs::path dir = fs::temp_directory_path() /
                   ("velmora_assets_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Runtime rt{nullptr};
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "sounds");
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const fs::path& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    // A set with two deliberate gaps: the manifest lists atlas_1.png, which is not written, and
    // sounds.json lists s0 to s8 while s4.wav is left out. The tests count on exactly these two
    // errors.
    void standard() {
        write("pictures.json", R"({"atlases":["atlas_0.png","atlas_1.png"],
            "pictures":{"item_key":{"atlas":0,"x":4,"y":6,"w":100,"h":80,"scale":2,"ox":25,"oy":20},
                        "fx_star_01":{"atlas":1,"x":0,"y":0,"w":10,"h":10},
                        "fx_star_02":{"atlas":1,"x":10,"y":0,"w":10,"h":10}},
            "sequences":{"fx_star":["fx_star_01","fx_star_02"]}})");
        write("atlas_0.png", "not decoded without a platform");
        std::string sounds = R"({"sounds":{)";
        for (int i = 0; i < 9; ++i) {
            if (i) sounds += ",";
            sounds += "\"s" + std::to_string(i) + "\":\"s" + std::to_string(i) + ".wav\"";
            if (i != 4) write("sounds/s" + std::to_string(i) + ".wav", "RIFF");
        }
        write("sounds/sounds.json", sounds + "}}");
    }
};

TEST_F(EngineAssets, LoadsInStepsAndReportsMissingFilesPlainly) {
    standard();
    std::string error;
    ASSERT_TRUE(rt.assets.open(dir.string(), nullptr, error)) << error;
    // What is missing is named at once, before any step.
    ASSERT_EQ(rt.assets.errors().size(), 2u);
    EXPECT_NE(rt.assets.errors()[0].find("atlas_1.png"), std::string::npos);
    EXPECT_NE(rt.assets.errors()[1].find("s4.wav"), std::string::npos);
    // Without groups every page is the loader's; the missing one has nothing to wait for.
    EXPECT_DOUBLE_EQ(rt.assets.progress(), 0.5);
    // Of the two pages the missing one counts as done, hence 1/2 above, but the loader is not
    // finished until the page that does exist has had its step.
    EXPECT_FALSE(rt.assets.loaded());
    EXPECT_TRUE(rt.assets.load_step(rt.sounds));
    EXPECT_TRUE(rt.assets.loaded());
    EXPECT_DOUBLE_EQ(rt.assets.progress(), 1);
    // The sounds come behind, eight a step.
    EXPECT_FALSE(rt.sounds.has("s0"));
    // The missing s4 takes up one of the eight places: this step covers s0 to s7, and s8 is left
    // for the next one. Were it skipped without counting, the eight files that exist would all go
    // in at once and sounds_loaded would already be true below.
    rt.assets.stream_step(rt.sounds);
    EXPECT_TRUE(rt.sounds.has("s7"));
    EXPECT_FALSE(rt.assets.sounds_loaded());
    rt.assets.stream_step(rt.sounds);
    EXPECT_TRUE(rt.assets.sounds_loaded());
    EXPECT_TRUE(rt.assets.all_loaded());
    EXPECT_TRUE(rt.sounds.has("s8"));
    EXPECT_FALSE(rt.sounds.has("s4"));
    EXPECT_EQ(rt.assets.errors().size(), 2u) << "the missing sound is not named twice";

    auto pic = rt.assets.picture("item_key");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->texture, 0u);
    // Pixels are divided by the picture's scale, 100 / 2 = 50 units wide, while ox and oy are in
    // units already. The picture therefore spans -25 to 25 across and -20 to 20 down about its
    // origin, which puts x = 30 below outside it.
    EXPECT_FLOAT_EQ(pic->width(), 50);
    Rect r = pic->local_rect();
    EXPECT_FLOAT_EQ(r.x, -25);
    EXPECT_FLOAT_EQ(r.y, -20);
    EXPECT_EQ(pic->alpha_at({0, 0}), 255) << "no pixels: the whole region takes the pointer";
    EXPECT_EQ(pic->alpha_at({30, 0}), 0);
    EXPECT_EQ(rt.assets.sequence("fx_star").size(), 2u);
    EXPECT_EQ(rt.assets.picture("no_such_picture"), nullptr);
    EXPECT_TRUE(rt.assets.sequence("no_such_sequence").empty());
}

TEST_F(EngineAssets, PagesLoadedAheadCountOnceAndTheStepsSkipThem) {
    write("pictures.json", R"({"atlases":["atlas_0.png","atlas_1.png","atlas_2.png"],
        "pictures":{"a":{"atlas":0,"x":0,"y":0,"w":4,"h":4},"b":{"atlas":1,"x":0,"y":0,"w":4,"h":4},
                    "c":{"atlas":2,"x":0,"y":0,"w":4,"h":4},"c2":{"atlas":2,"x":4,"y":0,"w":4,"h":4}}})");
    write("sounds/sounds.json", R"({"sounds":{}})");
    for (const char* f : {"atlas_0.png", "atlas_1.png", "atlas_2.png"}) write(f, "not decoded without a platform");
    std::string error;
    ASSERT_TRUE(rt.assets.open(dir.string(), nullptr, error)) << error;
    rt.assets.load_pages_of({"c", "c2", "no_such_picture"});
    EXPECT_DOUBLE_EQ(rt.assets.progress(), 1.0 / 3) << "one page, however many of its pictures are named";
    // This manifest has no baked masks, so a picture gets its mask when its page is loaded. That
    // makes the mask a sign of which pages have been through, with no textures to look at.
    EXPECT_NE(rt.assets.picture("c")->mask, nullptr);
    EXPECT_EQ(rt.assets.picture("a")->mask, nullptr) << "the other pages wait for the steps";
    // The step that loads the last page returns true, so its progress is not recorded. With c's
    // page in already, the first step reaches 2/3 and returns false, and the second ends the loop,
    // leaving a single entry.
    std::vector<double> progress;
    while (!rt.assets.load_step(rt.sounds)) progress.push_back(rt.assets.progress());
    EXPECT_EQ(progress, (std::vector<double>{2.0 / 3})) << "a page a step, the one loaded ahead skipped";
    EXPECT_TRUE(rt.assets.loaded());
    EXPECT_NE(rt.assets.picture("a")->mask, nullptr);
    EXPECT_NE(rt.assets.picture("b")->mask, nullptr);
    EXPECT_TRUE(rt.assets.errors().empty());
    rt.assets.load_pages_of({"a"});
    EXPECT_DOUBLE_EQ(rt.assets.progress(), 1) << "a page loaded already is not counted again";
}

TEST_F(EngineAssets, MissingOrBrokenManifestsFailWithAReason) {
    std::string error;
    // The cases go from fatal to tolerable: no manifest and cut-off JSON make open fail with the
    // file's name in the reason, while a picture pointing at atlas 3 of an empty list is dropped
    // and noted in errors, and open still succeeds.
    EXPECT_FALSE(rt.assets.open(dir.string(), nullptr, error));
    EXPECT_NE(error.find("pictures.json"), std::string::npos);
    write("pictures.json", "{\"atlases\": [");
    write("sounds/sounds.json", "{}");
    EXPECT_FALSE(rt.assets.open(dir.string(), nullptr, error));
    EXPECT_NE(error.find("pictures.json"), std::string::npos);
    write("pictures.json", R"({"atlases":[],"pictures":{"bad":{"atlas":3,"w":1,"h":1}}})");
    EXPECT_TRUE(rt.assets.open(dir.string(), nullptr, error));
    EXPECT_FALSE(rt.assets.has_picture("bad"));
    EXPECT_EQ(rt.assets.errors().size(), 1u);
}

// The baked masks give pictures their alpha without a decoded page: on the null platform, whose
// pixels are opaque stand-ins, pictures still take the pointer only where they are drawn.
struct MaskedAssets : ::testing::Test {
    // Declared before rt, which keeps a pointer to it: members are destroyed in reverse order, so
    // the platform outlives the runtime that uses it.
    platform::null::NullPlatform pf;
    Runtime rt{&pf};
    fs::path dir = fs::temp_directory_path() / ("velmora_masks_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        fs::remove_all(dir);
        // The tests spoil and rewrite the manifest, so they work on a copy and the shared test
        // data stays as it is. The process id in the directory's name keeps test processes running
        // side by side out of each other's copies.
        fs::copy(fs::path(VELMORA_TEST_DATA) / "mini_assets", dir, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Opens the manifest anew on every call, so edits to it and a changed art scale take effect
    // here. A failed ASSERT in a helper returns from the helper alone; the calling test goes on.
    void load() {
        std::string error;
        ASSERT_TRUE(rt.assets.open(dir.string(), &pf, error)) << error;
        rt.assets.load_all(rt.sounds);
    }
    // Alpha of a picture's pixel (x, y), counted from its top-left.
    static int alpha_px(const PictureRef& pic, int x, int y) {
        // Turns a pixel into the local units alpha_at expects. The half pixel aims at the middle
        // of the texel rather than its edge, where rounding could pick a neighbour. With scale 2
        // and an origin of 25, pixel 0 is asked about at 0.5 / 2 - 25 = -24.75.
        return pic->alpha_at(
            {(float(x) + 0.5f) / pic->scale - pic->origin_x, (float(y) + 0.5f) / pic->scale - pic->origin_y});
    }
    void edit_manifest(const std::function<void(nlohmann::json&)>& change) {
        // The temporary input stream is closed at the end of this statement, before the same file
        // is opened for writing. The change shows at the next open, not in pictures already
        // loaded.
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(dir / "pictures.json"));
        change(doc);
        std::ofstream(dir / "pictures.json") << doc.dump();
    }
};

TEST_F(MaskedAssets, PicturesTakeTheirAlphaFromTheBakedMasks) {
    load();
    EXPECT_TRUE(rt.assets.errors().empty()) << rt.assets.errors().front();
    auto dot = rt.assets.picture("dot"), bar = rt.assets.picture("bar"), blank = rt.assets.picture("blank");
    ASSERT_TRUE(dot && bar && blank);
    // Coded until the pointer first asks: a picture nobody points at holds no alpha bytes.
    for (auto& pic : {dot, bar, blank}) EXPECT_EQ(pic->mask->plane_bytes(), 0u) << pic->name;
    EXPECT_EQ(alpha_px(dot, 4, 4), 255) << "solid middle";
    EXPECT_EQ(dot->mask->plane_bytes(), 0u) << "reading a value keeps nothing decoded";
    EXPECT_TRUE(dot->hit({0, 0}, 8));
    // The bits are rounded up to whole 64-bit words: a 9 by 9 picture has 81 bits, and (81 + 63) /
    // 64 = 2 words make 16 bytes.
    EXPECT_EQ(dot->mask->plane_bytes(), (size_t(dot->pw) * size_t(dot->ph) + 63) / 64 * 8) << "one bit a texel";
    EXPECT_EQ(bar->mask->plane_bytes(), 0u) << "asking about one picture decodes no other";
    EXPECT_EQ(alpha_px(dot, 4, 8), 128) << "soft rim";
    EXPECT_EQ(alpha_px(dot, 0, 0), 0) << "clear corner, though the stand-in pixels are opaque";
    // Bar's alpha climbs from 0 to 220 in steps of 20, so a mask shifted by even one column gives
    // a wrong value.
    for (int x = 0; x < 12; ++x) EXPECT_EQ(alpha_px(bar, x, 3), 20 * x) << x;
    for (int x : {0, 23}) EXPECT_EQ(alpha_px(blank, x, 5), 0) << x;
    // The page's texture has the file's true size, and every picture points at it.
    EXPECT_EQ(pf.null_renderer().texture_size(dot->texture).x, 24);
    EXPECT_EQ(pf.null_renderer().texture_size(dot->texture).y, 16);
    EXPECT_EQ(bar->texture, dot->texture);
    EXPECT_EQ(pf.null_audio().loaded, std::vector<std::string>{"click"});
}

TEST_F(MaskedAssets, AMasksCodingIsReadWhenAskedAndLetGoOnceItsPlaneAnswers) {
    load();
    auto dot = rt.assets.picture("dot");
    EXPECT_EQ(dot->mask->coded, nullptr) << "nothing held before a question";
    EXPECT_EQ(alpha_px(dot, 4, 8), 128);
    EXPECT_NE(dot->mask->coded, nullptr);
    // The first hit builds the plane of bits for threshold 8 and drops the coded bytes; the one
    // below, just inside the clear top-left corner, is answered from that plane.
    EXPECT_TRUE(dot->hit({0, 0}, 8));
    EXPECT_FALSE(dot->hit({-dot->origin_x + 0.1f, -dot->origin_y + 0.1f}, 8));
    EXPECT_EQ(dot->mask->coded, nullptr) << "the plane answers the pointer from now on";
    // A plane holds one bit a texel and cannot tell 128 from 255, so an exact alpha has to come
    // from the coded mask once more.
    EXPECT_EQ(alpha_px(dot, 4, 8), 128) << "read again from its file";
    EXPECT_EQ(alpha_px(dot, 0, 0), 0);
}

TEST_F(MaskedAssets, DerivedCopiesKeepTheMasksShape) {
    load();
    auto dot = rt.assets.picture("dot");
    ColorTransform half;
    half.am = 0.5f;
    auto faded = rt.assets.transformed(dot, half, "dot#half");
    ASSERT_NE(faded, dot);
    // Half of 255 is 127.5, rounded to 128. Halving again further down gives 64, whether reckoned
    // from 128 or as a quarter of 255.
    EXPECT_EQ(alpha_px(faded, 4, 4), 128);
    EXPECT_EQ(alpha_px(faded, 0, 0), 0);
    // A second argument of 0 takes the colour out and leaves alpha alone, so the rim keeps its
    // 128.
    auto grey = rt.assets.filtered(dot, color_matrix_adjust(0, 0, 0, 1).data(), "dot#grey");
    ASSERT_NE(grey, dot);
    EXPECT_EQ(alpha_px(grey, 4, 8), 128);
    EXPECT_EQ(alpha_px(grey, 0, 0), 0);
    // A copy keeps no pixels, yet a copy of it is its source's pixels with both changes.
    auto quarter = rt.assets.transformed(faded, half, "dot#half#half");
    ASSERT_NE(quarter, faded);
    EXPECT_EQ(alpha_px(quarter, 4, 4), 64);
    EXPECT_EQ(alpha_px(quarter, 0, 0), 0);
}

// At art scale 1 the half-size pages are loaded: every picture draws at the same stage place and
// size from its rect halved on the smaller page, and answers the pointer as at scale 2.
TEST_F(MaskedAssets, HalfSizeArtDrawsWhereTheFullSizeArtDraws) {
    struct Seen {
        std::vector<engine::Vertex> quad;  // stage corners, with texture coordinates
        Vec2 texture;                      // the page's size, pixels
        std::vector<bool> hits;
        int faded_alpha;
    };
    // The art scale is set before load because opening is where the full or half-size pages are
    // chosen. Each call reloads the same runtime, so the result carries plain copies of what was
    // seen and no PictureRef from an earlier load.
    auto look = [&](int art_scale, const std::string& picture) {
        pf.set_art_scale(art_scale);
        load();
        EXPECT_TRUE(rt.assets.errors().empty()) << rt.assets.errors().front();
        Seen seen;
        const PictureRef pic = rt.assets.picture(picture);
        enginetest::FakeRenderer out;
        RenderContext ctx(out, &rt.assets);
        ctx.transform = Affine::translate(100, 50);
        ctx.draw_picture(*pic);
        EXPECT_EQ(out.draws.size(), 1u);
        if (!out.draws.empty()) seen.quad = out.draws[0].vertices;
        seen.texture = pf.null_renderer().texture_size(pic->texture);
        // Runs one pixel past the picture on all four sides, (pw + 2) * (ph + 2) questions in all,
        // so misses around the edge are compared too. The two lists can be equal only if both art
        // scales ask the same number of them, so pw and ph must not shrink with the page.
        for (int y = -1; y <= pic->ph; ++y)
            for (int x = -1; x <= pic->pw; ++x)
                seen.hits.push_back(pic->hit(
                    {(float(x) + 0.5f) / pic->scale - pic->origin_x, (float(y) + 0.5f) / pic->scale - pic->origin_y},
                    100));
        ColorTransform half;
        half.am = 0.5f;
        seen.faded_alpha = alpha_px(rt.assets.transformed(pic, half, picture + "#half"), 4, 2);
        return seen;
    };
    // The bake's half-size page: 12 x 8 (the null platform reads only its size).
    baker::Surface page = baker::make_surface(12, 8);
    std::ofstream(dir / "atlas_0_1x.lz4", std::ios::binary) << baker::encode_page(page.get());
    // Listing the page here is what brings it into use at scale 1. The entries stand in the same
    // order as those of atlases, one half-size page for each full one.
    edit_manifest([](nlohmann::json& d) { d["atlases_1x"] = {"atlas_0_1x.lz4"}; });
    for (const char* name : {"dot", "bar"}) {
        SCOPED_TRACE(name);
        const Seen full = look(2, name), small = look(1, name);
        EXPECT_EQ(full.texture.x, 24);
        EXPECT_EQ(full.texture.y, 16);
        EXPECT_EQ(small.texture.x, 12);
        EXPECT_EQ(small.texture.y, 8);
        ASSERT_EQ(full.quad.size(), small.quad.size());
        // Texture coordinates are fractions of the page, so they are multiplied by its size to get
        // pixels. A corner at pixel 12 of the 24-wide page has u = 0.5 and must lie at pixel 6 of
        // the 12-wide one.
        for (size_t i = 0; i < full.quad.size(); ++i) {
            EXPECT_FLOAT_EQ(small.quad[i].x, full.quad[i].x) << i;
            EXPECT_FLOAT_EQ(small.quad[i].y, full.quad[i].y) << i;
            // The same corner of the picture's rect, in pixels of each page: halved.
            EXPECT_FLOAT_EQ(small.quad[i].u * small.texture.x, full.quad[i].u * full.texture.x / 2) << i;
            EXPECT_FLOAT_EQ(small.quad[i].v * small.texture.y, full.quad[i].v * full.texture.y / 2) << i;
        }
        EXPECT_EQ(small.hits, full.hits);
        EXPECT_EQ(small.faded_alpha, full.faded_alpha) << "a derived copy keeps its source's mask";
    }
    // A page listed as itself (pictures at a pixel per unit), or a bake without half-size pages:
    // the full-size page, drawn as at scale 2, without complaint.
    const Seen full = look(2, "dot");
    // The edits add up, since the directory is not set up again between them: the first overwrites
    // the half-size list, the second removes it. Both then ask for scale 1 and must get the
    // 24-pixel page.
    for (const auto& change :
         std::vector<std::function<void(nlohmann::json&)>>{[](nlohmann::json& d) { d["atlases_1x"] = d["atlases"]; },
                                                           [](nlohmann::json& d) { d.erase("atlases_1x"); }}) {
        edit_manifest(change);
        const Seen same = look(1, "dot");
        EXPECT_EQ(same.texture.x, 24);
        ASSERT_EQ(same.quad.size(), full.quad.size());
        for (size_t i = 0; i < full.quad.size(); ++i) EXPECT_FLOAT_EQ(same.quad[i].u, full.quad[i].u) << i;
    }
}

// A mask that does not fit its picture, or a missing mask file, is named; the pixels stand in.
TEST_F(MaskedAssets, BadOrMissingMasksAreNamedAndThePixelsStandIn) {
    struct Case {
        const char* what;
        std::function<void(MaskedAssets&)> spoil;
        const char* error;
    };
    // Each case damages the fresh copy in one way and names the text expected in the first error.
    // In "another's", bar's entry is a good mask in itself, so refusing it shows that a mask is
    // checked against the picture it is given to, not just against the end of the file.
    const Case cases[] = {
        {"short",
         [](MaskedAssets& t) { t.edit_manifest([](nlohmann::json& d) { d["pictures"]["dot"]["mask"][1] = 3; }); },
         "picture 'dot' has a bad mask"},
        {"past the end",
         [](MaskedAssets& t) { t.edit_manifest([](nlohmann::json& d) {
                                   d["pictures"]["dot"]["mask"] = {100, 50};
                               }); },
         "picture 'dot' has a bad mask"},
        {"another's",
         [](MaskedAssets& t) {
             t.edit_manifest([](nlohmann::json& d) { d["pictures"]["dot"]["mask"] = d["pictures"]["bar"]["mask"]; });
         },
         "picture 'dot' has a bad mask"},
        {"no file", [](MaskedAssets& t) { fs::remove(t.dir / "atlas_0.mask"); }, "missing masks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Called by hand to give each case an unspoiled copy; otherwise the damage of one would
        // still be there in the next. The framework's own SetUp and TearDown still run once around
        // the whole test.
        TearDown();
        SetUp();
        c.spoil(*this);
        load();
        ASSERT_FALSE(rt.assets.errors().empty());
        EXPECT_NE(rt.assets.errors().front().find(c.error), std::string::npos) << rt.assets.errors().front();
        // The good mask has 0 in this corner, so 255 shows that the answer comes from the page's
        // pixels.
        EXPECT_EQ(alpha_px(rt.assets.picture("dot"), 0, 0), 255) << "the null platform's opaque stand-in";
    }
}

TEST(ColorMatrix, AdjustKeepsIdentityAndGreys) {
    // The matrix has rows of five: factors for red, green, blue and alpha, then a constant on the
    // 0 to 255 scale. This helper works out the three colour rows and leaves out the alpha factors
    // m[3], m[8] and m[13].
    auto apply = [](const ColorMatrix& m, float r, float g, float b) {
        return std::array<float, 3>{m[0] * r + m[1] * g + m[2] * b + m[4], m[5] * r + m[6] * g + m[7] * b + m[9],
                                    m[10] * r + m[11] * g + m[12] * b + m[14]};
    };
    auto id = color_matrix_identity();
    for (float hue : {0.0f, 360.0f}) {
        auto m = color_matrix_adjust(hue, 1, 0, 1);
        for (size_t i = 0; i < 20; ++i) EXPECT_NEAR(m[i], id[i], 1e-4) << "hue " << hue << " at " << i;
    }
    auto grey = apply(color_matrix_adjust(137, 1, 0, 1), 90, 90, 90);
    for (float c : grey) EXPECT_NEAR(c, 90, 1e-3) << "hue rotation leaves greys alone";
    auto flat = apply(color_matrix_adjust(0, 0, 0, 1), 200, 10, 40);
    EXPECT_NEAR(flat[0], flat[1], 1e-3);
    EXPECT_NEAR(flat[1], flat[2], 1e-3);
    // Turning the hue does not promise a pure green of 255, so the test checks which channel is
    // the larger and no exact value.
    auto rotated = apply(color_matrix_adjust(120, 1, 0, 1), 255, 0, 0);
    EXPECT_GT(rotated[1], rotated[0]) << "red turns towards green";
    auto bright = apply(color_matrix_adjust(0, 1, 0.1f, 2), 100, 100, 100);
    // Brightness 0.1 adds 25.5 first; contrast 2 then stretches about 128: 125.5 * 2 - 128 = 123.
    // In the other order the result would be 100 * 2 - 128 + 25.5 = 97.5, so this fixes the order
    // as well as the amounts.
    EXPECT_NEAR(bright[0], (100 + 25.5f) * 2 - 128, 1e-3);
}

// Runs of one colour take the first pixel's result; a run that ends, or comes back after
// another colour, is worked out again.
TEST(ColorMatrix, RunsOfOneColourGiveWhatEachPixelGives) {
    const auto m = color_matrix_adjust(40, 0.4f, -0.06f, 0.92f);
    // Pixel 4 differs from pixel 3 in alpha alone, so a run told by colour without alpha could
    // hand it the wrong alpha. Pixels 5 and 7 bring back earlier colours after others, and pixel 6
    // is a run of one.
    const std::vector<std::array<uint8_t, 4>> px = {{0, 0, 0, 0},       {0, 0, 0, 0},       {200, 30, 60, 255},
                                                    {200, 30, 60, 255}, {200, 30, 60, 128}, {0, 0, 0, 0},
                                                    {9, 250, 3, 255},   {200, 30, 60, 255}, {200, 30, 60, 255}};
    std::vector<uint8_t> all;
    for (const auto& p : px) all.insert(all.end(), p.begin(), p.end());
    apply_color_matrix(all.data(), px.size(), m.data());
    for (size_t i = 0; i < px.size(); ++i) {
        std::array<uint8_t, 4> one = px[i];
        // A call with a single pixel has no run to reuse, which makes it the reference for the
        // same pixel in the long call.
        apply_color_matrix(one.data(), 1, m.data());
        EXPECT_EQ((std::array<uint8_t, 4>{all[i * 4], all[i * 4 + 1], all[i * 4 + 2], all[i * 4 + 3]}), one)
            << "pixel " << i;
    }
}

}  // namespace

namespace {

// Pages in groups on the null platform, which needs only a page's header to make its texture.
// `held` names files not there yet, as in a browser that fetches them after the title.
struct GroupedAssets : ::testing::Test {
    struct gated_platform : platform::null::NullPlatform {
        // Bare file names, without directories: file_ready compares the last part of the path
        // alone. A test may erase names midway to let the files arrive.
        std::set<std::string> held;
        // Atomic because a decode may run on a worker while the test reads the count. It goes up
        // before the base class is called, so a failed decode counts too.
        std::atomic<int> decodes{0};
        bool file_ready(const std::string& path) override { return !held.count(fs::path(path).filename().string()); }
        bool load_image(const std::string& path, Image& out, std::string& error) override {
            ++decodes;
            return NullPlatform::load_image(path, out, error);
        }
    };
    gated_platform pf;
    Runtime rt{&pf};
    fs::path dir = fs::temp_directory_path() / ("velmora_groups_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "sounds");
        for (int i = 0; i < 3; ++i) write("atlas_" + std::to_string(i) + ".lz4", page(8, 8));
        // page_groups runs parallel to atlases: page 0 belongs to "first", pages 1 and 2 to
        // "scene". Since first_groups names "first" alone, the loader is finished after one page
        // and the scene has to be asked for.
        write("pictures.json", R"({"atlases":["atlas_0.lz4","atlas_1.lz4","atlas_2.lz4"],
            "page_groups":["first","scene","scene"],"first_groups":["first"],
            "pictures":{"title":{"atlas":0,"x":0,"y":0,"w":4,"h":4},"s1":{"atlas":1,"x":0,"y":0,"w":4,"h":4},
                        "s2":{"atlas":2,"x":0,"y":0,"w":4,"h":4}}})");
        write("sounds/sounds.json", R"({"sounds":{}})");
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& rel, const std::string& bytes) {
        std::ofstream(dir / rel, std::ios::binary) << bytes;
    }
    static std::string page_header(uint32_t w, uint32_t h) {
        // Four letters, then width and height as 32-bit numbers with the lowest byte first, 12
        // bytes in all. A width of 2048 is written as 00 08 00 00.
        std::string b = "VPG1";
        for (uint32_t v : {w, h})
            for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF);
        return b;
    }
    // A header and as many bytes as the smallest coding of its pixels could take.
    static std::string page(uint32_t w, uint32_t h) {
        // LZ4 cannot pack more than about 255 bytes into one. An 8 by 8 page has 256 bytes of
        // pixels, so 256 / 255 + 1 = 2 bytes follow the header; with fewer, open could refuse the
        // page as too short for its size.
        return page_header(w, h) + std::string(w * h * 4 / 255 + 1, '\0');
    }
    void open() {
        std::string error;
        ASSERT_TRUE(rt.assets.open(dir.string(), &pf, error)) << error;
    }
    // The baker's half-size set beside the full-size pages.
    void add_half_size_pages() {
        // Has to be called before open, which reads the list of half-size pages. Each is 4 by 4
        // against 8 by 8, so a texture's size tells which set it came from.
        for (int i = 0; i < 3; ++i) write("atlas_" + std::to_string(i) + "_1x.lz4", page(4, 4));
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(dir / "pictures.json"));
        doc["atlases_1x"] = {"atlas_0_1x.lz4", "atlas_1_1x.lz4", "atlas_2_1x.lz4"};
        std::ofstream(dir / "pictures.json") << doc.dump();
    }
    platform::null::NullRenderer& renderer() { return dynamic_cast<platform::null::NullRenderer&>(pf.renderer()); }
    void load_first() {
        // Ten steps at most, so a loader that never finishes fails the check below and does not
        // hang the test.
        for (int i = 0; i < 10 && !rt.assets.load_step(rt.sounds); ++i) {}
        ASSERT_TRUE(rt.assets.loaded());
    }
};

TEST_F(GroupedAssets, AGroupIsRequestedStreamedReadyAndReleased) {
    open();
    EXPECT_EQ(rt.assets.groups(), (std::vector<std::string>{"first", "scene"}));
    load_first();
    auto s1 = rt.assets.picture("s1"), s2 = rt.assets.picture("s2");
    EXPECT_NE(rt.assets.picture("title")->texture, 0u);
    EXPECT_EQ(s1->texture, 0u) << "the loader waits for the first groups alone";
    EXPECT_FALSE(rt.assets.group_loaded("scene"));
    EXPECT_EQ(renderer().live_textures(), 1u);

    // As in a window: streamed a page a step, never waiting for a worker.
    rt.assets.settle_on_ask(false);
    rt.assets.request_group("scene");
    // In this mode asking whether the group is ready does not finish it, so the loop keeps
    // stepping and sleeps 2 ms a turn to let the worker decode. The 400 turns bound the wait to a
    // little under a second of sleep.
    for (int i = 0; i < 400 && !rt.assets.group_ready("scene"); ++i) {
        rt.assets.stream_step(rt.sounds);
        ::usleep(2000);
    }
    ASSERT_TRUE(rt.assets.group_ready("scene"));
    EXPECT_NE(s1->texture, 0u);
    EXPECT_NE(s2->texture, 0u);
    EXPECT_NE(s1->texture, s2->texture);
    EXPECT_EQ(renderer().live_textures(), 3u);

    const auto mask = s1->mask;
    ASSERT_NE(mask, nullptr);
    rt.assets.release_group("scene");
    // The same PictureRefs, taken before the group ever loaded, gained a texture and now lose it.
    // Whoever holds one need not look the picture up again, but must expect texture 0 while its
    // page is out.
    EXPECT_EQ(s1->texture, 0u);
    EXPECT_EQ(s2->texture, 0u);
    EXPECT_EQ(s1->mask, mask) << "hit tests go on with the page gone";
    EXPECT_EQ(renderer().live_textures(), 1u);
    EXPECT_FALSE(rt.assets.group_ready("scene"));
    EXPECT_TRUE(rt.assets.loaded()) << "the loader's verdict stands";

    // Headless and in tests a group asked about is finished on the spot.
    rt.assets.settle_on_ask(true);
    EXPECT_TRUE(rt.assets.group_ready("scene"));
    EXPECT_NE(s1->texture, 0u);
    EXPECT_EQ(rt.assets.pages_decoded(), 5u) << "the first page, the scene's two, and both again";
    // An unknown group has nothing to load and counts as ready, so code waiting on such a name
    // goes straight on.
    EXPECT_TRUE(rt.assets.group_ready("no_such_group"));
    EXPECT_TRUE(rt.assets.errors().empty());
}

// Kept pixels serve derived copies while their page is in; a released page takes them along,
// and its return cuts them again from the decode that makes its texture.
TEST_F(GroupedAssets, KeptPixelsGoWithTheirPageAndComeBackWithIt) {
    open();
    // Set before the first load, because the wanted pixels are cut out while their page is being
    // decoded.
    rt.assets.keep_pixels([](const std::string& n) { return n == "s1"; });
    load_first();
    ASSERT_TRUE(rt.assets.group_ready("scene"));
    const Image before = rt.assets.pixels("s1");
    ASSERT_EQ(before.width, 4);
    // Read after pixels was asked for above, so any decode that call needed is already in the
    // baseline and the differences below count later ones alone.
    const int decodes = pf.decodes.load();

    rt.assets.release_group("scene");
    ASSERT_TRUE(rt.assets.group_ready("scene"));
    EXPECT_EQ(pf.decodes.load(), decodes + 2) << "each page once, for its texture";
    const Image after = rt.assets.pixels("s1");
    EXPECT_EQ(pf.decodes.load(), decodes + 2) << "cut again as its page came back";
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.rgba, before.rgba);

    rt.assets.release_group("scene");
    EXPECT_FALSE(rt.assets.pixels("s1").empty());
    EXPECT_EQ(pf.decodes.load(), decodes + 3) << "nothing held while the page is out: only a decode gives them";
}

// Settled (headless) streaming: a step that waited for a page's decode leaves its texture to the
// next, so no frame pays for both, and what is in after each step depends on the steps alone.
TEST_F(GroupedAssets, SettledStreamingWaitsForADecodeAndMakesItsTextureOnTheNextStep) {
    open();
    load_first();
    rt.assets.request_group("scene");
    std::vector<size_t> textures;
    for (int i = 0; i < 5; ++i) {
        rt.assets.stream_step(rt.sounds);
        textures.push_back(renderer().live_textures());
    }
    // The first page gives 1 throughout. Step 1 decodes a scene page (1), step 2 makes its texture
    // (2), step 3 decodes the other (2), step 4 makes that texture (3), and step 5 finds nothing
    // to do (3).
    EXPECT_EQ(textures, (std::vector<size_t>{1, 2, 2, 3, 3}));
    EXPECT_TRUE(rt.assets.group_loaded("scene"));
    EXPECT_EQ(rt.assets.pages_decoded(), 3u);
}

TEST_F(GroupedAssets, FilesNotThereYetHoldTheLoaderAndTheirGroup) {
    pf.held = {"atlas_0.lz4", "atlas_2.lz4"};
    open();
    // A file that is not there yet is a wait, not an error: the step returns false, progress stays
    // at 0, and the error list is still empty at the end.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(rt.assets.load_step(rt.sounds));
    EXPECT_DOUBLE_EQ(rt.assets.progress(), 0);
    pf.held.erase("atlas_0.lz4");
    load_first();
    // Asking still brings in what it can, so s1 has its texture below while the group as a whole
    // waits for s2's page.
    EXPECT_FALSE(rt.assets.group_ready("scene")) << "one of its pages is not there";
    EXPECT_NE(rt.assets.picture("s1")->texture, 0u);
    EXPECT_EQ(rt.assets.picture("s2")->texture, 0u);
    pf.held.clear();
    EXPECT_TRUE(rt.assets.group_ready("scene"));
    EXPECT_TRUE(rt.assets.errors().empty());
}

TEST_F(GroupedAssets, DamagedPagesAreNamedAtOpenWithoutDecoding) {
    // The second case is 12 bytes, as long as a real header, so it is refused for its first four
    // bytes and not for its length. The last claims 2048 by 2048, whose 16777216 bytes of pixels
    // need 65794 coded bytes by the rule in page; 100 are far too few.
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"no header", "VPG", "not a page"},
        {"another format", "\x89PNG\r\n\x1a\n0000", "not a page"},
        {"a zero size", page_header(0, 8), "bad size"},
        {"too short for its size", page_header(2048, 2048) + std::string(100, 'x'), "cannot hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("atlas_2.lz4", c.bytes);
        // Opened again on the same runtime for each case. The count of one below relies on every
        // open starting its error list afresh.
        open();
        ASSERT_EQ(rt.assets.errors().size(), 1u);
        EXPECT_NE(rt.assets.errors()[0].find("atlas_2.lz4"), std::string::npos) << rt.assets.errors()[0];
        EXPECT_NE(rt.assets.errors()[0].find(c.says), std::string::npos) << rt.assets.errors()[0];
    }
    fs::remove(dir / "atlas_1.lz4");
    // Puts a good page back in place of the last damaged one, so the missing atlas_1 is the single
    // error left.
    write("atlas_2.lz4", page(8, 8));
    open();
    ASSERT_EQ(rt.assets.errors().size(), 1u);
    EXPECT_NE(rt.assets.errors()[0].find("missing atlas"), std::string::npos);
    EXPECT_EQ(pf.decodes.load(), 0) << "all of it told without decoding a page";
}

TEST_F(GroupedAssets, APictureWhosePageIsNotLoadedDrawsNothing) {
    open();
    load_first();
    // The bitmap takes the picture while it has no texture and is never given another, so drawing
    // starts and stops with the page behind it.
    auto shown = make<Bitmap>(rt.assets.picture("s1"));
    rt.stage.root().add_child(shown);
    rt.render();
    EXPECT_EQ(renderer().draws(), 0) << "no coloured box in its place";
    ASSERT_TRUE(rt.assets.group_ready("scene"));
    rt.render();
    EXPECT_EQ(renderer().draws(), 1);
    rt.assets.release_group("scene");
    // The count falls from 1 back to 0, so draws covers the latest frame and is not a running
    // total.
    rt.render();
    EXPECT_EQ(renderer().draws(), 0);
}

// When the platform's art scale changes, the pages in use load again as they stream, each
// drawing at its old scale until then; pages not in use wait to be asked for. A page whose file
// at the new scale is missing is named and goes on drawing as it was.
TEST_F(GroupedAssets, AScaleChangeLoadsAgainThePagesInUseAlone) {
    add_half_size_pages();
    auto size_of = [&](const char* name) {
        const Vec2 s = renderer().texture_size(rt.assets.picture(name)->texture);
        return std::make_pair(int(s.x), int(s.y));
    };
    using Size = std::pair<int, int>;
    // Set before open so that the half-size pages are the ones loaded first; the later change to 2
    // then has something to turn.
    pf.set_art_scale(1);
    open();
    load_first();
    EXPECT_EQ(size_of("title"), Size(4, 4));

    pf.set_art_scale(2);
    for (int i = 0; i < 2; ++i) rt.assets.stream_step(rt.sounds);  // the decode, then its texture
    EXPECT_EQ(rt.assets.art_scale(), 2);
    EXPECT_EQ(size_of("title"), Size(8, 8));
    EXPECT_EQ(renderer().live_textures(), 1u) << "the old texture is freed";
    EXPECT_EQ(rt.assets.picture("s1")->texture, 0u) << "not in use: not loaded";
    EXPECT_EQ(pf.decodes.load(), 2);
    ASSERT_TRUE(rt.assets.group_ready("scene"));
    EXPECT_EQ(size_of("s1"), Size(8, 8));

    // Takes away the file s1's page would need at scale 1. All three pages are in use by now, so
    // this one must stay as it is while its neighbours turn.
    fs::remove(dir / "atlas_1_1x.lz4");
    pf.set_art_scale(1);
    // The two pages whose files exist need a decode and a texture each, four steps, which leaves
    // one over.
    for (int i = 0; i < 5; ++i) rt.assets.stream_step(rt.sounds);
    EXPECT_EQ(size_of("title"), Size(4, 4));
    EXPECT_EQ(size_of("s2"), Size(4, 4));
    EXPECT_EQ(size_of("s1"), Size(8, 8)) << "drawn as it was";
    ASSERT_EQ(rt.assets.errors().size(), 1u);
    EXPECT_NE(rt.assets.errors()[0].find("missing atlas"), std::string::npos) << rt.assets.errors()[0];
    EXPECT_NE(rt.assets.errors()[0].find("atlas_1_1x.lz4"), std::string::npos) << rt.assets.errors()[0];

    // Released halfway through a change, a page is not loaded again.
    pf.set_art_scale(2);
    for (int i = 0; i < 2; ++i) rt.assets.stream_step(rt.sounds);  // the decode, then its texture
    EXPECT_EQ(size_of("title"), Size(8, 8));
    // After two steps the title's page alone has had time to turn. Releasing the scene here must
    // also drop its pages' pending change, or the five steps below would decode them for nobody.
    rt.assets.release_group("scene");
    const int decodes = pf.decodes.load();
    for (int i = 0; i < 5; ++i) rt.assets.stream_step(rt.sounds);
    EXPECT_EQ(pf.decodes.load(), decodes);
    EXPECT_EQ(rt.assets.picture("s2")->texture, 0u);
    EXPECT_EQ(rt.assets.picture("s1")->texture, 0u);
    rt.assets.request_group("scene");
    ASSERT_TRUE(rt.assets.group_ready("scene"));
    EXPECT_EQ(size_of("s2"), Size(8, 8)) << "asked for again, at the scale of now";
}

// A painted picture is painted again, in place, for the art scale it turns to: the same units,
// the new scale's pixels, its mask read from them, its old texture freed.
TEST_F(GroupedAssets, APaintedPictureIsPaintedAgainWhenTheArtTurns) {
    add_half_size_pages();
    pf.set_art_scale(1);
    open();
    load_first();
    std::vector<int> painted_for;
    // Ten units wide, five high; the right half clear.
    auto paint = [&painted_for](int art_scale, float& scale) {
        // The painter is kept and called again from stream_step when the art scale changes, so
        // what it captures by reference has to outlive those steps. It reports its pixels per unit
        // through scale, and the picture's size in units follows from that: 10 / 1 at first, 20 /
        // 2 later.
        painted_for.push_back(art_scale);
        scale = float(art_scale);
        Image img(10 * art_scale, 5 * art_scale);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width / 2; ++x) img.pixel(x, y)[3] = 255;
        return img;
    };
    const auto pic = rt.assets.painted("badge", 5, 2.5f, paint);
    EXPECT_EQ(painted_for, std::vector<int>{1});
    EXPECT_EQ(pic->pw, 10);
    const size_t textures = renderer().live_textures();
    const TextureId first = pic->texture;

    pf.set_art_scale(2);
    for (int i = 0; i < 2; ++i) rt.assets.stream_step(rt.sounds);
    EXPECT_EQ(painted_for, (std::vector<int>{1, 2}));
    EXPECT_EQ(pic->pw, 20);
    EXPECT_EQ(pic->ph, 10);
    EXPECT_FLOAT_EQ(pic->width(), 10);
    EXPECT_FLOAT_EQ(pic->scale, 2);
    EXPECT_NE(pic->texture, first);
    EXPECT_FLOAT_EQ(renderer().texture_size(pic->texture).x, 20);
    EXPECT_EQ(renderer().live_textures(), textures) << "the old texture is freed";
    // The origin is 5 units in, so x = -3 is unit 2, pixel 4 of 20, in the solid half; x = 3 is
    // unit 8, pixel 16, in the clear one. With a threshold of 0 the clear pixel still misses, so
    // alpha must be above the threshold to hit.
    EXPECT_TRUE(pic->hit({-3, 0}, 0)) << "the left half takes the pointer";
    EXPECT_FALSE(pic->hit({3, 0}, 0)) << "the clear half does not";
    for (int i = 0; i < 3; ++i) rt.assets.stream_step(rt.sounds);
    EXPECT_EQ(painted_for.size(), 2u) << "painted once for the new scale";
}

// A copy made while its page is still at the old scale (from the pixels kept from it) is made
// again once the page comes at the new one; its mask stays its source's.
TEST_F(GroupedAssets, ACopyMadeBeforeItsPageTurnedIsMadeAgainAfter) {
    add_half_size_pages();
    pf.set_art_scale(1);
    open();
    // With the title's pixels kept, copies can be made without decoding its page again, which the
    // final decode count depends on.
    rt.assets.keep_pixels([](const std::string& name) { return name == "title"; });
    load_first();
    const auto title = rt.assets.picture("title");
    ColorTransform dim;
    dim.rm = 0.5f;
    const auto early = rt.assets.transformed(title, dim, "title#early");
    pf.set_art_scale(2);
    const auto late = rt.assets.transformed(title, dim, "title#late");  // its page not in yet
    auto size_of = [&](const PictureRef& p) {
        const Vec2 s = renderer().texture_size(p->texture);
        return std::make_pair(int(s.x), int(s.y));
    };
    using Size = std::pair<int, int>;
    // The title's 4 by 4 pixels are 2 by 2 on the half-size page. The art scale is 2 already, but
    // no step has run, so the old pixels are all there is to copy.
    EXPECT_EQ(size_of(late), Size(2, 2));
    const auto mask = late->mask;
    for (int i = 0; i < 2; ++i) rt.assets.stream_step(rt.sounds);  // the decode, then its texture
    for (const auto& copy : {early, late}) {
        EXPECT_EQ(size_of(copy), Size(4, 4)) << copy->name;
        EXPECT_EQ(copy->tex_w, 4) << copy->name;
        EXPECT_EQ(copy->width(), title->width()) << copy->name;
    }
    EXPECT_EQ(late->mask, mask);
    EXPECT_EQ(renderer().live_textures(), 3u) << "the page and the two copies; none left behind";
    // One decode for the page at scale 1 and one at scale 2. Both copies are made again from the
    // pixels kept from the second.
    EXPECT_EQ(pf.decodes.load(), 2) << "made from the kept pixels, no page read again";
}
}  // namespace
