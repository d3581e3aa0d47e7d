// The world-1 jigsaw: the cut, the outline of knobs and blanks, the scatter, dragging, the snap,
// the drop held in sight, and the end through the root's count of placed pieces.
#include <algorithm>
#include <cmath>

#include "automation/node_probe.h"
#include "game/art/canvas.h"
#include "game/bonus/game_match3.h"
#include "game/bonus/puzzle/Piece.h"
#include "game/bonus/puzzle/outline_distance.h"
#include "shell_test_support.h"

namespace {

using game::Piece;
using game::ScreenEvent;
using game::tab_record;

constexpr float U = 13, V = 11;  // round(104 / 8), round(85 / 8)

bool has_point(const std::vector<engine::Vec2>& pts, engine::Vec2 p) {
    return std::any_of(pts.begin(), pts.end(),
                       [&](engine::Vec2 q) { return std::abs(q.x - p.x) < 1e-3f && std::abs(q.y - p.y) < 1e-3f; });
}

engine::Rect bounds(const std::vector<engine::Vec2>& pts) {
    float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
    for (auto& p : pts) l = std::min(l, p.x), t = std::min(t, p.y), r = std::max(r, p.x), b = std::max(b, p.y);
    return {l, t, r - l, b - t};
}

TEST(JigsawOutline, KnobsAndBlanksReachTheirTabledPoints) {
    auto tabs = [](int right, int down, int up, int left) {
        tab_record t;
        t.right = right, t.down = down, t.up = up, t.left = left;
        return t;
    };
    struct Case {
        const char* what;
        tab_record t;
        engine::Vec2 tip;   // the far point of the tab
        engine::Rect span;  // the outline's bounds
    };
    // An inner cell (2, 1), one edge at a time a knob or a blank, the others blanks.
    const Case cases[] = {
        {"top knob", tabs(0, 0, 1, 0), {4 * U, -2 * V}, {0, -2 * V, 8 * U, 10 * V}},
        {"top blank", tabs(0, 0, 0, 0), {4 * U, 2 * V}, {0, 0, 8 * U, 8 * V}},
        {"right knob", tabs(1, 0, 0, 0), {10 * U, 4 * V}, {0, 0, 10 * U, 8 * V}},
        {"right blank", tabs(0, 0, 0, 0), {6 * U, 4 * V}, {0, 0, 8 * U, 8 * V}},
        {"bottom knob", tabs(0, 1, 0, 0), {4 * U, 10 * V}, {0, 0, 8 * U, 10 * V}},
        {"bottom blank", tabs(0, 0, 0, 0), {4 * U, 6 * V}, {0, 0, 8 * U, 8 * V}},
        {"left knob", tabs(0, 0, 0, 1), {-2 * U, 4 * V}, {-2 * U, 0, 10 * U, 8 * V}},
        {"left blank", tabs(0, 0, 0, 0), {2 * U, 4 * V}, {0, 0, 8 * U, 8 * V}},
    };
    for (const Case& c : cases) {
        auto pts = Piece::outline(c.t, 2, 1, 5, 4, 104, 85);
        EXPECT_TRUE(has_point(pts, c.tip)) << c.what;
        engine::Rect b = bounds(pts);
        EXPECT_FLOAT_EQ(b.x, c.span.x) << c.what;
        EXPECT_FLOAT_EQ(b.y, c.span.y) << c.what;
        EXPECT_FLOAT_EQ(b.w, c.span.w) << c.what;
        EXPECT_FLOAT_EQ(b.h, c.span.h) << c.what;
        // Where the tab leaves the edge and comes back to it.
        EXPECT_TRUE(has_point(pts, {3 * U, 0}) && has_point(pts, {5 * U, 0})) << c.what;
        EXPECT_TRUE(has_point(pts, {8 * U, 3 * V}) && has_point(pts, {8 * U, 5 * V})) << c.what;
    }
    // The outer edges are straight whatever the flags say: a corner piece is the plain 104 x 88.
    engine::Rect b = bounds(Piece::outline(tabs(0, 0, 0, 0), 0, 0, 5, 4, 104, 85));
    EXPECT_EQ(b.w, 104);
    EXPECT_EQ(b.h, 88);
    b = bounds(Piece::outline(tabs(1, 1, 0, 0), 4, 3, 5, 4, 104, 85));
    EXPECT_EQ(b.x, 0);
    EXPECT_EQ(b.y, 0);
    EXPECT_EQ(b.w, 104);
    EXPECT_EQ(b.h, 88);
}

class JigsawTest : public shelltest::ShellTest {
protected:
    game::game_match3* jigsaw = nullptr;
    int end_sent = 0, keys_sent = 0, status_sent = 0;
    game::bus_listener counter;

