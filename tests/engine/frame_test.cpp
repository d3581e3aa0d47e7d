// The frame the runtime hands over: what it leaves out under opaque draws, when it draws
// without blending, and when a frame is presented again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/draw_list.h"
#include "engine/runtime.h"
#include "engine/tween.h"
#include "fake_platform.h"

using namespace engine;

namespace {

// One draw described by plain values. Cases name the leading fields and leave the rest at their
// defaults, so a bare rectangle means an opaque, unclipped, unturned quad made of two triangles.
struct Quad {
    Rect r;
    BlendMode blend = BlendMode::Opaque;
    // Borrowed, not copied: the rectangle has to live until add_quad has used it.
    const Rect* clip = nullptr;
    float turn = 0;                               // degrees about the quad's centre
    // Corners run 0 top left, 1 top right, 2 bottom right, 3 bottom left, so this order cuts the
    // quad along the diagonal from 0 to 2.
    std::vector<int> order = {0, 1, 2, 0, 2, 3};  // its two triangles' corners
    bool fill = false;                            // a rectangle fill in place of triangles
};

void add_quad(DrawList& list, const Quad& q) {
    if (q.fill) {
        // Set for each quad, null included, so that one quad's clip does not carry over to the
        // next. Turn and corner order play no part in a fill.
        list.set_clip(q.clip);
        list.fill_rects(&q.r, 1, Color{}, q.blend);
        return;
    }
    const int* idx = q.order.data();
    Vec2 c{q.r.x + q.r.w / 2, q.r.y + q.r.h / 2};
    // Read from right to left: the centre moves to the origin, the quad turns there, and the
    // centre moves back. Without the two moves the quad would swing about the stage's origin.
    Affine m = Affine::translate(c.x, c.y) * Affine::compose(0, 0, 1, 1, q.turn) * Affine::translate(-c.x, -c.y);
    Vertex v[4] = {{q.r.x, q.r.y, Color{}, 0, 0},
                   {q.r.right(), q.r.y, Color{}, 1, 0},
                   {q.r.right(), q.r.bottom(), Color{}, 1, 1},
                   {q.r.x, q.r.bottom(), Color{}, 0, 1}};
    for (auto& p : v) {
        Vec2 s = m.apply(Vec2{p.x, p.y});
        p.x = s.x;
        p.y = s.y;
    }
    list.set_clip(q.clip);
    list.draw_triangles(0, v, 4, idx, 6, q.blend);
}

// Which draws are kept, by the x of their first vertex (each case gives every draw its own x).
std::vector<float> kept(const std::vector<Quad>& quads) {
    DrawList list;
    list.begin_frame(Color{});
    for (auto& q : quads) add_quad(list, q);
    // Has to wait until the whole list is recorded, since what hides a draw comes after it.
    list.drop_hidden();
    std::vector<float> xs;
    for (auto& c : list.commands()) {
        // A draw is named by the least x among its vertices and rectangles, so neither turning nor
        // corner order matters. Commands hold only a start and a count into the list's shared
        // arrays, and going through both arrays serves triangles and fills alike.
        float l = 1e9f;
        for (uint32_t k = 0; k < c.vertex_count; ++k) l = std::min(l, list.vertices()[c.first_vertex + k].x);
        for (uint32_t k = 0; k < c.rect_count; ++k) l = std::min(l, list.rects()[c.first_rect + k].x);
        xs.push_back(l);
    }
    return xs;
}

TEST(DrawList, LeavesOutOnlyWhatLaterOpaqueQuadsWhollyCover) {
    // The stage is 874 by 576 units, so 437 is half its width. Cases point at clip_left, which
    // therefore has to outlive them.
    const Rect left_half{0, 0, 437, 576}, clip_left{0, 0, 100, 576};
    struct Case {
        const char* what;
        std::vector<Quad> quads;
        // The least x of each surviving draw, in drawing order.
        std::vector<float> kept;
    };
    // In the side-by-side case the blended draw spans x 3 to 803: neither opaque half covers it
    // alone, but together they do. With the clip 100 wide, the draw at 50 goes and the one at 150
    // stays. Corner order 0, 1, 2, 0, 1, 3 has six indices like a real quad, yet both triangles
    // stand on the top edge and leave a wedge open at the bottom. The quad turned by 30 degrees
    // reaches 200 * (cos 30 + sin 30) = 273.2 left of its centre at 300, so its least x is 26.8.
    const std::vector<Case> cases = {
        {"a stage fill and a picture under a stage-sized opaque picture",
         {{{0, 0, 874, 576}}, {{1, 10, 50, 50}, BlendMode::Normal}, {{-0.0f, 0, 874, 576}}},
         {0}},
        {"a draw half out from under the cover stays", {{{5, 0, 500, 100}, BlendMode::Normal}, {left_half}}, {5, 0}},
        {"two opaque quads side by side cover together",
         {{{3, 0, 800, 100}, BlendMode::Normal}, {{0, 0, 437, 200}}, {{437, 0, 437, 200}}},
         {0, 437}},
        {"a blended cover hides nothing", {{{2, 2, 10, 10}}, {{0, 0, 874, 576}, BlendMode::Normal}}, {2, 0}},
        {"an additive cover hides nothing", {{{2, 2, 10, 10}}, {{0, 0, 874, 576}, BlendMode::Additive}}, {2, 0}},
        {"a cover hides only inside its clip",
         {{{150, 0, 10, 10}, BlendMode::Normal},
          {{50, 0, 10, 10}, BlendMode::Normal},
          {{0, 0, 874, 576}, BlendMode::Opaque, &clip_left}},
         {150, 0}},
        {"a draw wholly outside its clip is left out", {{{200, 0, 10, 10}, BlendMode::Normal, &clip_left}}, {}},
        {"a cover drawn first hides nothing after it",
         {{{0, 0, 874, 576}}, {{4, 4, 10, 10}, BlendMode::Normal}},
         {0, 4}},
        {"a fill cut along the other diagonal, as a shape cuts it, covers",
         {{{6, 6, 10, 10}, BlendMode::Normal}, {{0, 0, 874, 576}, BlendMode::Opaque, nullptr, 0, {3, 0, 1, 1, 2, 3}}},
         {0}},
        {"two triangles on one side of the quad are no cover",
         {{{7, 300, 10, 10}, BlendMode::Normal}, {{0, 0, 874, 576}, BlendMode::Opaque, nullptr, 0, {0, 1, 2, 0, 1, 3}}},
         {7, 0}},
        {"an opaque rectangle fill covers, and is left out under another",
         {{{8, 8, 10, 10}, BlendMode::Normal},
          {{9, 0, 40, 40}, BlendMode::Opaque, nullptr, 0, {}, true},
          {{0, 0, 874, 576}}},
         {0}},
        {"a rectangle fill half out from under a cover stays and covers what is under it",
         {{{11, 8, 10, 10}, BlendMode::Normal},
          {{10, 0, 500, 40}, BlendMode::Opaque, nullptr, 0, {}, true},
          {left_half}},
         {10, 0}},
        {"a blended rectangle fill hides nothing",
         {{{12, 8, 10, 10}}, {{0, 0, 874, 576}, BlendMode::Normal, nullptr, 0, {}, true}},
         {12, 0}},
        {"a rectangle fill covers only inside its clip",
         {{{150, 0, 10, 10}, BlendMode::Normal},
          {{50, 0, 10, 10}, BlendMode::Normal},
          {{0, 0, 874, 576}, BlendMode::Opaque, &clip_left, 0, {}, true}},
         {150, 0}},
        {"a turned opaque quad is no cover",
         {{{300, 300, 10, 10}}, {{100, 100, 400, 400}, BlendMode::Opaque, nullptr, 30}},
         {300, 100 + 200 - 273.2f}},
    };
    for (auto& c : cases) {
        auto got = kept(c.quads);
        // Stops the test on a wrong count, because the loop below uses one index for both lists.
        ASSERT_EQ(got.size(), c.kept.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.kept[i], 0.1f) << c.what << ", draw " << i;
    }
}

TEST(DrawList, ReplayGivesTheSameDrawsAndClips) {
    const Rect clip{0, 0, 50, 50};
    DrawList list;
    list.begin_frame(Color{});
    // Clipped, unclipped, clipped: the clip has to change before each of the three draws.
    add_quad(list, {{0, 0, 10, 10}, BlendMode::Normal, &clip});
    add_quad(list, {{20, 0, 10, 10}, BlendMode::Additive});
    add_quad(list, {{40, 5, 10, 10}, BlendMode::Opaque, &clip, 0, {}, true});
    enginetest::FakeRenderer out;
    list.replay(out);
    ASSERT_EQ(out.draws.size(), 3u);
    EXPECT_EQ(out.draws[0].blend, BlendMode::Normal);
    EXPECT_EQ(out.draws[1].blend, BlendMode::Additive);
    EXPECT_FLOAT_EQ(out.draws[1].vertices[0].x, 20);
    EXPECT_TRUE(out.draws[1].rects.empty());
    EXPECT_EQ(out.draws[2].blend, BlendMode::Opaque);
    ASSERT_EQ(out.draws[2].rects.size(), 1u) << "a rectangle fill stays one";
    EXPECT_FLOAT_EQ(out.draws[2].rects[0].y, 5);
    ASSERT_EQ(out.clips.size(), 4u);
    ASSERT_EQ(out.clips[0].size(), 1u);
    EXPECT_FLOAT_EQ(out.clips[0][0].w, 50);
    EXPECT_TRUE(out.clips[1].empty()) << "the clip is lifted before the unclipped draw";
    EXPECT_EQ(out.clips[2].size(), 1u) << "and set again for the clipped fill";
    // The fourth entry comes after the last draw, so the renderer is left without a clip.
    EXPECT_TRUE(out.clips[3].empty());

    // Both lists are built from scratch, so the comparison has to go by content. They differ only
    // in the height of the last fill, 10 against 11.
    DrawList same, moved;
    for (DrawList* l : {&same, &moved}) {
        l->begin_frame(Color{});
        add_quad(*l, {{0, 0, 10, 10}, BlendMode::Normal, &clip});
        add_quad(*l, {{20, 0, 10, 10}, BlendMode::Additive});
    }
    add_quad(same, {{40, 5, 10, 10}, BlendMode::Opaque, &clip, 0, {}, true});
    add_quad(moved, {{40, 5, 10, 11}, BlendMode::Opaque, &clip, 0, {}, true});
    EXPECT_TRUE(same == list);
    EXPECT_FALSE(moved == list) << "a fill's rectangle counts";
}

Image filled(int w, int h, uint8_t alpha) {
    Image img(w, h);
    // Starts at 3, the alpha byte of the first pixel, and steps over whole RGBA pixels. Only alpha
    // matters to these tests, so the colours stay as the constructor leaves them.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = alpha;
    return img;
}

// A picture without and one with transparency, a solid shape and a text.
struct Staged {
    // Declared before the runtime, which takes its address: members are made in this order and
    // destroyed in reverse, so the platform is there for the runtime's whole life.
    enginetest::FakePlatform platform;
    Runtime rt{&platform};
    std::shared_ptr<Bitmap> solid, soft;
    std::shared_ptr<Shape> box;
    std::shared_ptr<TextField> label;
    Staged() {
        // The four nodes lie apart: solid at the top left, soft at x 100, box at y 100 and label
        // at y 200. None can hide another, so a test that loses a draw lost it to its own change.
        solid = make<Bitmap>(rt.assets.from_image("solid", filled(20, 10, 255), 1));
        soft = make<Bitmap>(rt.assets.from_image("soft", filled(20, 10, 128), 1));
        soft->x = 100;
        box = make<Shape>();
        box->fill_rect({0, 100, 30, 30}, Color::rgb(0x336699));
        label = make<TextField>("abc", TextFormat{}, 100);
        label->y = 200;
        for (auto n : std::vector<std::shared_ptr<Node>>{solid, soft, box, label}) rt.stage.root().add_child(n);
    }
    // Gives the blend of the first draw with this texture; later draws with the same one are not
    // looked at.
    BlendMode blend_of(TextureId texture) {
        for (auto& d : platform.gfx.draws)
            if (d.texture == texture) return d.blend;
        // A fatal ASSERT needs a function returning void, so the failure is only noted here and
        // the value below just lets the test go on.
        ADD_FAILURE() << "no draw of texture " << texture;
        return BlendMode::Normal;
    }
};

TEST(EngineFrame, OnlyWhatIsOpaqueThroughoutDrawsWithoutBlending) {
    struct Case {
        const char* what;
        std::function<void(Staged&)> set;
        BlendMode solid, soft, box;
    };
    // Alpha and blend are set on the root and not on the nodes, so the rows also check that both
    // reach the children. Under a root at half alpha even the solid picture has to be blended.
    const std::vector<Case> cases = {
        {"as made", [](Staged&) {}, BlendMode::Opaque, BlendMode::Normal, BlendMode::Opaque},
        {"faded", [](Staged& f) { f.rt.stage.root().alpha = 0.5f; }, BlendMode::Normal, BlendMode::Normal,
         BlendMode::Normal},
        {"additive", [](Staged& f) { f.rt.stage.root().blend = BlendMode::Additive; }, BlendMode::Additive,
         BlendMode::Additive, BlendMode::Additive},
    };
    for (auto& c : cases) {
        // A new scene for each row, so one row's settings do not reach the next.
        Staged f;
        c.set(f);
        f.rt.render();
        EXPECT_EQ(f.blend_of(f.solid->picture->texture), c.solid) << c.what;
        EXPECT_EQ(f.blend_of(f.soft->picture->texture), c.soft) << c.what;
        // The box is a plain shape without a picture, so its draw carries texture 0.
        EXPECT_EQ(f.blend_of(0), c.box) << c.what;
    }
}

TEST(EngineFrame, ASolidPictureHidesWhatIsWhollyUnderIt) {
    Staged f;
    auto& rt = f.rt;
    auto& platform = f.platform;
    auto cover = make<Bitmap>(rt.assets.from_image("cover", filled(874, 576, 255), 1));
    rt.render();
    // Counted before the cover joins the stage, to compare with at the end of the test.
    const size_t all = platform.gfx.draws.size();
    rt.stage.root().add_child(cover);
    rt.render();
    ASSERT_EQ(platform.gfx.draws.size(), 1u) << "of " << all + 1 << " draws";
    EXPECT_EQ(platform.gfx.draws[0].texture, cover->picture->texture);
    EXPECT_EQ(platform.gfx.clear.a, 0) << "the stage is covered: no need to clear it";
    // Half a unit to the right leaves the strip from x 0 to 0.5 bare.
    cover->x = 0.5f;
    rt.render();
    EXPECT_EQ(platform.gfx.clear.a, 255) << "a sliver of stage shows beside the cover";
    // Two halves that only touch may round apart into a seam: the clear stays; overlapping, it goes.
    auto right = make<Bitmap>(rt.assets.from_image("right half", filled(437, 576, 255), 1));
    right->x = 437;
    rt.stage.root().add_child(right);
    // Scaled to half, the cover spans 0 to 437 and the right half 437 to 874: no gap in numbers,
    // but no overlap either. At 438 / 874 it reaches one unit into its neighbour.
    cover->scale_x = 437.f / 874;
    cover->x = 0;
    rt.render();
    EXPECT_EQ(platform.gfx.clear.a, 255) << "covers that meet edge to edge";
    cover->scale_x = 438.f / 874;
    rt.render();
    EXPECT_EQ(platform.gfx.clear.a, 0) << "covers that overlap by a unit";
    // Puts the single full cover back first, so that the alpha below is the only difference from
    // the case where it hid everything.
    rt.stage.root().remove_child(right.get());
    cover->scale_x = 1;
    cover->x = 0;
    cover->alpha = 0.99f;
    rt.render();
    EXPECT_EQ(platform.gfx.draws.size(), all + 1) << "a cover that lets light through hides nothing";
    EXPECT_EQ(platform.gfx.clear.a, 255);
}

// As the night's darkness lies around the torch's hole: four rectangles of one solid shape.
TEST(EngineFrame, ASolidRingOfRectanglesHidesWhatIsWhollyUnderItButNotTheHole) {
    Staged f;
    f.solid->x = 10;  // under the top band
    // Spans 390 to 410 by 195 to 205, while the hole begins at 400, 200: only its lower right
    // corner shows through, and that is enough to keep the whole draw.
    f.soft->x = 390;  // across the hole's edge
    f.soft->y = 195;
    // Hidden, so that only the two pictures and the ring can account for the draws counted below.
    f.box->visible = f.label->visible = false;
    auto dark = make<Shape>();
    const Rect hole{400, 200, 100, 100};
    // The top and bottom bands take the full width, and the left and right ones only the hole's
    // height. Together they cover the stage except for 400 to 500 by 200 to 300.
    dark->fill_rect({0, 0, 874, hole.y}, Color::rgb(0x03050c));
    dark->fill_rect({0, hole.bottom(), 874, 576 - hole.bottom()}, Color::rgb(0x03050c));
    dark->fill_rect({0, hole.y, hole.x, hole.h}, Color::rgb(0x03050c));
    dark->fill_rect({hole.right(), hole.y, 874 - hole.right(), hole.h}, Color::rgb(0x03050c));
    f.rt.stage.root().add_child(dark);
    f.rt.render();
    // A reference to the renderer's own list, which is refilled on each render, so the last check
    // reads the second frame through it.
    const auto& d = f.platform.gfx.draws;
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].texture, f.soft->picture->texture) << "the picture partly in the hole stays";
    EXPECT_EQ(d[1].rects.size(), 4u);
    EXPECT_EQ(f.platform.gfx.clear.a, 255) << "the stage shows through the hole";
    dark->rotation = 0.5f;
    f.rt.render();
    // The picture under the top band is back: solid, soft and ring make three.
    EXPECT_EQ(d.size(), 3u) << "turned, the ring is triangles: no cover is sure then";
}

