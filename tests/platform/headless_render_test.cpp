// The headless SDL platform: frames repeat byte for byte, cover the whole stage, draw what they are
// told, and missing files are reported rather than crashing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/geom.h"
#include "engine/image.h"
#include "engine/platform_api.h"
#include "headless_platform.h"
#include "platform/platform_factory.h"

namespace {

using namespace engine;

// An absolute path, so the font has to be installed on the machine. Without it text renders as an
// empty picture and the size test below fails.
const char* const kFont = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
// Channels 32, 64 and 96: all different and none at an extreme, so a blend over it can be checked
// per channel.
const Color kClear = Color::rgb(0x204060);

// Texels are given row by row from the top left, and there must be at least w * h of them, since
// the loop indexes the vector without a check.
Image solid_image(int w, int h, std::vector<Color> texels) {
    Image img(w, h);
    for (int i = 0; i < w * h; ++i) {
        Color c = texels[size_t(i)];
        uint8_t* p = &img.rgba[size_t(i) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    return img;
}

// Draws a w by h rectangle as two triangles that share the diagonal from corner 0 to corner 2. The
// corners are transformed here, so the renderer gets stage coordinates: translate(100, 100) with w
// = h = 100 puts corner 2 at (200, 200). Texture 0 means a plain coloured quad; otherwise the
// whole texture is stretched over it.
void quad(Renderer& r, TextureId t, Affine m, float w, float h, Color c, BlendMode b = BlendMode::Normal) {
    Vertex v[4] = {{0, 0, c, 0, 0}, {w, 0, c, 1, 0}, {w, h, c, 1, 1}, {0, h, c, 0, 1}};
    for (auto& q : v) {
        Vec2 p = m.apply(Vec2{q.x, q.y});
        q.x = p.x;
        q.y = p.y;
    }
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    r.draw_triangles(t, v, 4, idx, 6, b);
}

// A scene that goes through every drawing path: solid and textured, upright and rotated,
// translucent, additive, clipped, and text.
Image draw_scene(Platform& p) {
    Renderer& r = p.renderer();
    const Color red = Color::rgb(0xff0000), white{};
    // One white texel lets a single-coloured quad go through the textured path, with the vertex
    // colour deciding what is seen.
    TextureId white_tex = r.create_texture(solid_image(1, 1, {white}));
    TextureId quads = r.create_texture(
        solid_image(2, 2, {Color::rgb(0xff0000), Color::rgb(0x00ff00), Color::rgb(0x0000ff), Color::rgb(0xffffff)}));
    TextureId half = r.create_texture(solid_image(2, 1, {Color::rgb(0xff00ff), Color{0, 0, 0, 0}}));
    // An atlas 22 texels wide: texel 12 red, 13 on green. 13/22 is one of the fractions that a
    // float times 22 puts just under 13.
    std::vector<Color> strip(22, Color::rgb(0x0000ff));
    // The texel before the piece has a colour found nowhere else in the strip, so sampling one
    // column too early shows as red in place of green.
    strip[12] = Color::rgb(0xff0000);
    for (int i = 13; i < 22; ++i) strip[size_t(i)] = Color::rgb(0x00ff00);
    TextureId atlas = r.create_texture(solid_image(22, 1, strip));
    // Gives nearly every pixel its own colour and alpha. The largest values are 63 * 4 = 252 and
    // (63 + 63) * 2 = 252, so nothing wraps in a byte.
    Image gradient(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* q = gradient.pixel(x, y);
            q[0] = uint8_t(x * 4), q[1] = uint8_t(y * 4), q[2] = 128, q[3] = uint8_t((x + y) * 2);
        }
    TextureId grad = r.create_texture(gradient);
    TextStyle style{kFont, 20, Color::rgb(0xffeecc)};
    // Rendered at scale 2, so the picture is twice as large as the text on the stage; it is drawn
    // at half its size further down.
    Image text = p.text().render(style, "Hidden treasures", 2);
    TextureId text_tex = r.create_texture(text);

    r.begin_frame(kClear);
    quad(r, 0, Affine::translate(100, 100), 100, 100, red);
    // Covers only the top left quarter of the red square, and the next quad only the top right.
    // Red plus green gives yellow at (125, 125), red plus blue gives magenta at (175, 125), and
    // (175, 175) stays plain red.
    quad(r, 0, Affine::translate(100, 100), 50, 50, Color::rgb(0x00ff00), BlendMode::Additive);
    quad(r, white_tex, Affine::translate(150, 100), 50, 50, Color::rgb(0x0000ff), BlendMode::Additive);
    // Alpha 128 is about 0.502, so over the clear colour red becomes 32 + 223 * 0.502 = 144, green
    // 64 + 191 * 0.502 = 160 and blue 96 + 159 * 0.502 = 176, the values probed later.
    quad(r, 0, Affine::translate(100, 250), 50, 50, Color{255, 255, 255, 128});
    // Each texel becomes a 50 by 50 block. The probes sit at the texel centres, such as (325,
    // 125), where neighbouring texels do not mix in.
    quad(r, quads, Affine::translate(300, 100), 100, 100, white);
    quad(r, half, Affine::translate(300, 250), 100, 50, white);
    // The inner translate puts the square's centre at the origin, so it turns about (600, 400).
    // Half its diagonal is about 70.7, which puts the top corner near y = 329. The probe at (600,
    // 335) is inside, while (560, 360) is 40 + 40 = 80 away along the axes and so outside the
    // diamond.
    quad(r, white_tex, Affine::compose(600, 400, 1, 1, 45) * Affine::translate(-50, -50), 100, 100,
         Color::rgb(0xffcc00));
    {
        // The piece is texels 13 to 21, nine texels on nine stage units, so each column should
        // show exactly one texel.
        const float u0 = 13.0f / 22.0f;
        Vertex v[4] = {
            {450, 100, white, u0, 0}, {459, 100, white, 1, 0}, {459, 120, white, 1, 1}, {450, 120, white, u0, 1}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        r.draw_triangles(atlas, v, 4, idx, 6, BlendMode::Normal);
    }
    // The clip spans x 700 to 750 and y 50 to 100, while the quad spans 680 to 780 and 30 to 130.
    // It sticks out on all four sides, so (690, 40) and (760, 110) would be yellow if the clip
    // were ignored.
    Rect clip{700, 50, 50, 50};
    r.set_clip(&clip);
    quad(r, 0, Affine::translate(680, 30), 100, 100, Color::rgb(0xffff00));
    r.set_clip(nullptr);
    quad(r, 0, Affine::translate(800, 200), 50, 50, Color::rgb(0x00ffff));
    // No probe looks at this quad or at the text below; they are covered only by the byte
    // comparison of two frames.
    quad(r, grad, Affine::compose(300, 480, 1.5f, 0.8f, -20), 64, 64, white);
    quad(r, text_tex, Affine::translate(20, 520), text.width / 2.0f, text.height / 2.0f, white);
    // The frame is read while it is still open, before end_frame, as in the other tests here.
    Image frame = r.read_frame();
    r.end_frame();
    return frame;
}

void expect_near(const Image& f, int x, int y, Color want, const char* what) {
    // Checked first because the pixel is then read through a raw pointer. Alpha is not compared,
    // and each colour channel may be off by 2 for rounding in the blends.
    ASSERT_TRUE(x >= 0 && y >= 0 && x < f.width && y < f.height) << what;
    const uint8_t* p = f.pixel(x, y);
    const int got[3] = {p[0], p[1], p[2]}, exp[3] = {want.r, want.g, want.b};
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], exp[c], 2) << what << " at " << x << "," << y << " channel " << c;
}

TEST(HeadlessPlatform, SameSceneGivesSameBytesOnFreshPlatforms) {
    // The images live outside the two blocks so that the first platform is gone before the second
    // is made; two cannot exist at once.
    Image first, second;
    {
        auto p = headless_platform();
        ASSERT_TRUE(p);
        first = draw_scene(*p);
    }
    {
        auto p = headless_platform();
        ASSERT_TRUE(p);
        second = draw_scene(*p);
    }
    ASSERT_EQ(first.width, STAGE_WIDTH);
    ASSERT_EQ(first.height, STAGE_HEIGHT);
    ASSERT_EQ(first.rgba.size(), size_t(STAGE_WIDTH) * STAGE_HEIGHT * 4);
    // Compared inside EXPECT_TRUE so that a failure does not print both pixel buffers.
    EXPECT_TRUE(first.rgba == second.rgba);
}

TEST(HeadlessPlatform, SceneDrawsWhatItWasTold) {
    auto p = headless_platform();
    ASSERT_TRUE(p);
    Image f = draw_scene(*p);
    struct Probe {
        int x, y;
        Color want;
        const char* what;
    } probes[] = {
        {2, 2, kClear, "clear colour in the corner"},
        {175, 175, Color::rgb(0xff0000), "opaque solid quad"},
        {125, 125, Color::rgb(0xffff00), "solid additive over red"},
        {175, 125, Color::rgb(0xff00ff), "textured additive, vertex colour blue, over red"},
        {125, 275, Color{144, 160, 176, 255}, "white at half alpha over the clear colour"},
        {325, 125, Color::rgb(0xff0000), "texel top left"},
        {375, 125, Color::rgb(0x00ff00), "texel top right"},
        {325, 175, Color::rgb(0x0000ff), "texel bottom left"},
        {375, 175, Color::rgb(0xffffff), "texel bottom right"},
        {325, 275, Color::rgb(0xff00ff), "opaque half of a picture"},
        {375, 275, kClear, "transparent half of a picture"},
        {450, 110, Color::rgb(0x00ff00), "atlas piece, first column: its own texel, not the one before"},
        {458, 110, Color::rgb(0x00ff00), "atlas piece, last column"},
        {600, 400, Color::rgb(0xffcc00), "rotated quad, centre"},
        {560, 360, kClear, "rotated quad, outside its diamond but inside its box"},
        {600, 335, Color::rgb(0xffcc00), "rotated quad, near its top corner"},
        {690, 40, kClear, "outside the clip"},
        {725, 75, Color::rgb(0xffff00), "inside the clip"},
        {760, 110, kClear, "outside the clip, far side"},
        {825, 225, Color::rgb(0x00ffff), "drawn after the clip was removed"},
    };
    for (const Probe& pr : probes) expect_near(f, pr.x, pr.y, pr.want, pr.what);
}

TEST(HeadlessPlatform, ClearCoversTheWholeStage) {
    auto p = headless_platform();
    ASSERT_TRUE(p);
    const Color c = Color::rgb(0x7f3a10);
    p->renderer().begin_frame(c);
    Image f = p->renderer().read_frame();
    p->renderer().end_frame();
    ASSERT_EQ(f.width, STAGE_WIDTH);
    ASSERT_EQ(f.height, STAGE_HEIGHT);
    size_t off = 0;
    // Alpha is held to 255 as well, so a frame with the right colour but not opaque also fails.
    for (size_t i = 0; i < f.rgba.size(); i += 4)
        if (f.rgba[i] != c.r || f.rgba[i + 1] != c.g || f.rgba[i + 2] != c.b || f.rgba[i + 3] != 255) ++off;
    EXPECT_EQ(off, 0u) << "pixels that are not the clear colour (a margin or an offset)";
    // A clear of no alpha: the draws cover the stage, and what was there stays until they do.
    p->renderer().begin_frame(Color{1, 2, 3, 0});
    EXPECT_EQ(p->renderer().read_frame().rgba, f.rgba);
    p->renderer().end_frame();
}

// Rectangle fills land on the pixels the same rectangles drawn as triangles cover, fractions and
// slivers included. (Solid additive triangles go through the rasteriser, whose edges may lie a
// pixel over.)
TEST(HeadlessPlatform, RectangleFillsCoverWhatTheirTrianglesWould) {
    auto p = headless_platform();
    ASSERT_TRUE(p);
    Renderer& r = p->renderer();
    // Chosen for their edges: fractional sides, a strip half a unit wide, a square of 0.2 that
    // covers no pixel centre, and one that runs on to 900.6 by 610.1, past the right and bottom of
    // the stage.
    const std::vector<Rect> rects = {
        {10.3f, 20.6f, 30.45f, 10.2f}, {100.25f, 7.75f, 0.5f, 40}, {200, 300, 0.2f, 0.2f}, {860.6f, 570.1f, 40, 40}};
    // The opaque pass compares which pixels are covered. The translucent one also shows a pixel
    // painted twice, for instance along the diagonal two triangles share, because blending it
    // again changes its value.
    for (BlendMode b : {BlendMode::Opaque, BlendMode::Normal}) {
        const Color c{200, 40, 90, uint8_t(b == BlendMode::Opaque ? 255 : 140)};
        r.begin_frame(kClear);
        r.fill_rects(rects.data(), int(rects.size()), c, b);
        const Image filled = r.read_frame();
        r.end_frame();
        r.begin_frame(kClear);
        for (const Rect& q : rects) quad(r, 0, Affine::translate(q.x, q.y), q.w, q.h, c, b);
        const Image drawn = r.read_frame();
        r.end_frame();
        size_t off = 0;
        for (size_t i = 0; i < filled.rgba.size(); ++i) off += filled.rgba[i] != drawn.rgba[i];
        EXPECT_EQ(off, 0u) << "channel values that differ, " << (b == BlendMode::Opaque ? "opaque" : "blended");
    }
}

TEST(HeadlessPlatform, OnlyOnePlatformAtATime) {
    auto p = headless_platform();
    ASSERT_TRUE(p);
    platform::PlatformOptions o;
    o.headless = true;
    std::string error;
    // The first platform is still held by p, so the second request has to come back null with a
    // reason in error.
    EXPECT_EQ(platform::make_platform(o, error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(HeadlessPlatform, MissingFilesAreReportedNotFatal) {
    auto p = headless_platform();
    ASSERT_TRUE(p);
    // Starts with a size, so finding it empty afterwards proves that a failed load clears the
    // picture.
    Image img(3, 3);
    std::string error;
    EXPECT_FALSE(p->load_image("/nonexistent/velmora/picture.png", img, error));
    EXPECT_NE(error.find("picture.png"), std::string::npos) << error;
    EXPECT_TRUE(img.empty());

    TextStyle missing{"/nonexistent/velmora/font.ttf", 18, Color{}};
    // The second round asks for a font that has already failed once and must get the same empty
    // answer.
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_TRUE(p->text().render(missing, "text", 2).empty());
        Vec2 m = p->text().measure(missing, "text");
        EXPECT_EQ(m.x, 0);
        EXPECT_EQ(m.y, 0);
    }
    EXPECT_FALSE(p->audio().load("gone", "/nonexistent/velmora/sound.wav"));
    EXPECT_EQ(p->audio().play("gone", 0, 0, 1), -1);

    // Drawing with a texture that never existed, or one made from an empty picture, draws nothing.
    Renderer& r = p->renderer();
    TextureId empty = r.create_texture(Image());
    // Id 0 is the untextured quad, so an empty picture given that id would be drawn as a solid
    // colour.
    EXPECT_NE(empty, 0u);
    r.begin_frame(kClear);
    // Both quads span the whole stage, so if either drew anything the centre at (437, 288) would
    // turn red.
    quad(r, 9999, Affine::translate(0, 0), 874, 576, Color::rgb(0xff0000));
    quad(r, empty, Affine::translate(0, 0), 874, 576, Color::rgb(0xff0000));
    Image f = r.read_frame();
    r.end_frame();
    expect_near(f, 437, 288, kClear, "after draws with bad textures");
}

TEST(HeadlessPlatform, TextSizesAgreeWithMeasure) {
    auto p = headless_platform();
    ASSERT_TRUE(p);
    struct Case {
        TextStyle style;
        std::string text;
        const char* what;
    };
    // Built field by field: GCC 12 at -O3 mistakes the aggregate form for uninitialised strings.
    const auto style = [](TextAlign align, float wrap) {
        TextStyle s;
        s.font = kFont;
        s.size = 18;
        s.align = align;
        s.wrap_width = wrap;
        return s;
    };
    // The single line has to come first: its height becomes the measure for the other cases.
    const std::vector<Case> cases = {
        {style(TextAlign::Left, 0), "One line of text", "one line"},
        {style(TextAlign::Center, 120), "Several words that cannot fit on one line", "wrapped"},
        {style(TextAlign::Left, 0), "first\nsecond", "newline without wrapping"},
    };
    float line = 0;
    for (const Case& c : cases) {
        Image img = p->text().render(c.style, c.text, 2);
        Vec2 m = p->text().measure(c.style, c.text);
        ASSERT_FALSE(img.empty()) << c.what;
        // The picture was rendered at scale 2 and measure answers in stage units, so half the
        // pixel size must match.
        EXPECT_FLOAT_EQ(float(img.width) / 2, m.x) << c.what;
        EXPECT_FLOAT_EQ(float(img.height) / 2, m.y) << c.what;
        if (line == 0) line = m.y;
        if (c.style.wrap_width > 0) {
            EXPECT_LE(m.x, c.style.wrap_width) << c.what;
        }
        // Compares addresses to leave out the first case, which works only because the loop takes
        // the cases by reference. The allowance of 1 covers rounding in the line height.
        if (&c != &cases[0]) {
            EXPECT_GE(m.y, 2 * line - 1) << c.what << ": two lines or more";
        }
    }
    EXPECT_TRUE(p->text().render(cases[0].style, "", 2).empty());
    EXPECT_EQ(p->text().measure(cases[0].style, "").x, 0);
}

TEST(HeadlessPlatform, PngRoundTripKeepsEveryByte) {
    auto p = headless_platform();
    ASSERT_TRUE(p);
    Image img(7, 5);
    // The picture has 7 * 5 * 4 = 140 bytes, and since 37 is odd no value repeats among them; i =
    // 7 gives 270, stored as 14. Alpha varies too, so colours under partial alpha must survive
    // unchanged.
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = uint8_t(i * 37 + 11);
    // The process id keeps test runs going on at the same time from using the same file.
    auto path = std::filesystem::temp_directory_path() / ("velmora_platform_" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(p->save_png(path.string(), img, error)) << error;
    Image back;
    EXPECT_TRUE(p->load_image(path.string(), back, error)) << error;
    // Removed before the comparisons, so the file is gone whatever they find.
    std::filesystem::remove(path);
    EXPECT_EQ(back.width, img.width);
    EXPECT_EQ(back.height, img.height);
    EXPECT_TRUE(back.rgba == img.rgba);
    EXPECT_FALSE(p->save_png(path.string(), Image(), error));
}

TEST(HeadlessPlatform, SoundsPlayFromAnOffsetWithinTheirLength) {
    auto p = headless_platform();
    ASSERT_TRUE(p);
    // 100 ms of a mono 16-bit tone.
    auto path = std::filesystem::temp_directory_path() / ("velmora_platform_" + std::to_string(::getpid()) + ".wav");
    {
        // 44100 / 10 = 4410 frames of two bytes make 8820 bytes of data, and 8856 is the size
        // written after RIFF.
        const uint32_t rate = 44100, frames = rate / 10, bytes = frames * 2;
        std::ofstream w(path, std::ios::binary);
        // Writes the bytes in the machine's own order. WAV fields are little-endian, so the file
        // is valid only when the machine is too.
        auto u32 = [&](uint32_t v) { w.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { w.write(reinterpret_cast<const char*>(&v), 2); };
        w.write("RIFF", 4), u32(36 + bytes), w.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate), u32(rate * 2),
            u16(2), u16(16), w.write("data", 4), u32(bytes);
        for (uint32_t i = 0; i < frames; ++i) u16(uint16_t(int16_t(8000 * std::sin(i * 0.06))));
    }
    AudioDevice& a = p->audio();
    ASSERT_TRUE(a.load("tone", path.string()));
    // The file is gone before the first play, so a sound this short has to play from what load
    // kept.
    std::filesystem::remove(path);
    int first = a.play("tone", 0, 0, 1);
    // Starts 50 ms into a 100 ms sound while the first play is still held, so the two need
    // different handles.
    int late = a.play("tone", 2, 50, 0.5f);
    EXPECT_GE(first, 0);
    EXPECT_GE(late, 0);
    EXPECT_NE(first, late);
    // An offset equal to the length leaves nothing to play, so it is refused just like an unknown
    // name.
    EXPECT_EQ(a.play("tone", 0, 100, 1), -1) << "starts at its end";
    EXPECT_EQ(a.play("nothing", 0, 0, 1), -1);
    a.stop(first);
    // -1 is what a failed play returns, so callers may pass it on; the call only has to come back
    // without harm.
    a.stop(-1);
    a.set_volume(late, 0);
}

}  // namespace