    void open(const game::SettingOverrides& overrides = {}) {
        reach_name_popup(overrides);
        auto& bus = game::GlobalDispatcher::getInstance();
        bus.subscribe(ScreenEvent::END_BONUS1, counter, "count", [this](const game::Event&) { ++end_sent; });
        bus.subscribe(ScreenEvent::UPDATE_KEYS, counter, "count", [this](const game::Event&) { ++keys_sent; });
        bus.subscribe(ScreenEvent::SET_BONUS_STATUS, counter, "count", [this](const game::Event&) { ++status_sent; });
        send(ScreenEvent::SHOW_BONUS1);
        run_ms(1500);
        jigsaw = root->child_as<game::game_match3>("_bonus1_match3");
        ASSERT_NE(jigsaw, nullptr);
    }
    // The intro's Continue, and the frames that paint the puzzle: it is built, assembled.
    void build() {
        click("_bonus1_match3.popup.btn_continue");
        ASSERT_NE(jigsaw->regularCon, nullptr);
        for (int f = 0; f < 25 && !jigsaw->regularCon->visible; ++f) rt->frame({});
        ASSERT_TRUE(jigsaw->regularCon->visible);
    }
    void scatter() { run_ms(3600); }

    std::vector<Piece*> pieces() {
        std::vector<Piece*> out;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 4; ++j) out.push_back(jigsaw->piece(i, j));
        return out;
    }
    // Grabs the piece where the pointer reaches it and lets go where the piece stands at `to`
    // (in the layer), if the stage kept following.
    void drag_to(Piece& p, engine::Vec2 to, engine::Vec2* released = nullptr) {
        jigsaw->regularCon->to_top(&p);
        auto from = automation::click_point(rt->stage, p);
        ASSERT_TRUE(from.has_value()) << p.name;
        const engine::Vec2 q{from->x + to.x - p.x, from->y + to.y - p.y};
        rt->stage.pointer_move(*from);
        rt->stage.pointer_down(*from);
        rt->frame({});
        rt->stage.pointer_move(q);
        rt->stage.pointer_up(q);
        rt->frame({});
        if (released) *released = q;
    }
    void place(Piece& p) { drag_to(p, {p.obj.x, p.obj.y}); }
};

TEST_F(JigsawTest, TheCutInterlocksAndLaysGuidesUnderThePieces) {
    open();
    build();
    ASSERT_EQ(jigsaw->regularCon->children().size(), 20u);
    ASSERT_EQ(jigsaw->showGuidCon->children().size(), 20u);
    EXPECT_LT(jigsaw->child_index(jigsaw->showGuidCon.get()), jigsaw->child_index(jigsaw->regularCon.get()));
    for (auto* layer : {jigsaw->showGuidCon.get(), jigsaw->regularCon.get()}) {
        EXPECT_FLOAT_EQ(layer->x, 178);
        EXPECT_FLOAT_EQ(layer->y, 117.3f);
    }
    EXPECT_FALSE(jigsaw->showGuidCon->mouse_enabled || jigsaw->showGuidCon->mouse_children);
    const auto& a = jigsaw->piecesArray;
    int knobs = 0;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j) {
            const tab_record& t = a[size_t(i)][size_t(j)];
            EXPECT_EQ(t.up.has_value(), j > 0);
            EXPECT_EQ(t.left.has_value(), i > 0);
            if (j > 0) {
                EXPECT_EQ(*t.up, 1 - a[size_t(i)][size_t(j - 1)].down) << i << "," << j;
            }
            if (i > 0) {
                EXPECT_EQ(*t.left, 1 - a[size_t(i - 1)][size_t(j)].right) << i << "," << j;
            }
            knobs += t.right + t.down;
            Piece* p = jigsaw->piece(i, j);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->obj.tileObj.right, t.right);
            EXPECT_EQ(p->obj.tileObj.up, t.up);
            // Home with the 1-unit seam, and the puzzle first seen assembled.
            EXPECT_FLOAT_EQ(p->obj.x, float(i * 104 + i));
            EXPECT_FLOAT_EQ(p->obj.y, float(j * 85 + j));
            EXPECT_FLOAT_EQ(p->x, p->obj.x);
            EXPECT_FLOAT_EQ(p->y, p->obj.y);
        }
    EXPECT_GT(knobs, 0);
    EXPECT_LT(knobs, 40);
}

