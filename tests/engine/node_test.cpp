/*
 * Checks how nodes link into a tree and how their transforms add up. The tree tests join nodes
 * with add_child and read the result back through children, parent, path and find. The transform
 * tests put a turned Bitmap in a scaled parent and compare points and boxes with values worked out
 * by hand. Children are held by shared_ptr while parent() is a plain pointer, so that pointer has
 * to be reset when a parent goes.
 */
#include <gtest/gtest.h>

#include "engine/display.h"
#include "engine/runtime.h"
#include "test_pictures.h"

using namespace engine;

TEST(NodeTree, AddChildMovesFromOldParentAndKeepsOrder) {
    auto a = make<Node>(), b = make<Node>();
    auto c1 = make<Node>(), c2 = make<Node>(), c3 = make<Node>();
    a->add_child(c1);
    a->add_child(c2);
    a->add_child(c3);
    b->add_child(c2);
    ASSERT_EQ(a->children().size(), 2u);
    EXPECT_EQ(c2->parent(), b.get());
    // For a node that is not among the children, child_index gives the child count, one past the
    // last index.
    EXPECT_EQ(a->child_index(c2.get()), a->children().size());

    a->add_child(c2);  // back, on top
    EXPECT_EQ(a->child_index(c2.get()), 2u);
    a->to_bottom(c2.get());
    EXPECT_EQ(a->children()[0].get(), c2.get());
    a->to_top(c2.get());
    EXPECT_EQ(a->children()[2].get(), c2.get());
    // c3 is already a child, so this moves it and adds no second entry: c1, c3, c2 becomes c3, c1,
    // c2.
    a->add_child_at(c3, 0);
    EXPECT_EQ(a->children()[0].get(), c3.get());
    EXPECT_EQ(a->children().size(), 3u);
}

TEST(NodeTree, RefusesCycles) {
    auto a = make<Node>(), b = make<Node>();
    a->add_child(b);
    // A refused add returns null and must leave the links as they were; a parent link from a back
    // to b would make a walk up to the root endless.
    EXPECT_EQ(b->add_child(a), nullptr);
    EXPECT_EQ(a->add_child(a), nullptr);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST(NodeTree, NamesPathsAndFind) {
    Runtime rt(nullptr);
    auto screen = make<Node>();
    screen->name = "screen";
    auto panel = make<Node>();
    panel->name = "panel";
    auto anon = make<Node>();
    rt.stage.root().add_child(screen);
    screen->add_child(panel);
    panel->add_child(anon);

    EXPECT_EQ(rt.stage.root().path(), "");
    EXPECT_EQ(panel->path(), "screen.panel");
    ASSERT_FALSE(anon->name.empty());
    EXPECT_EQ(anon->name.rfind("instance", 0), 0u);
    EXPECT_EQ(anon->path(), "screen.panel." + anon->name);
    EXPECT_EQ(rt.stage.root().find("screen.panel"), panel.get());
    EXPECT_EQ(rt.stage.root().find(anon->path()), anon.get());
    EXPECT_EQ(screen->find(""), screen.get());
    EXPECT_EQ(screen->find("panel.nothing"), nullptr);
    EXPECT_EQ(panel->root(), &rt.stage.root());
    auto other = make<Node>();
    EXPECT_NE(other->name, anon->name);
}

TEST(NodeTree, ChildrenOutliveParentSafely) {
    auto child = make<Node>();
    {
        auto parent = make<Node>();
        parent->add_child(child);
    }
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->path(), child->name);
}

TEST(NodeTransform, StageTransformAndBounds) {
    auto parent = make<Node>();
    parent->x = 100;
    parent->y = 50;
    parent->scale_x = parent->scale_y = 2;
    auto bmp = make<Bitmap>(enginetest::picture_with_hole(10, 20, 0));
    bmp->x = 5;
    bmp->rotation = 90;  // (x, y) -> (-y, x)
    parent->add_child(bmp);

    // (10, 0) turns to (0, 10), shifts to (5, 10) in the parent, then doubles and shifts to (110,
    // 70).
    Vec2 p = bmp->local_to_stage({10, 0});
    EXPECT_NEAR(p.x, 110, 1e-3);
    EXPECT_NEAR(p.y, 70, 1e-3);
    Vec2 back = bmp->stage_to_local(p);
    EXPECT_NEAR(back.x, 10, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);

    // The rotated 10x20 picture covers x in [-15, 5], y in [0, 10] of the parent.
    Rect inparent = bmp->bounds_in(parent.get());
    EXPECT_NEAR(inparent.x, -15, 1e-3);
    EXPECT_NEAR(inparent.w, 20, 1e-3);
    EXPECT_NEAR(inparent.h, 10, 1e-3);
    EXPECT_NEAR(bmp->width(), 20, 1e-3);
    EXPECT_NEAR(bmp->height(), 10, 1e-3);
    Rect st = parent->stage_bounds();
    EXPECT_NEAR(st.x, 70, 1e-3);
    EXPECT_NEAR(st.y, 50, 1e-3);
    EXPECT_NEAR(st.w, 40, 1e-3);
    EXPECT_NEAR(parent->width(), 40, 1e-3);  // in its parent's units, scale included

    // The mask is in the parent's own units: it cuts x from [-15, 5] to [-10, 5], which is 15
    // units or 30 on the stage.
    parent->has_mask = true;
    parent->mask = {-10, 0, 100, 100};
    EXPECT_NEAR(parent->stage_bounds().w, 30, 1e-3);
}

TEST(NodeTransform, ShownInTree) {
    auto a = make<Node>(), b = make<Node>();
    a->add_child(b);
    EXPECT_TRUE(b->shown_in_tree());
    a->alpha = 0;
    EXPECT_FALSE(b->shown_in_tree());
    a->alpha = 1;
    a->visible = false;
    EXPECT_FALSE(b->shown_in_tree());
}