TEST(EngineFrame, PresentsAgainOnlyAfterSomethingOnStageChanged) {
    struct Case {
        const char* what;
        std::function<void(Staged&)> change;
    };
    // Each row makes one small change that must lead to a new present. The fake text draws "abc"
    // and "xyz" as identical blocks, and the texture row puts back equal pixels, so comparing the
    // resulting pixels would miss both; update_texture still raises the renderer's change count.
    const std::vector<Case> cases = {
        {"a node moved", [](Staged& f) { f.solid->x += 1; }},
        {"a tween stepped (to its end, in one frame)",
         [](Staged& f) {
             f.rt.tweens.tween(f.soft, TweenPlan{0.01, 0, Ease::Linear, {to_alpha(0)}, {}});
             f.rt.frame({});
         }},
        {"a text of the same size changed", [](Staged& f) { f.label->set_text("xyz"); }},
        {"a hover changed a node",
         [](Staged& f) {
             // The pointer at 5, 5 lies on the solid picture, which spans 20 by 10 from the
             // origin, so the handler runs within that frame.
             f.solid->on(PointerType::Over, [&f](PointerEvent&) { f.solid->alpha = 0.5f; });
             InputEvent e;
             e.x = 5;
             e.y = 5;
             f.rt.frame({e});
         }},
        {"a node removed", [](Staged& f) { f.box->remove_from_parent(); }},
        {"a node added", [](Staged& f) { f.rt.stage.root().add_child(make<Bitmap>(f.solid->picture)); }},
        {"a node hidden", [](Staged& f) { f.soft->visible = false; }},
        {"a shape redrawn in another colour",
         [](Staged& f) {
             // One step in the blue channel, the smallest change a colour can have.
             f.box->clear();
             f.box->fill_rect({0, 100, 30, 30}, Color::rgb(0x336698));
         }},
        {"a shape's rectangle grown by a hair",
         [](Staged& f) {
             f.box->clear();
             f.box->fill_rect({0, 100, 30, 30.5f}, Color::rgb(0x336699));
         }},
        {"a texture changed in place",
         [](Staged& f) { f.platform.gfx.update_texture(f.solid->picture->texture, filled(20, 10, 255)); }},
        {"a clip moved",
         [](Staged& f) {
             // The mask keeps a 10 by 5 part of the 20 by 10 picture; node and texture are
             // otherwise untouched.
             f.soft->has_mask = true;
             f.soft->mask = {0, 0, 10, 5};
         }},
    };
    for (auto& c : cases) {
        Staged f;
        EXPECT_TRUE(f.rt.present()) << "the first frame";
        // A frame without input passes, which shows that the running of time alone is no reason to
        // present.
        f.rt.frame({});
        EXPECT_FALSE(f.rt.present()) << "nothing changed before: " << c.what;
        c.change(f);
        EXPECT_TRUE(f.rt.present()) << c.what;
        f.rt.frame({});
        EXPECT_FALSE(f.rt.present()) << "nothing changed after: " << c.what;
        // Two of the four calls returned true, and only those reached the renderer's end_frame.
        EXPECT_EQ(f.platform.gfx.presents, 2) << c.what;
    }
}