// The cells are painted a few a frame from the Continue on; the picture shows once it is whole,
// and no piece ever shows without its shadow and light.
TEST_F(JigsawTest, ThePuzzleIsPaintedOverAFewFramesAndShowsWhole) {
    open();
    const int decodes = pf->images_loaded;
    click("_bonus1_match3.popup.btn_continue");
    ASSERT_NE(jigsaw->regularCon, nullptr);
    auto painted = [&] {
        int n = 0;
        for (auto* layer : {jigsaw->showGuidCon.get(), jigsaw->regularCon.get()})
            for (auto& c : layer->children()) n += static_cast<Piece&>(*c).painted();
        return n;
    };
    const auto parts = [](Piece& p) {
        std::vector<std::string> names;
        for (auto& c : p.children()) names.push_back(c->name);
        return names;
    };
    const std::vector<std::string> whole{"shadow", "piece"};
    EXPECT_GT(painted(), 0);
    EXPECT_LT(painted(), 40);  // not all in the frame of the click
    int frames = 0;
    for (; painted() < 40 && frames < 30; ++frames) {
        EXPECT_FALSE(jigsaw->regularCon->visible);
        EXPECT_FALSE(jigsaw->showGuidCon->visible);
        for (Piece* p : pieces()) {
            EXPECT_EQ(p->visible, p->painted()) << p->name;
            if (p->painted()) {
                EXPECT_EQ(parts(*p), whole) << p->name;
            }
        }
        const int before = painted();
        rt->frame({});
        EXPECT_GT(painted(), before);
    }
    EXPECT_LE(frames, 20);  // within a third of a second, long before the scatter
    EXPECT_TRUE(jigsaw->regularCon->visible);
    EXPECT_TRUE(jigsaw->showGuidCon->visible);
    for (Piece* p : pieces()) {
        EXPECT_TRUE(p->shown_in_tree()) << p->name;
        ASSERT_EQ(parts(*p), whole) << p->name;
        for (const char* pic : {"shadow", "piece"}) {
            auto* bmp = p->child_as<engine::Bitmap>(pic);
            ASSERT_NE(bmp, nullptr);
            EXPECT_GT(bmp->picture->width(), p->obj.width) << p->name << " " << pic;
        }
    }
    // Painted from the image's kept pixels: its page is not decoded again, a hitch of its own.
    EXPECT_EQ(pf->images_loaded, decodes);
    // Still as the click left it: assembled, and the scatter's clock started at the click.
    for (Piece* p : pieces()) EXPECT_FLOAT_EQ(p->x, p->obj.x);
}

TEST_F(JigsawTest, APieceTakesThePointerOnlyOnceItsFlightEnds) {
    open();
    const double clicked = rt->clock.now_ms();  // build() clicks Continue first
    build();
    Piece* p = jigsaw->piece(2, 1);
    auto at = automation::click_point(rt->stage, *p);
    ASSERT_TRUE(at.has_value());
    rt->stage.pointer_down(*at);
    EXPECT_EQ(rt->stage.dragged(), nullptr);
    rt->stage.pointer_up(*at);
    run_ms(2400 - (rt->clock.now_ms() - clicked));  // no piece has left before 2 s, none lands before 2.5 s
    for (Piece* q : pieces()) EXPECT_FALSE(q->movable()) << q->name;
    run_ms(1150);  // the last has landed by 3.5 s
    for (Piece* q : pieces()) {
        EXPECT_TRUE(q->movable()) << q->name;
        EXPECT_TRUE(q->button_mode);
        // It landed on the picture's true area, in whole units.
        EXPECT_EQ(q->x, std::round(q->x));
        EXPECT_GE(q->x, 0);
        EXPECT_LE(q->x, jigsaw->nowbitmap->width() - 104);
        EXPECT_GE(q->y, 0);
        EXPECT_LE(q->y, jigsaw->nowbitmap->height() - 85);
    }
    at = automation::click_point(rt->stage, *p);
    ASSERT_TRUE(at.has_value());
    rt->stage.pointer_down(*at);
    EXPECT_EQ(rt->stage.dragged(), p);
    rt->stage.pointer_up(*at);
}

