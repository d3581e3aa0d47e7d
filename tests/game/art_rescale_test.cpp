// The art follows the window's scale: when the platform asks for another, the pages in use load
// again at it as they stream, the old ones drawing until then, and every picture stays where it was.
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "map_test_support.h"
#include "platform/null/null_platform.h"

namespace shelltest {
namespace {

// The first name of a list, for a message; "" when it is empty.
std::string first(const std::vector<std::string>& names) { return names.empty() ? "" : names.front(); }

// A size in whole pixels, to compare.
std::pair<int, int> px(engine::Vec2 v) { return {int(v.x), int(v.y)}; }

// Hands everything to the null renderer and keeps the last frame's draws.
struct seen_renderer final : engine::Renderer {
    struct draw {
        engine::TextureId texture;
        engine::Vec2 size;  // the texture's pixels
        std::vector<engine::Vertex> vertices;
        bool page = false;  // from a page, not painted at run time
    };
    platform::null::NullRenderer& inner;
    std::vector<draw> draws;
    explicit seen_renderer(platform::null::NullRenderer& r) : inner(r) {}

    engine::TextureId create_texture(const engine::Image& image) override { return inner.create_texture(image); }
    void update_texture(engine::TextureId id, const engine::Image& image) override { inner.update_texture(id, image); }
    void destroy_texture(engine::TextureId id) override { inner.destroy_texture(id); }
    void begin_frame(engine::Color clear) override {
        draws.clear();
        inner.begin_frame(clear);
    }
    void draw_triangles(engine::TextureId texture, const engine::Vertex* v, int n, const int* idx, int ni,
                        engine::BlendMode blend) override {
        draws.push_back({texture, inner.texture_size(texture), std::vector<engine::Vertex>(v, v + n)});
        inner.draw_triangles(texture, v, n, idx, ni, blend);
    }
    void set_clip(const engine::Rect* r) override { inner.set_clip(r); }
    engine::Image read_frame() override { return inner.read_frame(); }
    void end_frame() override { inner.end_frame(); }
    uint64_t changes() const override { return inner.changes(); }
};

// The same stage rects, and the same corners of each picture in its page's pixels, whatever
// scale each page is at. A text halved for 1x art may reach half a unit further at an odd edge.
void expect_drawn_alike(const std::vector<seen_renderer::draw>& a, const std::vector<seen_renderer::draw>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        const bool exact = a[i].page && b[i].page;
        const float edge = exact ? 0.f : 0.5f;
        ASSERT_EQ(a[i].vertices.size(), b[i].vertices.size()) << i;
        EXPECT_EQ(a[i].texture == 0, b[i].texture == 0) << i;
        EXPECT_TRUE(!b[i].texture || b[i].size.x > 0) << "draw " << i << " uses a texture freed already";
        // Region pixels per texel: 2 on the smaller of two sizes of the same picture.
        const float ka = a[i].size.x < b[i].size.x ? 2.0f : 1.0f, kb = b[i].size.x < a[i].size.x ? 2.0f : 1.0f;
        for (size_t v = 0; v < a[i].vertices.size(); ++v) {
            const auto &va = a[i].vertices[v], &vb = b[i].vertices[v];
            EXPECT_NEAR(va.x, vb.x, edge + 1e-4) << i;
            EXPECT_NEAR(va.y, vb.y, edge + 1e-4) << i;
            if (!a[i].texture) continue;
            EXPECT_NEAR(va.u * a[i].size.x * ka, vb.u * b[i].size.x * kb, 2 * edge + 0.01) << i;
            EXPECT_NEAR(va.v * a[i].size.y * ka, vb.v * b[i].size.y * kb, 2 * edge + 0.01) << i;
        }
    }
}

class ArtRescaleTest : public MapTest {
protected:
    nlohmann::json manifest;
    std::unique_ptr<seen_renderer> seen;
    std::map<std::string, std::shared_ptr<const engine::AlphaMask>> masks;

    void SetUp() override {
        MapTest::SetUp();
        std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/pictures.json");
        manifest = nlohmann::json::parse(in);
        ASSERT_EQ(manifest["atlases_1x"].size(), manifest["atlases"].size());
        auto& null = static_cast<platform::null::NullPlatform&>(*pf->inner);
        seen = std::make_unique<seen_renderer>(null.null_renderer());
        pf->drawn_through = seen.get();
    }
    void TearDown() override {
        MapTest::TearDown();  // the runtime frees its textures through the renderer first
        seen.reset();
    }

    std::vector<seen_renderer::draw> frame() {
        rt->render();
        mark_pages();
        return seen->draws;
    }
    void mark_pages() {
        std::set<engine::TextureId> pages;
        for (auto& [name, p] : manifest["pictures"].items())
            if (auto t = rt->assets.picture(name)->texture) pages.insert(t);
        for (auto& d : seen->draws) d.page = pages.count(d.texture) > 0;
    }

    // Pictures of loaded pages whose texture is not the page file of `scale`; empty when all are.
    std::vector<std::string> off_scale(int scale) {
        const auto& files = manifest[scale == 1 ? "atlases_1x" : "atlases"];
        std::map<int, engine::Vec2> page_size;
        std::vector<std::string> off;
        for (auto& [name, p] : manifest["pictures"].items()) {
            const int atlas = p.value("atlas", 0);
            if (!page_size.count(atlas)) {
                int w = 0, h = 0;
                std::string error;
                const std::string path = std::string(VELMORA_ASSETS_DIR) + "/" + files[atlas].get<std::string>();
                EXPECT_TRUE(platform::null::page_file_size(path, w, h, error)) << error;
                page_size[atlas] = {float(w), float(h)};
            }
            const auto pic = rt->assets.picture(name);
            if (!pic->texture) continue;
            if (px(seen->inner.texture_size(pic->texture)) != px(page_size[atlas])) off.push_back(name);
        }
        return off;
    }

