// Baked pages decoded straight into the software renderer's textures: the same pixels as a page
// decoded into an image and uploaded, on screen and in the pixels the assets keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/image.h"
#include "engine/platform_api.h"
#include "engine/runtime.h"
#include "headless_platform.h"
#include "platform/platform_factory.h"

namespace {

using namespace engine;

// The three channels differ from one another, so a blend that swapped channels or lost alpha would
// show against this backdrop.
const Color kClear = Color::rgb(0x204060);

nlohmann::json manifest() {
    std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/pictures.json");
    return nlohmann::json::parse(in);
}

// A picture's "atlas" is an index into the "atlases" list, whose entry is a file name relative to
// the assets directory.
std::string page_of(const nlohmann::json& m, const std::string& picture) {
    const int atlas = m["pictures"][picture]["atlas"];
    return std::string(VELMORA_ASSETS_DIR) + "/" + m["atlases"][size_t(atlas)].get<std::string>();
}

// The whole texture over the stage, blended, so that every channel counts.
Image draw_page(Renderer& r, TextureId t) {
    const Color white = Color::rgb(0xffffff);
    // Texture coordinates run from 0 to 1, so a page of whatever size is stretched over the 874 x
    // 576 quad.
    const Vertex v[4] = {{0, 0, white, 0, 0}, {874, 0, white, 1, 0}, {874, 576, white, 1, 1}, {0, 576, white, 0, 1}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    r.begin_frame(kClear);
    r.draw_triangles(t, v, 4, idx, 6, BlendMode::Normal);
    // The frame is read while it is still open, before end_frame().
    Image f = r.read_frame();
    r.end_frame();
    return f;
}

// Rows are copied one by one because a page row is longer than the cut's. The rectangle must lie
// inside the page, as nothing here clips it.
Image crop(const Image& page, int x, int y, int w, int h) {
    Image out(w, h);
    for (int row = 0; row < h; ++row) std::copy_n(page.pixel(x, y + row), size_t(w) * 4, out.pixel(0, row));
    return out;
}

TEST(PageInPlace, DrawsTheSamePixelsAsTheUploadedImage) {
    auto p = headless_platform();
    ASSERT_TRUE(p);
    Renderer& r = p->renderer();
    const std::string path = page_of(manifest(), "popup_panel_score");
    Image img;
    std::string error;
    ASSERT_TRUE(p->load_image(path, img, error)) << error;
    const TextureId uploaded = r.create_texture(img);

    TextureId filled = 0;
    // The call gives back two things: the texture's id through its first argument, and the memory
    // the caller fills until end_texture().
    uint8_t* pixels = r.begin_texture(filled, img.width, img.height);
    ASSERT_NE(pixels, nullptr) << "the offscreen renderer is SDL's software one";
    ASSERT_NE(filled, 0u);
    EXPECT_NE(filled, uploaded);
    r.begin_frame(kClear);
    const Image clear = r.read_frame();
    r.end_frame();
    // The id is already valid here, but drawing with it must leave the cleared frame as it was.
    EXPECT_EQ(draw_page(r, filled).rgba, clear.rgba) << "nothing drawn while it is filled";

    ASSERT_TRUE(p->load_page_into(path, pixels, img.width, img.height, error)) << error;
    // One straight comparison over width * height * 4 bytes also shows that the rows lie back to
    // back. It comes before end_texture(), while the memory is still the caller's to read.
    EXPECT_TRUE(std::equal(img.rgba.begin(), img.rgba.end(), pixels)) << "the same bytes as the image";
    r.end_texture(filled);
    const Image from_image = draw_page(r, uploaded);
    // Without this, two blank drawings would pass the comparison that follows.
    EXPECT_NE(from_image.rgba, clear.rgba);
    EXPECT_EQ(draw_page(r, filled).rgba, from_image.rgba);

    // A page whose header gives another size is refused before a byte is written.
    std::vector<uint8_t> small(16 * 16 * 4, 7);
    // Emptied so that a message found afterwards can come from the refused call alone.
    error.clear();
    EXPECT_FALSE(p->load_page_into(path, small.data(), 16, 16, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](uint8_t b) { return b == 7; }));
    r.destroy_texture(filled);
    r.destroy_texture(uploaded);
}

// Pixels kept for derived copies are cut from the texture's own memory before it is handed back:
// settled at once (headless) and decoded ahead on a worker (a window) alike.
TEST(PageInPlace, KeptPixelsAreCutFromThePageDecodedInPlace) {
    auto p = headless_platform();
    ASSERT_TRUE(p);
    Runtime rt{p.get()};
    const nlohmann::json m = manifest();
    const std::vector<std::string> names = {"popup_panel_score", "cup"};
    // The choice of pictures to keep is registered before open().
    rt.assets.keep_pixels([&](const std::string& n) { return std::count(names.begin(), names.end(), n) > 0; });
    std::string error;
    ASSERT_TRUE(rt.assets.open(VELMORA_ASSETS_DIR, p.get(), error)) << error;
    // The two pictures need separate groups, or loading the first would bring in the second and
    // leave nothing to decode ahead.
    ASSERT_NE(rt.assets.group_of("popup_panel_score"), rt.assets.group_of("cup"));

    // Under the default setting the group must be ready on the first ask, with no stream_step() in
    // between.
    ASSERT_TRUE(rt.assets.group_ready(rt.assets.group_of("popup_panel_score")));
    rt.assets.settle_on_ask(false);
    const std::string ahead = rt.assets.group_of("cup");
    rt.assets.request_group(ahead);
    // Loading moves on through stream_step(), with a 2 ms pause each round. After 500 rounds,
    // about a second of pauses, the loop gives up and the assertion below fails.
    for (int i = 0; i < 500 && !rt.assets.group_ready(ahead); ++i) {
        rt.assets.stream_step(rt.sounds);
        ::usleep(2000);
    }
    ASSERT_TRUE(rt.assets.group_ready(ahead));
    EXPECT_TRUE(rt.assets.errors().empty());

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto& info = m["pictures"][name];
        Image page;
        ASSERT_TRUE(p->load_image(page_of(m, name), page, error)) << error;
        const Image want = crop(page, info["x"], info["y"], info["w"], info["h"]);
        const Image kept = rt.assets.pixels(name);
        ASSERT_EQ(kept.width, want.width);
        ASSERT_EQ(kept.height, want.height);
        EXPECT_EQ(kept.rgba, want.rgba);
        // Keeping the pixels must not cost the picture its texture.
        EXPECT_NE(rt.assets.picture(name)->texture, 0u);
    }
}

}  // namespace