TEST_F(JigsawTest, ADropSnapsHomeStrictlyWithinTenUnits) {
    open();
    build();
    scatter();
    struct Case {
        float dx, dy;
        bool snaps;
    };
    const Case cases[] = {{9, 9, true},   {-9, -9, true},  {9.4f, -9.4f, true}, {10, 0, false},
                          {0, 10, false}, {-10, 0, false}, {0, -10, false},     {10, 10, false}};
    auto all = pieces();
    double placed = 0;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        Piece& p = *all[k];
        drag_to(p, {p.obj.x + c.dx, p.obj.y + c.dy});
        EXPECT_EQ(p.placed(), c.snaps) << c.dx << "," << c.dy;
        EXPECT_EQ(rt->stage.dragged(), nullptr);
        if (c.snaps) {
            ++placed;
            EXPECT_FLOAT_EQ(p.x, p.obj.x);
            EXPECT_FLOAT_EQ(p.y, p.obj.y);
            EXPECT_EQ(jigsaw->regularCon->child_index(&p), 0u);  // under the loose ones
            EXPECT_FALSE(p.button_mode);
        } else {
            EXPECT_FLOAT_EQ(p.x, p.obj.x + c.dx);
            EXPECT_FLOAT_EQ(p.y, p.obj.y + c.dy);
        }
        EXPECT_EQ(root->puzzle_pieces_completed, placed);
    }
    // A placed piece is final.
    Piece& done = *all[0];
    drag_to(done, {done.obj.x + 150, done.obj.y});
    EXPECT_TRUE(done.placed());
    EXPECT_FLOAT_EQ(done.x, done.obj.x);
    EXPECT_EQ(root->puzzle_pieces_completed, placed);
}

TEST_F(JigsawTest, AClickInTheBayOfABlankGrabsThePieceBeneath) {
    open();
    build();
    scatter();
    // A piece whose left edge is a blank, and another under it, on the empty table to the left.
    Piece* top = nullptr;
    for (Piece* p : pieces())
        if (p->obj.tileObj.left == 0) top = p;
    ASSERT_NE(top, nullptr);
    Piece* beneath = jigsaw->piece(0, 0);  // column 0 has no left edge to be the blank
    beneath->x = -170, beneath->y = 300;
    top->x = -120, top->y = 300;
    jigsaw->regularCon->to_top(top);
    const engine::Vec2 bay = top->local_to_stage({U * 0.8f, 4 * V});
    const engine::Vec2 body = top->local_to_stage({4 * U, 4 * V});
    EXPECT_EQ(rt->stage.hit(body), top);
    EXPECT_EQ(rt->stage.hit(bay), beneath);
    rt->stage.pointer_move(bay);
    rt->stage.pointer_down(bay);
    EXPECT_EQ(rt->stage.dragged(), beneath);
    rt->stage.pointer_up(bay);
    EXPECT_FLOAT_EQ(top->x, -120);
}

