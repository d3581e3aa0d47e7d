#include <gtest/gtest.h>

#include "engine/display.h"

using namespace engine;

TEST(Shape, FilledOutlinesHitWhereTheyAreFilled) {
    Shape s;
    // An L: the notch at the top right is outside, though inside the bounds.
    s.fill_polygon({{0, 0}, {10, 0}, {10, 20}, {30, 20}, {30, 30}, {0, 30}}, Color{});
    struct Case {
        Vec2 p;
        bool hit;
    };
    for (Case c : {Case{{5, 5}, true}, Case{{25, 25}, true}, Case{{20, 10}, false}, Case{{35, 5}, false}})
        EXPECT_EQ(s.hit_content(c.p), c.hit) << c.p.x << "," << c.p.y;
    EXPECT_FLOAT_EQ(s.content_bounds().w, 30);

    // The same outline the other way round triangulates the same.
    Shape r;
    r.fill_polygon({{0, 30}, {30, 30}, {30, 20}, {10, 20}, {10, 0}, {0, 0}}, Color{});
    EXPECT_FALSE(r.hit_content({20, 10}));
    EXPECT_TRUE(r.hit_content({25, 25}));
}

TEST(Shape, CirclesRoundRectsAndStrokes) {
    Shape s;
    s.fill_circle({50, 50}, 10, Color{});
    EXPECT_TRUE(s.hit_content({50, 59.5f}));
    EXPECT_FALSE(s.hit_content({58, 58}));  // inside the bounding box, outside the circle
    s.fill_round_rect({100, 0, 40, 20}, 8, Color{});
    EXPECT_TRUE(s.hit_content({120, 10}));
    EXPECT_FALSE(s.hit_content({100.5f, 0.5f}));  // the rounded corner
    s.stroke({{0, 100}, {100, 100}}, 4, Color{});
    EXPECT_TRUE(s.hit_content({50, 101.5f}));
    EXPECT_FALSE(s.hit_content({50, 103}));
    Rect b = s.content_bounds();
    EXPECT_FLOAT_EQ(b.x, -2);  // the stroke's square end
    EXPECT_FLOAT_EQ(b.bottom(), 102);
    s.clear();
    EXPECT_TRUE(s.content_bounds().empty());
    EXPECT_FALSE(s.hit_content({50, 50}));
}

TEST(Shape, QuadraticCurvePoints) {
    std::vector<Vec2> path{{0, 0}};
    Shape::quad_to(path, {10, 10}, {20, 0}, 4);
    ASSERT_EQ(path.size(), 5u);
    EXPECT_FLOAT_EQ(path[2].x, 10);
    EXPECT_FLOAT_EQ(path[2].y, 5);  // the curve's top is half way to its control point
    EXPECT_FLOAT_EQ(path[4].x, 20);
    EXPECT_FLOAT_EQ(path[4].y, 0);
}
