/*
 * Exercises an axis-aligned box stored as a centre and a full size: growing it to take in points,
 * testing whether a point is inside, and finding the nearest point in it. After growth the corners
 * and the stored centre and size are both checked.
 */
#include "engine/math/Box3.h"

#include <gtest/gtest.h>

namespace volley {
namespace {

TEST(Box3Test, EncapsulateGrowsOnlyTowardsThePoint) {
    Box3 box{Vec3::Zero(), Vec3::Zero()};
    box.Encapsulate({2, -1, 4});
    EXPECT_EQ(box.Min(), (Vec3{0, -1, 0}));
    EXPECT_EQ(box.Max(), (Vec3{2, 0, 4}));
    EXPECT_EQ(box.center, (Vec3{1, -0.5f, 2}));
    EXPECT_EQ(box.size, (Vec3{2, 1, 4}));

    // A point already inside must leave the box bit for bit as it was, so the tolerant == is not
    // enough here.
    const Box3 before = box;
    box.Encapsulate({1, -0.5f, 1});
    EXPECT_TRUE(Vec3::ExactlyEquals(box.center, before.center));
    EXPECT_TRUE(Vec3::ExactlyEquals(box.size, before.size));

    const Vec3 points[] = {{-3, 5, 0}, {7, 0, -2}, {0, 0, 9}};
    for (Vec3 p : points) box.Encapsulate(p);
    for (Vec3 p : points) EXPECT_TRUE(box.Contains(p)) << p;
    // The y minimum of -1 still comes from the first point, {2, -1, 4}.
    EXPECT_EQ(box.Min(), (Vec3{-3, -1, -2}));
    EXPECT_EQ(box.Max(), (Vec3{7, 5, 9}));
}

TEST(Box3Test, ContainsCountsTheFacesAsInside) {
    const Box3 box = Box3::FromMinMax({1, 1, 1}, {-1, -1, -1});   // corners given swapped
    struct Case { Vec3 point; bool inside; };
    const Case cases[] = {
        {{0, 0, 0}, true},
        {{1, 0, 0}, true},
        {{-1, -1, -1}, true},
        {{1.0001f, 0, 0}, false},
        {{0, 0, -1.0001f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(box.Contains(c.point), c.inside) << c.point;
}

TEST(Box3Test, ClosestPointClampsEachAxis) {
    // Centre and full size: this box runs from {-1, 0, -1} to {1, 2, 1}.
    const Box3 box{{0, 1, 0}, {2, 2, 2}};
    struct Case { Vec3 point; Vec3 closest; };
    const Case cases[] = {
        {{0.5f, 1.5f, -0.5f}, {0.5f, 1.5f, -0.5f}},   // inside: unchanged
        {{5, 1, 0}, {1, 1, 0}},
        {{0, -3, 0}, {0, 0, 0}},
        {{-4, 9, 4}, {-1, 2, 1}},                      // corner
    };
    for (const Case& c : cases) EXPECT_EQ(box.ClosestPoint(c.point), c.closest) << c.point;
}

} // namespace
} // namespace volley
