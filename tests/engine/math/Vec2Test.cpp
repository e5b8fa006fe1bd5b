/*
 * Pins the two-component vector: a tolerant == that compares the squared length of the difference
 * with a limit between 8.1e-11 and 1.21e-10, normalizing, clamped blending and the exact hash.
 */
#include "engine/math/Vec2.h"

#include <gtest/gtest.h>

namespace volley {
namespace {

TEST(Vec2Test, EqualityIsApproximateOnTheSquaredLengthOfTheDifference) {
    const Vec2 base{3, -1};
    EXPECT_EQ(base, (base + Vec2{0.9e-5f, 0}));
    EXPECT_NE(base, (base + Vec2{1.1e-5f, 0}));
    // Each axis alone would add 6.4e-11 and pass; the sum does not.
    EXPECT_NE(base, (base + Vec2{8e-6f, 8e-6f}));   // 1.28e-10
    EXPECT_FALSE(Vec2::ExactlyEquals(base, base + Vec2{0.9e-5f, 0}));
}

TEST(Vec2Test, NormalizedTurnsTinyVectorsToZero) {
    EXPECT_TRUE(Vec2::ExactlyEquals(Vec2{0.9e-5f, 0}.Normalized(), Vec2::Zero()));
    EXPECT_EQ((Vec2{-3, 4}.Normalized()), (Vec2{-0.6f, 0.8f}));
}

TEST(Vec2Test, LerpClampsAndHashIsPinned) {
    EXPECT_EQ(Vec2::Lerp({0, 0}, {4, 2}, 1.5f), (Vec2{4, 2}));
    EXPECT_EQ(Vec2::Lerp({0, 0}, {4, 2}, 0.5f), (Vec2{2, 1}));
    EXPECT_EQ((Vec2{1, 2}.HashCode()), 0x3F800000);   // 0x40000000 << 2 wraps to zero
    EXPECT_EQ((Vec2{1, 1}.HashCode()), -1048576000);  // 0x3F800000 ^ 0xFE000000
}

} // namespace
} // namespace volley
