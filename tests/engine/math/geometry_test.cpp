/*
 * Checks rectangles, affine transforms and vectors with small numbers that can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include "engine/math/geometry.h"

namespace bw {
namespace {

struct RectCase {
    Rect a, b;
    bool intersects;
    Rect intersection, unionRect;
};

TEST(GeometryTest, RectIntersectionAndUnion) {
    // Edges count as part of a rectangle, so touching ones intersect with zero width, while (11,
    // 11) is clear of (10, 10) and gives an empty result.
    const RectCase cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, true, {5, 5, 5, 5}, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, true, {10, 0, 0, 5}, {0, 0, 15, 10}},  // touching edges meet
        {{0, 0, 10, 10}, {11, 11, 2, 2}, false, {0, 0, 0, 0}, {0, 0, 13, 13}},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, true, {2, 2, 3, 3}, {0, 0, 10, 10}},   // containment
        {{-5, -5, 4, 4}, {-3, -3, 4, 4}, true, {-3, -3, 2, 2}, {-5, -5, 6, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.origin.x << "," << c.a.origin.y << " vs " << c.b.origin.x);
        EXPECT_EQ(c.a.intersectsRect(c.b), c.intersects);
        EXPECT_EQ(c.b.intersectsRect(c.a), c.intersects);
        EXPECT_TRUE(c.a.intersection(c.b).equals(c.intersection));
        EXPECT_TRUE(c.a.unionWithRect(c.b).equals(c.unionRect));
    }
}

TEST(GeometryTest, ContainsPointCountsEdges) {
    // The far corner is 10 + 30 = 40 and 20 + 40 = 60, and it still counts as inside.
    Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.containsPoint({10, 20}));
    EXPECT_TRUE(r.containsPoint({40, 60}));
    EXPECT_TRUE(r.containsPoint({25, 30}));
    EXPECT_FALSE(r.containsPoint({9.9f, 30}));
    EXPECT_FALSE(r.containsPoint({25, 60.1f}));
}

TEST(GeometryTest, TransformConcatAndInvertRoundTrip) {
    AffineTransform scale;
    scale.a = 2;
    scale.d = 3;
    AffineTransform move;
    move.tx = 5;
    move.ty = -7;
    // concat applies the argument first.
    AffineTransform t = move.concat(scale);
    // Scaling first gives (2, 3), then the move gives (7, -4). The other way round it would be
    // (12, -18).
    Vec2 p = t.apply({1, 1});
    EXPECT_FLOAT_EQ(p.x, 7);
    EXPECT_FLOAT_EQ(p.y, -4);
    Vec2 back = t.invert().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 1, 1e-5);
}

TEST(GeometryTest, BoundingBoxOfTransformedRect) {
    // The corner (10, 20) lands on (20, -10), so the box spans x from 0 to 20 and y from -10 to 0,
    // with width and height swapped.
    AffineTransform rot90;  // clockwise quarter turn in a y-up space
    rot90.a = 0;
    rot90.b = -1;
    rot90.c = 1;
    rot90.d = 0;
    Rect box = rot90.applyToRect(Rect(0, 0, 10, 20));
    EXPECT_TRUE(box.equals(Rect(0, -10, 20, 10)));
}

TEST(GeometryTest, VectorLength) {
    EXPECT_FLOAT_EQ(Vec2(3, 4).length(), 5);
    // The difference is (3, 4), so the distance is 5.
    EXPECT_FLOAT_EQ(Vec2(1, 1).distance(Vec2(4, 5)), 5);
}

}  // namespace
}  // namespace bw