TEST_F(JigsawTest, ADropIsHeldWhereEnoughOfThePieceStaysInSight) {
    open();
    build();
    scatter();
    Piece& p = *jigsaw->piece(3, 2);
    const engine::Rect keep = p.drop_limits();
    // The cell keeps 30 units on the stage, above the row of the shell's controls.
    EXPECT_FLOAT_EQ(keep.x, -252);        // 30 - 104 - 178
    EXPECT_FLOAT_EQ(keep.right(), 666);   // 874 - 30 - 178
    EXPECT_FLOAT_EQ(keep.y, -172);        // ceil(30 - 85 - 117.3)
    EXPECT_FLOAT_EQ(keep.bottom(), 380);  // floor(576 - 48 - 30 - 117.3)
    struct Case {
        engine::Vec2 to;
        engine::Vec2 held;
    };
    const Case cases[] = {
        {{-600, 40}, {-252, 40}},      // far off to the left, released over nothing
        {{1200, 100}, {666, 100}},     // beyond the right edge
        {{100, -400}, {100, -172}},    // above the top
        {{200, 900}, {200, 380}},      // below the bottom
        {{-400, -400}, {-252, -172}},  // a corner
        {{-230, 300}, {-230, 300}},    // partly off, yet enough in sight: as dropped
        {{250, 30}, {250, 30}},        // on the table: exactly where it fell
    };
    for (const Case& c : cases) {
        engine::Vec2 released;
        drag_to(p, c.to, &released);
        EXPECT_EQ(rt->stage.dragged(), nullptr) << c.to.x << "," << c.to.y;
        EXPECT_FLOAT_EQ(p.x, c.held.x) << c.to.x << "," << c.to.y;
        EXPECT_FLOAT_EQ(p.y, c.held.y) << c.to.x << "," << c.to.y;
        EXPECT_FALSE(p.placed());
        // It can be grabbed again where it lies.
        auto again = automation::click_point(rt->stage, p);
        ASSERT_TRUE(again.has_value()) << c.to.x << "," << c.to.y;
        EXPECT_EQ(rt->stage.hit(*again), &p);
    }
}

TEST_F(JigsawTest, TheTwentiethPieceEndsThePuzzleOnce) {
    open();
    build();
    scatter();
    const double keys = root->keys;
    auto all = pieces();
    for (size_t k = 0; k + 1 < all.size(); ++k) place(*all[k]);
    EXPECT_EQ(root->puzzle_pieces_completed, 19);
    EXPECT_EQ(end_sent, 0);
    EXPECT_FALSE(jigsaw->ended());
    place(*all.back());
    EXPECT_EQ(root->puzzle_pieces_completed, 20);
    EXPECT_EQ(end_sent, 1);
    EXPECT_TRUE(jigsaw->ended());
    EXPECT_EQ(root->keys, keys + 1);  // counted as the end popup opens, before its Continue
    EXPECT_EQ(keys_sent, 1);
    run_ms(1200);
    EXPECT_FLOAT_EQ(jigsaw->popup2->scale_x, 1);
    EXPECT_EQ(status_sent, 0);
    EXPECT_FALSE(root->_bonuses_completed[1]);
}

// The pieces' and guides' pictures live while the jigsaw does, and go with it back to the map.
TEST_F(JigsawTest, ThePiecesPicturesGoWhenTheJigsawIsLeft) {
    const auto count = [this](const std::string& name) {
        const auto made = rt->assets.made_pictures();
        return std::count(made.begin(), made.end(), name);
    };
    open();
    build();
    for (const char* name : {"piece", "guide", "shadow"}) EXPECT_EQ(count(name), 20) << name;
    scatter();
    for (Piece* p : pieces()) place(*p);
    run_ms(1200);
    click("_bonus1_match3.popup2.btn_continue");
    run_ms(2500);
    ASSERT_EQ(root->screen(), "level select");
    for (const char* name : {"piece", "guide", "shadow"}) EXPECT_EQ(count(name), 0) << name;
    EXPECT_EQ(jigsaw->piece(0, 0), nullptr);
}

TEST_F(JigsawTest, ASecondClickOnEitherContinueDuringItsShrinkDoesNothing) {
    open();
    build();
    run_ms(100);
    auto* again = click("_bonus1_match3.popup.btn_continue");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(automation::is_inside(jigsaw->popup->btn_continue.get(), again));  // it did land on it
    EXPECT_EQ(jigsaw->regularCon->children().size(), 20u);
    size_t layers = 0;
    for (auto& c : jigsaw->children()) layers += c->name == "regularCon";
    EXPECT_EQ(layers, 1u);
    scatter();
    for (Piece* p : pieces()) place(*p);
    run_ms(1200);
    const double keys = root->keys;
    click("_bonus1_match3.popup2.btn_continue");
    run_ms(100);
    again = click("_bonus1_match3.popup2.btn_continue");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(automation::is_inside(jigsaw->popup2->btn_continue.get(), again));
    EXPECT_EQ(status_sent, 1);
    EXPECT_EQ(keys_sent, 1);
    EXPECT_EQ(root->keys, keys);
    EXPECT_TRUE(root->_bonuses_completed[1]);
    run_ms(2500);  // the fade, the return and the map's pass
    EXPECT_FLOAT_EQ(jigsaw->x, 2000);
    EXPECT_EQ(root->screen(), "level select");
}