    // The derived copies the stage draws now.
    std::vector<engine::PictureRef> copies_shown() {
        std::vector<engine::PictureRef> out;
        std::function<void(const engine::Node&)> walk = [&](const engine::Node& n) {
            if (!n.shown_in_tree()) return;
            if (auto* b = dynamic_cast<const engine::Bitmap*>(&n);
                b && b->picture && b->picture->name.find('#') != std::string::npos)
                out.push_back(b->picture);
            for (auto& c : n.children()) walk(*c);
        };
        walk(rt->stage.root());
        return out;
    }

    void remember_masks() {
        for (auto& [name, p] : manifest["pictures"].items()) masks[name] = rt->assets.picture(name)->mask;
    }
    void expect_same_masks() {
        for (auto& [name, mask] : masks) EXPECT_EQ(rt->assets.picture(name)->mask, mask) << name;
    }

    // Frames until every loaded page is at `scale`, each frame drawn and compared with `before`;
    // false if it never gets there.
    bool run_until_at(int scale, const std::vector<seen_renderer::draw>& before, bool wait_for_workers) {
        for (int i = 0; i < 600; ++i) {
            rt->frame({});
            // Every frame of the change draws the whole map in its place: no gap, no picture astray.
            rt->render();
            mark_pages();
            expect_drawn_alike(before, seen->draws);
            if (HasFailure()) return false;
            if (off_scale(scale).empty() && rt->assets.art_scale() == scale) return true;
            if (wait_for_workers) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
};

TEST_F(ArtRescaleTest, TheMapsArtFollowsTheScaleBothWaysAndDrawsWhereItDrew) {
    // A window streams without waiting for its workers; headless and tests finish each page.
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "settled");
        if (window) {
            TearDown();
            SetUp();
        }
        reach_map();
        ASSERT_EQ(root->screen(), "level select");
        rt->assets.settle_on_ask(!window);
        const auto at_2x = frame();
        run_ms(500);
        ASSERT_NO_FATAL_FAILURE(expect_drawn_alike(at_2x, frame())) << "the idle map draws the same frames";
        ASSERT_TRUE(off_scale(2).empty());
        remember_masks();
        const auto copies = copies_shown();
        ASSERT_FALSE(copies.empty()) << "the map shows derived copies (locked faces, its hue)";
        for (auto& c : copies) EXPECT_EQ(px(seen->inner.texture_size(c->texture)), std::make_pair(c->pw, c->ph));

        pf->art = 1;
        ASSERT_TRUE(run_until_at(1, at_2x, window)) << first(off_scale(1));
        const auto at_1x = frame();
        expect_drawn_alike(at_2x, at_1x);
        size_t halved = 0;
        for (size_t i = 0; i < at_1x.size(); ++i) halved += px(at_1x[i].size).first * 2 == px(at_2x[i].size).first;
        EXPECT_GT(halved, at_1x.size() / 2) << "most draws are from half-size pages now";
        for (auto& c : copies)
            EXPECT_EQ(px(seen->inner.texture_size(c->texture)), std::make_pair((c->pw + 1) / 2, (c->ph + 1) / 2))
                << c->name << " is made again from its half-size source";
        expect_same_masks();

        pf->art = 2;
        ASSERT_TRUE(run_until_at(2, at_1x, window)) << first(off_scale(2));
        expect_drawn_alike(at_2x, frame());
        for (auto& c : copies) EXPECT_EQ(px(seen->inner.texture_size(c->texture)), std::make_pair(c->pw, c->ph));
        expect_same_masks();
    }
}

TEST_F(ArtRescaleTest, ATurnBackBeforeTheNewPagesAreInEndsAtTheFirstScaleWithoutReloadingAll) {
    reach_map();
    const auto at_2x = frame();
    const int decodes = pf->images_loaded;
    pf->art = 1;
    for (int i = 0; i < 2; ++i) rt->frame({});  // a page's decode, then its texture
    EXPECT_EQ(rt->assets.art_scale(), 1);
    EXPECT_FALSE(off_scale(2).empty()) << "a page came at 1x";
    EXPECT_GT(off_scale(1).size(), off_scale(2).size()) << "most still draw at 2x";
    pf->art = 2;
    ASSERT_TRUE(run_until_at(2, at_2x, false)) << first(off_scale(2));
    // The decodes under way when it turned back end and are dropped.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    run_ms(50);
    // The page made at 1x, made again at 2x, and the few decoded ahead beside it: not every page twice.
    const int total = pf->images_loaded - decodes;
    EXPECT_GE(total, 2);
    EXPECT_LE(total, 4);
    const auto end = frame();
    expect_drawn_alike(at_2x, end);
    ASSERT_EQ(end.size(), at_2x.size());
    for (size_t i = 0; i < end.size(); ++i) EXPECT_EQ(px(end[i].size), px(at_2x[i].size)) << i;
}

}  // namespace
}  // namespace shelltest
