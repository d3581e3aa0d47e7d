/*
 * Checks what the renderer is given for a tree of nodes, by drawing into a fake platform that
 * records draws, clips, textures, text paintings and cursors. A test sets up nodes under the
 * stage's root, renders, and compares the recorded vertices with positions worked out by hand.
 * Texture and painting counts show that tinted copies and texts are made once and given back when
 * they change. The last tests cover cursor, focus, URLs and sounds passing through the Runtime,
 * with a platform and without one.
 */
#include <gtest/gtest.h>

#include "engine/display.h"
#include "engine/runtime.h"
#include "fake_platform.h"

using namespace engine;

namespace {

// The platform is declared before the Runtime that keeps a pointer to it, so it is built first and
// destroyed last. The group and the item come later still and go before both.
struct EngineRender : ::testing::Test {
    enginetest::FakePlatform platform;
    Runtime rt{&platform};
    std::shared_ptr<Node> group = make<Node>();
    std::shared_ptr<Bitmap> item;
    void SetUp() override {
        Image black(20, 10);
        // Byte 3 of every four is the alpha, so this makes the picture opaque and leaves its
        // colours black.
        for (size_t i = 3; i < black.rgba.size(); i += 4) black.rgba[i] = 255;
        item = make<Bitmap>(rt.assets.from_image("item", black, 1));
        rt.stage.root().add_child(group);
        group->add_child(item);
    }
    // The result refers to the fake's own list, so the next render changes what an earlier
    // reference shows. Copy out a value that has to be compared across two renders.
    const std::vector<enginetest::FakeRenderer::Draw>& draw() {
        rt.render();
        return platform.gfx.draws;
    }
};

TEST_F(EngineRender, PicturesAreTwoTrianglesWithTheAccumulatedTransform) {
    group->x = 100;
    group->scale_x = 2;
    item->y = 5;
    auto& d = draw();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].indices, 6);
    ASSERT_EQ(d[0].vertices.size(), 4u);
    // Vertex 2 is the bottom right corner: (20, 10) in the item is (20, 15) in the group, and x
    // becomes 20 * 2 + 100 = 140.
    EXPECT_FLOAT_EQ(d[0].vertices[2].x, 140);
    EXPECT_FLOAT_EQ(d[0].vertices[2].y, 15);
    EXPECT_FLOAT_EQ(d[0].vertices[2].u, 1);
}

TEST_F(EngineRender, AlphaMultipliesDownTheTreeAndHiddenNodesAreSkipped) {
    struct Case {
        float group_alpha, item_alpha;
        bool visible;
        size_t draws;
        int alpha;
    };
    // Alphas multiply: 0.5 * 0.5 * 255 = 63.75, rounded to 64. A node that ends up at 0 gives no
    // draw at all, rather than a draw with alpha 0.
    const Case cases[] = {
        {1, 1, true, 1, 255}, {0.5f, 0.5f, true, 1, 64}, {1, 0, true, 0, 0}, {0, 1, true, 0, 0}, {1, 1, false, 0, 0},
    };
    for (auto& c : cases) {
        group->alpha = c.group_alpha;
        item->alpha = c.item_alpha;
        group->visible = c.visible;
        auto& d = draw();
        ASSERT_EQ(d.size(), c.draws);
        if (c.draws) {
            EXPECT_EQ(d[0].vertices[0].color.a, c.alpha);
        }
    }
}