TEST_F(JigsawTest, WithoutTheCharacterBothPopupsStandCentred) {
    open({{"has_character", "no"}});
    EXPECT_FLOAT_EQ(jigsaw->popup->x, 437);
    EXPECT_FLOAT_EQ(jigsaw->popup->y, 288);
    build();
    scatter();
    for (Piece* p : pieces()) place(*p);
    EXPECT_FLOAT_EQ(jigsaw->popup2->x, 437);
    EXPECT_FLOAT_EQ(jigsaw->popup2->y, 288);
}

}  // namespace

// The shadows and lights painted near the outline alone are the very pixels of a painting that
// measures every pixel against every edge, for corner, border and inner cells, knobs and blanks
// alike, and at another cell size too.
TEST(JigsawPaintings, PaintedNearTheOutlineEqualsPaintedEverywhere) {
    struct Cell {
        int i, j;
    };
    const Cell cells[] = {{0, 0}, {4, 0}, {0, 3}, {4, 3}, {2, 0}, {0, 1}, {4, 2}, {3, 3}, {2, 1}};
    for (const engine::Vec2 size : {engine::Vec2{104, 85}, engine::Vec2{61, 47}})
        for (const Cell& c : cells)
            for (int bits = 0; bits < 16; ++bits) {
                tab_record t;
                t.right = bits & 1, t.down = (bits >> 1) & 1;
                if (c.j > 0) t.up = (bits >> 2) & 1;
                if (c.i > 0) t.left = (bits >> 3) & 1;
                const auto [shadow, light] = Piece::shadow_and_light(t, c.i, c.j, 5, 4, size.x, size.y);
                const auto [shadow0, light0] = Piece::shadow_and_light(t, c.i, c.j, 5, 4, size.x, size.y, true);
                SCOPED_TRACE("cell " + std::to_string(c.i) + "," + std::to_string(c.j) + " tabs " +
                             std::to_string(bits) + " size " + std::to_string(size.x));
                for (auto [a, b] : {std::pair{&shadow, &shadow0}, std::pair{&light, &light0}}) {
                    ASSERT_FALSE(b->image.empty());
                    EXPECT_EQ(a->image.width, b->image.width);
                    EXPECT_EQ(a->image.height, b->image.height);
                    EXPECT_TRUE(a->image.rgba == b->image.rgba);
                    EXPECT_FLOAT_EQ(a->ox, b->ox);
                    EXPECT_FLOAT_EQ(a->oy, b->oy);
                    // Not an empty picture either: some pixels are partly covered.
                    EXPECT_TRUE(std::any_of(a->image.rgba.begin(), a->image.rgba.end(),
                                            [](uint8_t v) { return v > 0 && v < 255; }));
                }
            }
}

