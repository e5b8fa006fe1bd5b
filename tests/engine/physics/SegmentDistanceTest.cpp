/*
 * Checks the distance between two segments in two ways. Random upright pairs must give the same
 * distance from the upright shortcut as from the general closest-point search, and a small table
 * then holds the general search to distances worked out by hand. The table matters because
 * agreement alone would not show an error that both routines share.
 */
#include "engine/physics/SegmentDistance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace volley;

namespace {

TEST(SegmentDistanceTest, UprightShortcutAgreesWithTheGeneralSegmentTest) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(-2.0f, 2.0f);
    std::uniform_real_distribution<float> length(0.0f, 2.0f);
    for (int i = 0; i < 2000; ++i) {
        // Zero lengths (spheres) and stacked, overlapping and side-by-side heights all come up.
        const Vec3 bottom1{coordinate(random), coordinate(random), coordinate(random)};
        // Scaling x and z by 0.2 keeps the second segment within 0.4 of the vertical axis.
        const Vec3 bottom2{coordinate(random) * 0.2f, coordinate(random), coordinate(random) * 0.2f};
        const Vec3 top1 = bottom1 + Vec3{0, i % 3 == 0 ? 0.0f : length(random), 0};
        // When i is a multiple of 15 both segments shrink to points, starting with i = 0.
        const Vec3 top2 = bottom2 + Vec3{0, i % 5 == 0 ? 0.0f : length(random), 0};
        const SegmentPoints near = ClosestPointsOnSegments(bottom1, top1, bottom2, top2);
        const Vec3 offset = OffsetBetweenUprightSegments(bottom1, top1.y, bottom2, top2.y);
        ASSERT_NEAR(offset.Length(), (near.onSecond - near.onFirst).Length(), 1e-4f)
            << bottom1 << top1 << " vs " << bottom2 << top2;
    }
}

TEST(SegmentDistanceTest, SkewAndDegenerateSegments) {
    struct Case {
        Vec3 p1, q1, p2, q2;
        float distance;
    };
    // In the last row the nearest ends are (2, 0, 0) and (3, 1, 0), so the gap is (1, 1, 0) with
    // length sqrt(2).
    const Case cases[] = {
        {{-1, 0, 0}, {1, 0, 0}, {0, 1, -1}, {0, 1, 1}, 1.0f},  // crossing, one above the other
        {{0, 0, 0}, {0, 0, 0}, {3, 4, 0}, {3, 4, 0}, 5.0f},    // two points
        {{0, 0, 0}, {0, 0, 0}, {-1, 2, 0}, {1, 2, 0}, 2.0f},   // point and segment
        {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {5, 1, 0}, std::sqrt(2.0f)}, // collinear direction, apart
    };
    for (const Case& c : cases) {
        const SegmentPoints near = ClosestPointsOnSegments(c.p1, c.q1, c.p2, c.q2);
        EXPECT_NEAR((near.onSecond - near.onFirst).Length(), c.distance, 1e-5f) << c.p1 << c.q1 << c.p2 << c.q2;
    }
}

} // namespace