TEST_F(EngineRender, DrawsThatCannotShowAreSkippedAndTheRestKept) {
    // The picture is 20 x 10 with its origin at the top left; the stage is 874 x 576.
    struct Case {
        const char* what;
        float x, y, scale;
        size_t draws;
    };
    // The edges decide it: at x = -20 the picture ends exactly at 0 and nothing shows, at -19 one
    // unit does. At y = 576 its top lies on the stage's lower edge.
    const Case cases[] = {
        {"on stage", 100, 100, 1, 1},
        {"parked far to the right", 5000, 100, 1, 0},
        {"just off the left edge", -20, 100, 1, 0},
        {"one unit in from the left edge", -19, 100, 1, 1},
        {"just below the bottom", 100, 576, 1, 0},
        {"at scale 0", 100, 100, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        item->x = c.x;
        item->y = c.y;
        item->scale_x = item->scale_y = c.scale;
        EXPECT_EQ(draw().size(), c.draws);
    }
    // Back to a place where the picture is drawn, so that it counts for one draw in the checks
    // below.
    item->x = item->y = 0;
    item->scale_x = item->scale_y = 1;

    // A hit area filled fully transparent draws nothing; a faint one still draws.
    auto area = make<Shape>();
    area->fill_rect({0, 0, 50, 50}, Color::rgb(0x000000, 0));
    group->add_child(area);
    EXPECT_EQ(draw().size(), 1u) << "only the picture";
    area->clear();
    // Alpha 1 of 255 is the faintest fill that is not fully transparent, and it must not be
    // dropped with the one at 0.
    area->fill_rect({0, 0, 50, 50}, Color::rgb(0x000000, 1));
    EXPECT_EQ(draw().size(), 2u);
}

TEST_F(EngineRender, MaskClipsToItsStageRectangleAndIsRemovedAfter) {
    group->x = 10;
    group->scale_x = group->scale_y = 2;
    group->has_mask = true;
    group->mask = {0, 0, 5, 5};
    draw();
    // An entry here is the list of clip rectangles in force, and an empty list means no clip. The
    // mask is in the group's units, so {0, 0, 5, 5} at scale 2 and x = 10 becomes x 10, width 10,
    // height 10.
    auto& clips = platform.gfx.clips;
    ASSERT_GE(clips.size(), 2u);
    bool found = false;
    for (auto& c : clips)
        if (c.size() == 1 && c[0].x == 10 && c[0].w == 10 && c[0].h == 10) found = true;
    EXPECT_TRUE(found);
    EXPECT_TRUE(clips.back().empty()) << "clip lifted when the subtree is done";
}

TEST_F(EngineRender, TintDrawsABakedCopyMadeOnce) {
    item->color = ColorTransform::tint(Color::rgb(0xff0000));
    // Counted before the first draw, when the item's own picture already has its texture, so the
    // one that is added is the tinted copy.
    size_t before = platform.gfx.textures.size();
    auto first = draw()[0].texture;
    EXPECT_NE(first, item->picture->texture);
    EXPECT_EQ(platform.gfx.textures.size(), before + 1);
    // The fade must stay out of the baked pixels, or a new copy would be needed for every step of
    // it. It goes into the vertex colour instead: 0.5 * 255 = 127.5, rounded to 128.
    item->alpha = 0.5f;  // a fade over the tint keeps using the same copy
    auto& d = draw();
    EXPECT_EQ(d[0].texture, first);
    EXPECT_EQ(d[0].vertices[0].color.a, 128);
    EXPECT_EQ(platform.gfx.textures.size(), before + 1);
    const Image& baked = platform.gfx.textures[first];
    EXPECT_EQ(baked.pixel(0, 0)[0], 255);  // black became red
    EXPECT_EQ(baked.pixel(0, 0)[1], 0);
    EXPECT_EQ(baked.pixel(0, 0)[3], 255);
}

TEST_F(EngineRender, SolidShapesTakeColourOffsetsPerVertex) {
    auto shape = make<Shape>();
    shape->fill_rect({0, 0, 10, 10}, Color::rgb(0x000000));
    shape->color = ColorTransform::tint(Color::rgb(0x00ff00));
    group->add_child(shape);
    auto& d = draw();
    ASSERT_EQ(d.size(), 2u);
    // Texture 0 is the mark of a solid fill. It has no pixels to bake, so the tint goes straight
    // into the vertex colours. The picture is drawn first and takes d[0].
    EXPECT_EQ(d[1].texture, 0u);
    EXPECT_EQ(d[1].vertices[0].color.g, 255);
    EXPECT_EQ(d[1].vertices[0].color.r, 0);
}

TEST_F(EngineRender, UprightSolidRectanglesDrawAsRectangleFills) {
    // With the picture hidden the shape's own draws start at index 0.
    item->visible = false;
    auto shape = make<Shape>();
    shape->fill_rect({0, 0, 10, 20}, Color::rgb(0x102030));
    shape->fill_rect({30, 0, 5, 5}, Color::rgb(0x102030));
    shape->fill_polygon({{0, 40}, {10, 40}, {5, 50}}, Color::rgb(0x102030));
    shape->fill_rect({0, 60, 4, 4}, Color::rgb(0x405060, 128));
    group->add_child(shape);
    struct Case {
        const char* what;
        float sx, sy, turn;
        std::vector<Rect> first;  // the first draw's rectangles in stage units; none: triangles
    };
    // Mirroring keeps a rectangle upright but swaps its edges: x from 30 to 35 at scale -1 and x =
    // 100 runs from 65 to 70. The expected rectangle starts at the smaller edge with a positive
    // size. A quarter turn would leave it upright as well, yet it is expected as triangles, like
    // any other turn here.
    const std::vector<Case> cases = {
        {"moved and scaled", 2, 1, 0, {{100, 80, 20, 20}, {160, 80, 10, 5}}},
        {"mirrored both ways", -1, -1, 0, {{90, 60, 10, 20}, {65, 75, 5, 5}}},
        {"a quarter turn", 1, 1, 90, {}},
        {"turned a little", 1, 1, 10, {}},
    };
    for (auto& c : cases) {
        shape->x = 100;
        shape->y = 80;
        shape->scale_x = c.sx;
        shape->scale_y = c.sy;
        shape->rotation = c.turn;
        auto& d = draw();
        // The order of the fills is kept: the two opaque rectangles in d[0], the polygon in d[1],
        // the see-through rectangle in d[2].
        ASSERT_EQ(d.size(), 3u) << c.what << ": rectangles of one colour go together, the polygon apart";
        EXPECT_TRUE(d[1].rects.empty()) << c.what << ": the polygon stays triangles";
        EXPECT_EQ(d[0].blend, BlendMode::Opaque) << c.what;
        EXPECT_EQ(d[2].blend, BlendMode::Normal) << c.what << ": a see-through fill blends";
        EXPECT_EQ(d[2].rects.empty(), c.first.empty()) << c.what;
        ASSERT_EQ(d[0].rects.size(), c.first.size()) << c.what;
        for (size_t i = 0; i < c.first.size(); ++i) {
            const Rect &got = d[0].rects[i], &want = c.first[i];
            EXPECT_FLOAT_EQ(got.x, want.x) << c.what << " " << i;
            EXPECT_FLOAT_EQ(got.y, want.y) << c.what << " " << i;
            EXPECT_FLOAT_EQ(got.w, want.w) << c.what << " " << i;
            EXPECT_FLOAT_EQ(got.h, want.h) << c.what << " " << i;
        }
        if (c.first.empty()) {
            // Turned, the same corners as triangles.
            const Affine m = Affine::compose(100, 80, c.sx, c.sy, c.turn);
            // Two rectangles at four corners each make 8 vertices in one draw. Vertex 2 is the
            // first rectangle's corner opposite its origin, (10, 20).
            ASSERT_EQ(d[0].vertices.size(), 8u) << c.what;
            const Vec2 far = m.apply(Vec2{10, 20});
            EXPECT_NEAR(d[0].vertices[2].x, far.x, 1e-3) << c.what;
            EXPECT_NEAR(d[0].vertices[2].y, far.y, 1e-3) << c.what;
        }
    }
    // Upright at (100, 80) again, the point (133, 83) is (33, 3) in the shape, inside the
    // rectangle from x = 30 to 35. (120, 83) is (20, 3), in the gap between 10 and 30.
    shape->rotation = 0;
    shape->scale_x = shape->scale_y = 1;
    EXPECT_EQ(rt.stage.hit({133, 83}), shape.get()) << "the second rectangle takes the pointer";
    EXPECT_EQ(rt.stage.hit({120, 83}), nullptr) << "between the rectangles";
}

TEST_F(EngineRender, TextRendersOncePerChangeAndGivesBackOldPictures) {
    auto field = make<TextField>("abc", TextFormat{}, 100);
    field->set_format([] {
        TextFormat f;
        f.align = TextAlign::Center;
        return f;
    }());
    group->add_child(field);
    draw();
    draw();
    // Two frames but one painting: an unchanged text keeps its picture from frame to frame.
    EXPECT_EQ(platform.txt.renders, 1);
    ASSERT_EQ(platform.gfx.draws.size(), 2u);
    // The fake's text is 5 units wide per character, so "abc" is 15 wide and starts 7.5 left of
    // the middle of the 100 wide box.
    EXPECT_FLOAT_EQ(platform.gfx.draws[1].vertices[0].x, 50 - 7.5f) << "centred in its box";
    size_t textures = platform.gfx.textures.size();
    field->set_text("abcd");
    draw();
    draw();
    EXPECT_EQ(platform.txt.renders, 2);
    // An equal count after a second painting means the first texture was released; if it were
    // kept, there would be one more.
    EXPECT_EQ(platform.gfx.textures.size(), textures) << "the old text's texture was freed";
    EXPECT_FLOAT_EQ(field->text_size().x, 20);
}

// Fitting a text to a box measures it at many sizes; each measure used to leave a texture.
TEST_F(EngineRender, MeasuringATextMakesNoPictureUntilItIsDrawn) {
    auto field = make<TextField>("abcdef", TextFormat{}, 100);
    group->add_child(field);
    const size_t textures = platform.gfx.textures.size();
    TextFormat f;
    // Ten sizes, 30 down to 21, are set and measured without a single render, so no painting may
    // have happened when the loop ends.
    for (f.size = 30; f.size > 20; f.size -= 1) {
        field->set_format(f);
        EXPECT_GT(field->text_size().x, 0);
    }
    EXPECT_EQ(platform.txt.renders, 0);
    EXPECT_EQ(platform.gfx.textures.size(), textures);
    EXPECT_EQ(rt.assets.made_pictures().size(), 1u) << "only the fixture's picture";
    draw();
    EXPECT_EQ(platform.txt.renders, 1);
    EXPECT_EQ(platform.gfx.textures.size(), textures + 1);
    field->set_text("abc");
    EXPECT_EQ(platform.gfx.textures.size(), textures) << "a changed text gives its picture back at once";
    // The width is the new text's, 3 * 5 = 15, and the painting count below stays at 1: measuring
    // after a change does not bring the picture back.
    EXPECT_FLOAT_EQ(field->text_size().x, 15);
    EXPECT_EQ(platform.txt.renders, 1);
}

// With 1x art a text is made at 1x, and it, its shadow and a tinted copy cover the same stage
// rectangles as at 2x. The tint is made from pixels painted again, not from a kept copy.
TEST(EngineTextScale, TextAtOneXArtIsHalfSizeAndShowsTheSame) {
    struct Seen {
        std::vector<std::vector<Vertex>> quads;
        std::vector<std::pair<int, int>> sizes;
        Image tinted;
    };
    // Builds a fresh platform and Runtime for one art scale and copies out what was drawn, since
    // both are gone when it returns. The two runs must follow each other, as only one Runtime may
    // exist at a time.
    auto run = [](int scale) {
        enginetest::FakePlatform platform;
        platform.scale = scale;
        Runtime rt(&platform);
        TextFormat f;
        f.align = TextAlign::Center;
        f.shadow = true;
        f.color = Color::rgb(0x000000);
        auto field = make<TextField>("abc", f, 100);
        field->color = ColorTransform::tint(Color::rgb(0x00ff00));
        rt.stage.root().add_child(field);
        rt.render();
        Seen seen;
        for (auto& d : platform.gfx.draws) {
            seen.quads.push_back(d.vertices);
            const Image& tex = platform.gfx.textures.at(d.texture);
            seen.sizes.emplace_back(tex.width, tex.height);
            seen.tinted = tex;  // the text itself is drawn last
        }
        return seen;
    };
    const Seen two = run(2), one = run(1);
    ASSERT_EQ(two.quads.size(), 2u) << "the shadow and the text";
    ASSERT_EQ(one.quads.size(), two.quads.size());
    for (size_t q = 0; q < two.quads.size(); ++q) {
        // The pixel size follows the art scale, 15 x 10 units being 30 x 20 pixels at 2x, while
        // the vertices below are in stage units and must agree between the two runs.
        EXPECT_EQ(two.sizes[q], std::make_pair(30, 20));
        EXPECT_EQ(one.sizes[q], std::make_pair(15, 10));
        for (size_t v = 0; v < 4; ++v) {
            EXPECT_FLOAT_EQ(one.quads[q][v].x, two.quads[q][v].x) << q << "/" << v;
            EXPECT_FLOAT_EQ(one.quads[q][v].y, two.quads[q][v].y) << q << "/" << v;
        }
    }
    for (const Image* img : {&one.tinted, &two.tinted}) {
        ASSERT_FALSE(img->empty());
        // The text was asked for in black, so a green of 255 can only come from the tint.
        EXPECT_EQ(img->pixel(0, 0)[0], 0);
        EXPECT_EQ(img->pixel(0, 0)[1], 255) << "the tint reached the copy";
        EXPECT_EQ(img->pixel(img->width - 1, img->height - 1)[3], 255);
    }
}

// A window that turns to another art scale gets its texts painted again at it, in the same place.
TEST(EngineTextScale, ATextFollowsTheArtScaleWhenItChanges) {
    enginetest::FakePlatform platform;
    platform.scale = 1;
    Runtime rt(&platform);
    auto field = make<TextField>("abc", TextFormat{}, 100);
    rt.stage.root().add_child(field);
    // Clears the record first, so that the count is this frame's alone, and returns copies that
    // survive the next render.
    auto drawn = [&] {
        platform.gfx.draws.clear();
        rt.render();
        EXPECT_EQ(platform.gfx.draws.size(), 1u);
        const auto& d = platform.gfx.draws.back();
        const Image& tex = platform.gfx.textures.at(d.texture);
        return std::make_pair(std::make_pair(tex.width, tex.height), d.vertices);
    };
    const auto at_one = drawn();
    // Nothing is set on the field itself: the next render has to notice that the scale differs
    // from the one its picture was painted at.
    platform.scale = 2;
    const auto at_two = drawn();
    EXPECT_EQ(at_one.first, std::make_pair(15, 10));
    EXPECT_EQ(at_two.first, std::make_pair(30, 20)) << "painted again at the new scale";
    ASSERT_EQ(at_one.second.size(), at_two.second.size());
    for (size_t v = 0; v < at_one.second.size(); ++v) {
        EXPECT_FLOAT_EQ(at_one.second[v].x, at_two.second[v].x) << v;
        EXPECT_FLOAT_EQ(at_one.second[v].y, at_two.second[v].y) << v;
    }
}

TEST_F(EngineRender, CursorFocusAndUrlsReachThePlatform) {
    item->button_mode = true;
    rt.frame({{InputEvent::Kind::PointerMove, 5, 5, "", ""}});
    // A frame without input leaves the pointer over the item and the hand wanted. The platform is
    // told of changes only, so three frames give two entries.
    rt.frame({});
    rt.frame({{InputEvent::Kind::PointerMove, 500, 500, "", ""}});
    EXPECT_EQ(platform.cursors, (std::vector<CursorKind>{CursorKind::Hand, CursorKind::Arrow}));

    auto input = make<TextInput>(TextFormat{}, 100, 8);
    rt.stage.root().add_child(input);
    input->focus();
    // Focusing a field that already has the focus must not start the platform's text input a
    // second time.
    input->focus();
    input->blur();
    EXPECT_EQ(platform.text_input_starts, 1);
    EXPECT_EQ(platform.text_input_stops, 1);

    rt.open_url("https://example.org/");
    EXPECT_EQ(platform.urls, (std::vector<std::string>{"https://example.org/"}));
}

TEST(RuntimeWithoutPlatform, DrawsNothingAndRecordsSounds) {
    Runtime rt(nullptr);
    EXPECT_TRUE(rt.read_frame().empty());
    rt.render();
    // Without a device the play fails with -1, but the name is still recorded, so a test without a
    // platform can check which sounds were asked for.
    EXPECT_EQ(rt.sounds.play("sound_button"), -1);
    EXPECT_EQ(rt.sounds.played(), (std::vector<std::string>{"sound_button"}));
}

TEST(RuntimeWithPlatform, SoundsForwardToTheDevice) {
    enginetest::FakePlatform platform;
    Runtime rt(&platform);
    // A name that was not loaded stops at the Runtime: it joins the names asked for but does not
    // reach the device, whose own list has just "ding".
    EXPECT_EQ(rt.sounds.play("missing"), -1) << "not loaded";
    ASSERT_TRUE(rt.sounds.load("ding", "ding.wav"));
    EXPECT_EQ(rt.sounds.play("ding", 2, 100, 0.5f), 3);
    EXPECT_EQ(platform.snd.played, (std::vector<std::string>{"ding"}));
    EXPECT_EQ(rt.sounds.played(), (std::vector<std::string>{"missing", "ding"}));
}

TEST(Runtime, OneAtATime) {
    // This also depends on the earlier tests having destroyed their Runtimes.
    EXPECT_FALSE(Runtime::exists());
    {
        Runtime a(nullptr);
        EXPECT_EQ(&Runtime::get(), &a);
    }
    // The destructor has to clear the shared registration, or get() would go on handing out a dead
    // object and the next Runtime could not take its place.
    EXPECT_FALSE(Runtime::exists());
}

}  // namespace
