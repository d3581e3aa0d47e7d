// The null platform: true image sizes from the PNG's or the baked page's header alone, textures that keep their sizes,
// text measured by a fixed advance that still wraps, and sounds recorded rather than played.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/platform_api.h"
#include "platform/null/null_platform.h"
#include "platform/platform_factory.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

const std::string kAtlas = std::string(VELMORA_TEST_DATA) + "/mini_assets/atlas_0.png";

std::unique_ptr<Platform> null_platform() {
    platform::PlatformOptions o;
    o.backend = platform::Backend::Null;
    std::string error;
    auto p = platform::make_platform(o, error);
    EXPECT_TRUE(p) << error;
    return p;
}

TEST(NullPlatform, ImagesHaveTheFilesSizeAndOpaquePixels) {
    auto p = null_platform();
    Image img;
    std::string error;
    ASSERT_TRUE(p->load_image(kAtlas, img, error)) << error;
    EXPECT_EQ(img.width, 24);
    EXPECT_EQ(img.height, 16);
    ASSERT_EQ(img.rgba.size(), 24u * 16u * 4u);
    // The PNG is clear in its corner; a stand-in pixel is opaque so that it takes the pointer.
    EXPECT_EQ(img.alpha(23, 15), 255);

    // The decoder would agree on the size.
    platform::PlatformOptions o;
    o.headless = true;
    auto sdl = platform::make_platform(o, error);
    ASSERT_TRUE(sdl) << error;
    Image decoded;
    ASSERT_TRUE(sdl->load_image(kAtlas, decoded, error)) << error;
    EXPECT_EQ(decoded.width, img.width);
    EXPECT_EQ(decoded.height, img.height);
    EXPECT_EQ(decoded.alpha(23, 15), 0);

    // A baked page too.
    const std::string page = std::string(VELMORA_ASSETS_DIR) + "/atlas_0.lz4";
    ASSERT_TRUE(p->load_image(page, img, error)) << error;
    ASSERT_TRUE(sdl->load_image(page, decoded, error)) << error;
    EXPECT_EQ(img.width, decoded.width);
    EXPECT_EQ(img.height, decoded.height);
    EXPECT_GT(img.width, 1);
}

TEST(NullPlatform, FilesThatAreNotPngsFailWithTheirName) {
    auto p = null_platform();
    const fs::path dir = fs::temp_directory_path() / ("velmora_null_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "short.png") << "\x89PNG";
    std::ofstream(dir / "text.png") << "this is not a picture, though long enough to be one";
    std::ofstream(dir / "short.lz4") << "VPG1";
    std::ofstream(dir / "text.lz4") << "this is not a page, though long enough to be one";
    std::ofstream(dir / "huge.lz4", std::ios::binary) << std::string("VPG1\x01\x00\x00\x00\x00\x00\x01\x00", 12);
    for (std::string name :
         {"short.png", "text.png", "missing.png", "short.lz4", "text.lz4", "huge.lz4", "missing.lz4"}) {
        SCOPED_TRACE(name);
        Image img(2, 2);
        std::string error;
        EXPECT_FALSE(p->load_image((dir / name).string(), img, error));
        EXPECT_TRUE(img.empty());
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    fs::remove_all(dir);
    std::string error;
    EXPECT_FALSE(p->save_png((dir / "out.png").string(), Image(1, 1), error));
    EXPECT_FALSE(error.empty());
}

TEST(NullPlatform, TexturesKeepTheirSizesAndFramesAreTheClearColour) {
    platform::null::NullPlatform p;
    auto& r = p.null_renderer();
    TextureId a = r.create_texture(Image(30, 20));
    TextureId b = r.create_texture(Image(4, 4));
    EXPECT_NE(a, b);
    EXPECT_NE(a, 0u) << "0 is no texture";
    EXPECT_EQ(r.texture_size(a).x, 30);
    EXPECT_EQ(r.texture_size(a).y, 20);
    r.destroy_texture(a);
    EXPECT_EQ(r.texture_size(a).x, 0);
    EXPECT_EQ(r.live_textures(), 1u);

    r.begin_frame(Color::rgb(0x204060));
    const int idx[3] = {0, 1, 2};
    Vertex v[3];
    r.draw_triangles(b, v, 3, idx, 3, BlendMode::Normal);
    EXPECT_EQ(r.draws(), 1);
    Image frame = r.read_frame();
    ASSERT_EQ(frame.width, STAGE_WIDTH);
    ASSERT_EQ(frame.height, STAGE_HEIGHT);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{STAGE_WIDTH - 1, STAGE_HEIGHT - 1}}) {
        const uint8_t* px = frame.pixel(x, y);
        EXPECT_EQ(px[0], 0x20);
        EXPECT_EQ(px[1], 0x40);
        EXPECT_EQ(px[2], 0x60);
        EXPECT_EQ(px[3], 255);
    }
}

