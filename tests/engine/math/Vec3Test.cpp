/*
 * Pins the vector arithmetic that other maths tests lean on: tolerant equality, normalizing, the
 * direction of the cross product, clamped movement and hashing. Equality with == allows a small
 * distance, so results that must be untouched or exactly an endpoint go through ExactlyEquals. The
 * hash tests hold exact values, so a change of shift or order shows up at once.
 */
#include "engine/math/Vec3.h"

#include <gtest/gtest.h>

namespace volley {
namespace {

TEST(Vec3Test, EqualityIsApproximateOnTheSquaredLengthOfTheDifference) {
    struct Case { Vec3 offset; bool equal; };
    const Case cases[] = {
        {{0.9e-5f, 0, 0}, true},          // 8.1e-11
        {{1.1e-5f, 0, 0}, false},         // 1.21e-10
        {{5e-6f, 5e-6f, 5e-6f}, true},    // 7.5e-11
        {{6e-6f, 6e-6f, 6e-6f}, false},   // 1.08e-10: every component is close, the whole is not
    };
    const Vec3 base{1, -2, 3};
    for (const Case& c : cases) {
        // Adding to base rounds to steps of about 2.4e-7 at 3, too little to carry an offset
        // across the limit.
        Vec3 moved = base + c.offset;
        EXPECT_EQ(base == moved, c.equal) << "offset " << c.offset;
        EXPECT_EQ(base != moved, !c.equal) << "offset " << c.offset;
        EXPECT_FALSE(Vec3::ExactlyEquals(base, moved)) << "offset " << c.offset;
    }
    EXPECT_TRUE(Vec3::ExactlyEquals(base, Vec3{1, -2, 3}));
}

TEST(Vec3Test, NormalizedKeepsDirectionAndTurnsTinyVectorsToZero) {
    EXPECT_TRUE(Vec3::ExactlyEquals(Vec3::Zero().Normalized(), Vec3::Zero()));
    EXPECT_TRUE(Vec3::ExactlyEquals(Vec3{0.9e-5f, 0, 0}.Normalized(), Vec3::Zero()));
    EXPECT_EQ((Vec3{2e-5f, 0, 0}.Normalized()), Vec3::Right());
    EXPECT_EQ((Vec3{0, 3, -4}.Normalized()), (Vec3{0, 0.6f, -0.8f}));
}

TEST(Vec3Test, CrossFollowsTheEngineAxes) {
    EXPECT_EQ(Vec3::Cross(Vec3::Right(), Vec3::Up()), Vec3::Forward());
    EXPECT_EQ(Vec3::Cross(Vec3::Up(), Vec3::Forward()), Vec3::Right());
    EXPECT_EQ(Vec3::Cross(Vec3::Up(), Vec3::Right()), Vec3::Back());
}

TEST(Vec3Test, LerpClampsTheParameter) {
    const Vec3 a{0, 10, -4};
    const Vec3 b{8, 20, 4};
    EXPECT_EQ(Vec3::Lerp(a, b, -1), a);
    EXPECT_EQ(Vec3::Lerp(a, b, 2), b);
    EXPECT_EQ(Vec3::Lerp(a, b, 0.25f), (Vec3{2, 12.5f, -2}));
}

TEST(Vec3Test, MovesAndClampsWithoutPassingTheLimit) {
    EXPECT_EQ(Vec3::MoveTowards(Vec3::Zero(), {10, 0, 0}, 3), (Vec3{3, 0, 0}));
    // With 1 left and a step of 3 the target itself is returned, not 12.
    EXPECT_TRUE(Vec3::ExactlyEquals(Vec3::MoveTowards({9, 0, 0}, {10, 0, 0}, 3), Vec3{10, 0, 0}));
    EXPECT_EQ(Vec3::ClampMagnitude({0, 6, 8}, 5), (Vec3{0, 3, 4}));
    // Length 5 meets the limit exactly, so the vector comes back unscaled.
    EXPECT_TRUE(Vec3::ExactlyEquals(Vec3::ClampMagnitude({0, 3, 4}, 5), Vec3{0, 3, 4}));
    EXPECT_NEAR(Vec3::Angle(Vec3::Forward(), {1, 0, 1}), 45.0f, 1e-4f);
    EXPECT_NEAR(Vec3::Angle(Vec3::Forward(), Vec3::Back()), 180.0f, 1e-4f);
    // A zero vector has no direction; the answer is 0 and not NaN.
    EXPECT_EQ(Vec3::Angle(Vec3::Zero(), Vec3::Up()), 0.0f);
}

TEST(Vec3Test, HashIsPinnedToTheBitPatterns) {
    // Shifts are on unsigned bits: a sign bit in z must not smear into the high bits.
    struct Case { Vec3 v; int32_t hash; };
    // For {1, 2, 3}: 0x3F800000, y << 2 wrapping to 0, and z >> 2 = 0x10100000 combine by
    // exclusive or to 0x2F900000.
    const Case cases[] = {
        {{1, 2, 3}, 0x2F900000},
        {{0, 0, -1}, 0x2FE00000},
        {{0, -1, 0}, -0x02000000},   // 0xBF800000 << 2 wraps to 0xFE000000
        {{0, 0, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.v.HashCode(), c.hash) << c.v;
    EXPECT_NE((Vec3{1, 2, 3}.HashCode()), (Vec3{2, 1, 3}.HashCode()));
}

} // namespace
} // namespace volley