// A piece's picture is the puzzle image, pixel for pixel at its own place, well inside the
// outline; clear well outside; dark along the cut where the hairline runs. An image whose every
// pixel differs shows any shift; the cells cover corner, border and inner ones, knobs and blanks,
// at the image's own scale and from a 2x image painted at 1x.
TEST(JigsawPaintings, APiecePictureIsTheImageInsideItsOutlineAndClearOutside) {
    struct Case {
        int i, j, bits;
        float image_scale, scale;
    };
    const Case cases[] = {{0, 0, 3, 1, 1}, {2, 1, 15, 1, 1}, {4, 3, 0, 2, 2}, {1, 2, 6, 2, 2}, {3, 0, 9, 2, 1}};
    const float w = 104, h = 85;
    for (const Case& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.i) + "," + std::to_string(c.j) + " tabs " + std::to_string(c.bits) +
                     " scale " + std::to_string(c.scale));
        engine::Image image(int(524 * c.image_scale), int(346 * c.image_scale));
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                uint8_t* p = image.pixel(x, y);
                p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x / 256 * 64 + y / 256 * 16 + 8), p[3] = 255;
            }
        tab_record t;
        t.right = c.bits & 1, t.down = (c.bits >> 1) & 1;
        if (c.j > 0) t.up = (c.bits >> 2) & 1;
        if (c.i > 0) t.left = (c.bits >> 3) & 1;
        const auto pts = Piece::outline(t, c.i, c.j, 5, 4, w, h);
        const auto pic = Piece::picture_of(t, c.i, c.j, 5, 4, w, h, &image, c.image_scale, c.scale);
        ASSERT_FALSE(pic.image.empty());
        int inside = 0, outside = 0, on_line = 0;
        for (int py = 0; py < pic.image.height; ++py)
            for (int px = 0; px < pic.image.width; ++px) {
                const float x = (float(px) + 0.5f) / c.scale - pic.ox, y = (float(py) + 0.5f) / c.scale - pic.oy;
                const float d = game::paint::sd_polygon(x, y, pts);
                const uint8_t* got = pic.image.pixel(px, py);
                if (d < -4) {  // beyond the light along the cut
                    ++inside;
                    const int ix = int(std::floor((x + float(c.i) * w) * c.image_scale));
                    const int iy = int(std::floor((y + float(c.j) * h) * c.image_scale));
                    const uint8_t* want = image.pixel(ix, iy);
                    ASSERT_TRUE(std::equal(got, got + 4, want)) << px << "," << py << " at " << d;
                } else if (d > 1.5f) {
                    ++outside;
                    ASSERT_EQ(got[3], 0) << px << "," << py;
                } else if (std::abs(d) < 0.1f) {
                    ++on_line;
                    ASSERT_GT(got[3], 150) << px << "," << py;
                    ASSERT_LT(std::max({got[0], got[1], got[2]}), 120) << px << "," << py;
                }
            }
        EXPECT_GT(inside, 3000);
        EXPECT_GT(outside, 500);
        EXPECT_GT(on_line, 20);
    }
}

// A guide is a pale, half-clear fill of its cell's shape with the same fine outline.
TEST(JigsawPaintings, AGuidePictureIsAPaleFillOfTheCell) {
    tab_record t;
    t.right = 1, t.down = 0, t.up = 0, t.left = 1;
    const auto pts = Piece::outline(t, 2, 1, 5, 4, 104, 85);
    const auto pic = Piece::picture_of(t, 2, 1, 5, 4, 104, 85, nullptr, 1, 2);
    int inside = 0, outside = 0;
    for (int py = 0; py < pic.image.height; ++py)
        for (int px = 0; px < pic.image.width; ++px) {
            const float x = (float(px) + 0.5f) / 2 - pic.ox, y = (float(py) + 0.5f) / 2 - pic.oy;
            const float d = game::paint::sd_polygon(x, y, pts);
            const uint8_t* got = pic.image.pixel(px, py);
            if (d < -2) {
                ++inside;
                ASSERT_EQ(std::min({got[0], got[1], got[2]}), 255);
                ASSERT_NEAR(got[3], 128, 1);
            } else if (d > 1.5f) {
                ++outside;
                ASSERT_EQ(got[3], 0);
            }
        }
    EXPECT_GT(inside, 10000);
    EXPECT_GT(outside, 1000);
}

// Within its reach the outline's distance is sd_polygon's to the bit; beyond, it keeps
// the side and stays beyond the reach, also for points off its grid and with a grid of one unit.
TEST(JigsawPaintings, OutlineDistanceIsExactWithinReach) {
    tab_record t;
    t.right = 1, t.down = 0, t.up = 1, t.left = 0;
    const auto pts = Piece::outline(t, 2, 1, 5, 4, 104, 85, 6);
    for (const float reach : {1.8f, 4.5f})
        for (const float cell : {1.f, 8.f}) {
            const game::outline_distance sd(pts, reach, {-20, -20, 150, 130}, cell);
            int near = 0, far = 0;
            for (float y = -40.25f; y < 140; y += 0.75f)
                for (float x = -40.5f; x < 160; x += 0.75f) {
                    const float want = game::paint::sd_polygon(x, y, pts), got = sd(x, y);
                    if (std::abs(want) <= reach) {
                        ++near;
                        ASSERT_EQ(got, want) << x << "," << y << " reach " << reach << " cell " << cell;
                    } else {
                        ++far;
                        ASSERT_EQ(got < 0, want < 0) << x << "," << y;
                        ASSERT_GT(std::abs(got), reach) << x << "," << y;
                    }
                }
            EXPECT_GT(near, 500);
            EXPECT_GT(far, 500);
        }
}