TEST(EngineFrame, AShotInBetweenLeavesTheNextPresentToDecide) {
    Staged f;
    auto& rt = f.rt;
    auto& platform = f.platform;
    auto& solid = f.solid;
    EXPECT_TRUE(rt.present());
    const int frames = platform.gfx.frames;
    rt.render();  // a shot: always drawn
    EXPECT_EQ(platform.gfx.frames, frames + 1);
    EXPECT_FALSE(rt.present()) << "the screen still shows this frame";
    // The moved picture is drawn by render first, so present has to compare with the last frame it
    // presented and not with the last one drawn.
    solid->x = 40;
    rt.render();
    EXPECT_TRUE(rt.present()) << "drawn for the shot, but never presented";
}

}  // namespace

namespace {

TEST(EngineFrame, ABitmapShowingPartsDrawsThoseAndStillTakesHitsWhole) {
    Staged f;
    f.solid->x = 300;
    // Parts are given in the picture's own units and move with the node: the first lands at x 305
    // to 310. The second would run from 15 to 25 in a picture 20 wide, so it is cut at 20, which
    // gives 315 to 320 and a right-hand u of 1.
    f.solid->shown_parts = {{5, 2, 5, 4}, {15, 0, 10, 10}};  // the second reaches past the picture
    f.rt.render();
    // These point into the renderer's list and hold only until the next frame begins.
    std::vector<const enginetest::FakeRenderer::Draw*> mine;
    for (auto& d : f.platform.gfx.draws)
        if (d.texture == f.solid->picture->texture) mine.push_back(&d);
    ASSERT_EQ(mine.size(), 2u);
    // Corner 0 is a part's top left and corner 2 its bottom right; u and v are fractions of the 20
    // by 10 picture, so x 5 becomes 5 / 20.
    struct Want {
        float x0, y0, x1, u0, v0, u1;
    };
    const Want want[2] = {{305, 2, 310, 5 / 20.f, 2 / 10.f, 10 / 20.f}, {315, 0, 320, 15 / 20.f, 0, 1}};
    for (int i = 0; i < 2; ++i) {
        const auto& v = mine[size_t(i)]->vertices;
        EXPECT_FLOAT_EQ(v[0].x, want[i].x0) << i;
        EXPECT_FLOAT_EQ(v[0].y, want[i].y0) << i;
        EXPECT_FLOAT_EQ(v[2].x, want[i].x1) << i;
        EXPECT_NEAR(v[0].u, want[i].u0, 1e-6) << i;
        EXPECT_NEAR(v[0].v, want[i].v0, 1e-6) << i;
        EXPECT_NEAR(v[2].u, want[i].u1, 1e-6) << i;
    }
    // In the picture's units this is the point 1, 9: left of both parts, but inside the 20 by 10
    // picture.
    EXPECT_EQ(f.rt.stage.hit({301, 9}), f.solid.get()) << "outside the parts, still the picture's";
}

}  // namespace