TEST(NullPlatform, TextIsMeasuredByAFixedAdvanceAndWrapsAtSpaces) {
    platform::null::NullText text;
    TextStyle style;
    style.size = 20;
    const float advance = 20 * platform::null::NullText::kAdvance, line = 20 * platform::null::NullText::kLineHeight;
    struct Case {
        const char* text;
        float wrap_chars;  // 0: one line
        float chars_wide, lines;
    };
    const Case cases[] = {
        {"", 0, 0, 1},  // an empty field still has a line for its caret
        {"Hello", 0, 5, 1},
        {"h\xc3\xa9llo", 0, 5, 1},     // characters, not bytes
        {"one\ntwo three", 0, 9, 2},   // newlines break even without a width
        {"one two three", 8, 7, 2},    // "one two" | "three"
        {"one two three", 13, 13, 1},  // exactly fits
        {"abcdefghij", 4, 4, 3},       // a word wider than the box is cut
        {"one two\nthree four five", 10, 10, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        style.wrap_width = c.wrap_chars * advance + 0.01f;
        if (c.wrap_chars == 0) style.wrap_width = 0;
        Vec2 m = text.measure(style, c.text);
        EXPECT_FLOAT_EQ(m.x, c.chars_wide * advance);
        EXPECT_FLOAT_EQ(m.y, c.lines * line);
    }
    // Twice the size, twice the measure; the same text, the same answer.
    style.wrap_width = 0;
    TextStyle big = style;
    big.size = 40;
    EXPECT_FLOAT_EQ(text.measure(big, "Hello").x, 2 * text.measure(style, "Hello").x);
    EXPECT_FLOAT_EQ(text.measure(style, "Hello").x, text.measure(style, "Hello").x);

    // Rendering gives a block of the measured size at the scale asked, in the text's colour.
    style.color = Color::rgb(0x336699);
    Image img = text.render(style, "Hello", 2);
    EXPECT_EQ(img.width, int(std::ceil(5 * advance * 2)));
    EXPECT_EQ(img.height, int(std::ceil(line * 2)));
    ASSERT_FALSE(img.empty());
    EXPECT_EQ(img.pixel(0, 0)[2], 0x99);
    EXPECT_TRUE(text.render(style, "", 2).empty());
}

TEST(NullPlatform, SoundsAreRecordedAndTheClockMovesOnlyBySleeping) {
    platform::null::NullPlatform p;
    auto& audio = p.null_audio();
    EXPECT_TRUE(audio.load("click", "/nowhere/click.wav")) << "nothing is read";
    int first = audio.play("click", 2, 100, 0.5f);
    int second = audio.play("music", 0, 0, 1);
    EXPECT_NE(first, second);
    EXPECT_GE(first, 0);
    audio.set_volume(second, 0.25f);
    audio.stop(first);
    ASSERT_EQ(audio.played.size(), 2u);
    EXPECT_EQ(audio.played[0].name, "click");
    EXPECT_EQ(audio.played[0].repeats, 2);
    EXPECT_DOUBLE_EQ(audio.played[0].start_ms, 100);
    EXPECT_FLOAT_EQ(audio.played[0].volume, 0.5f);
    EXPECT_EQ(audio.stopped, std::vector<int>{first});
    EXPECT_EQ(audio.volumes, (std::vector<std::pair<int, float>>{{second, 0.25f}}));

    EXPECT_EQ(p.wall_ms(), 0u);
    p.sleep_ms(16);
    p.sleep_ms(-5);
    EXPECT_EQ(p.wall_ms(), 16u);
    EXPECT_FALSE(p.set_custom_cursor(Image(2, 2), 0, 0)) << "no pointer of its own to draw";
    std::vector<InputEvent> events;
    p.poll_events(events);
    EXPECT_TRUE(events.empty());
}

// SDL allows one platform at a time; null ones are free of that, next to it or each other.
TEST(NullPlatform, RunsBesideAnotherPlatform) {
    platform::PlatformOptions o;
    o.headless = true;
    std::string error;
    auto sdl = platform::make_platform(o, error);
    ASSERT_TRUE(sdl) << error;
    auto a = null_platform();
    auto b = null_platform();
    EXPECT_NE(dynamic_cast<platform::null::NullPlatform*>(a.get()), nullptr);
    EXPECT_NE(a.get(), b.get());
}

}  // namespace
