/*
 * Fixes the rotation convention and the numerical limits of the quaternion type. Euler angles are
 * in degrees and apply z, then x, then y; a product applies its right operand first; and q and -q
 * count as the same rotation. Many checks rotate a vector or measure the angle between two
 * rotations, since different components can describe one rotation. Where a function must return an
 * input itself, the exact comparison is used instead of the tolerant ==.
 */
#include "engine/math/Quat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace volley {
namespace {

// Vec3's == is tight enough for one rotation; chained rotations get a small tolerance.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    // A distance, not a per-axis test; a failure is reported and the test goes on.
    EXPECT_LT((actual - expected).Length(), 1e-5f) << what << ": " << actual << " vs " << expected;
}

Quat Negated(Quat q) { return {-q.x, -q.y, -q.z, -q.w}; }

TEST(QuatTest, EulerRotatesVectorsInTheEngineConvention) {
    struct Case { Vec3 degrees; Vec3 input; Vec3 expected; const char* what; };
    const Case cases[] = {
        {{0, 90, 0}, Vec3::Forward(), Vec3::Right(), "yaw turns forward to right"},
        {{90, 0, 0}, Vec3::Forward(), Vec3::Down(), "pitch turns forward down"},
        {{0, 0, 90}, Vec3::Right(), Vec3::Up(), "roll turns right to up"},
        {{0, -90, 0}, Vec3::Forward(), Vec3::Left(), "negative yaw"},
        // Order: x before y. Applied the other way round this would give right.
        {{90, 90, 0}, Vec3::Forward(), Vec3::Down(), "pitch then yaw"},
        // Order: z before x. Applied the other way round this would give up.
        {{90, 0, 90}, Vec3::Right(), Vec3::Forward(), "roll then pitch"},
        // Order: z before y. Applied the other way round this would give up.
        {{0, 90, 90}, Vec3::Right(), Vec3::Up(), "roll then yaw"},
    };
    // For pitch then yaw, forward first turns down, and yaw about the vertical leaves down alone.
    for (const Case& c : cases) ExpectNear(Quat::Euler(c.degrees) * c.input, c.expected, c.what);
    // The axis need not have unit length, and a zero axis gives no turn.
    EXPECT_EQ(Quat::AngleAxis(90, Vec3{0, 3, 0}), Quat::Euler(0, 90, 0));
    EXPECT_EQ(Quat::AngleAxis(45, Vec3::Zero()), Quat::Identity());
}

TEST(QuatTest, ProductAppliesTheRightOperandFirst) {
    const Quat a = Quat::Euler(10, 20, 30);
    const Quat b = Quat::Euler(-40, 50, 60);
    const Vec3 v{1, 2, 3};
    ExpectNear((a * b) * v, a * (b * v), "(a * b) v");
    ExpectNear(a.Inverse() * (a * v), v, "inverse undoes");
    EXPECT_EQ(a * a.Inverse(), Quat::Identity());
    // A non-unit quaternion still inverts to the opposite rotation.
    const Quat scaled{a.x * 2, a.y * 2, a.z * 2, a.w * 2};
    // Normalizing first means the product may have any length; its rotation is what counts.
    EXPECT_EQ((scaled * scaled.Inverse()).Normalized(), Quat::Identity());
}

TEST(QuatTest, LookRotationPointsForwardAlongTheDirectionWithUpKeptUp) {
    const Vec3 directions[] = {
        {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-3, 0, 0}, {1, 1, 1}, {0.2f, -5, 0.1f}, {-2, 0.5f, -7},
    };
    for (Vec3 d : directions) {
        Quat q = Quat::LookRotation(d);
        ExpectNear(q * Vec3::Forward(), d.Normalized(), "forward");
        // Forward alone leaves the roll open; the checks on up and right pin it down.
        Vec3 up = q * Vec3::Up();
        EXPECT_NEAR(Vec3::Dot(up, d.Normalized()), 0, 1e-5f) << d;
        EXPECT_GT(up.y, 0) << d;   // not upside down
        ExpectNear(q * Vec3::Right(), Vec3::Cross(Vec3::Up(), d).Normalized(), "right");
        EXPECT_NEAR(Quat::Dot(q, q), 1, 1e-5f) << d;
    }
    EXPECT_EQ(Quat::LookRotation(Vec3::Forward()), Quat::Identity());
    EXPECT_EQ(Quat::LookRotation({1, 0, 0}, {0, 5, 0}), Quat::Euler(0, 90, 0));
}

TEST(QuatTest, LookRotationHandlesDegenerateInput) {
    EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
    ExpectNear(Quat::LookRotation(Vec3::Up()) * Vec3::Forward(), Vec3::Up(), "forward along up");
    // Many rotations take forward to up, so the size of the turn is checked too; 90 degrees is the
    // least that can do it.
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::LookRotation(Vec3::Up())), 90, 1e-3f) << "not the shortest turn";
    ExpectNear(Quat::LookRotation({0, -2, 0}) * Vec3::Forward(), Vec3::Down(), "forward along down");
    ExpectNear(Quat::LookRotation(Vec3::Right(), Vec3::Zero()) * Vec3::Forward(), Vec3::Right(), "zero up");
    // Opposite vectors give no single axis, so the result is judged by where forward ends up.
    ExpectNear(Quat::FromToRotation(Vec3::Forward(), Vec3::Back()) * Vec3::Forward(), Vec3::Back(), "half turn");
}

TEST(QuatTest, EulerAnglesRoundTrip) {
    struct Case { Vec3 input; Vec3 expected; };
    // Results are expected in [0, 360), so -10 comes back as 350 and 360 as 0.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{300, 200, 100}, {300, 200, 100}},
        {{0, 359.5f, 0}, {0, 359.5f, 0}},
        {{0, 360, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Vec3 e = Quat::Euler(c.input).EulerAngles();
        EXPECT_LT((e - c.expected).Length(), 1e-3f) << c.input << " gave " << e;
    }
    // At the poles yaw and roll turn about one axis; the whole turn is reported as yaw.
    for (float pitch : {90.0f, -90.0f}) {
        // At pitch 90, roll 50 works against yaw 30, leaving yaw -20, which is 340. Roll may come
        // out just under 360, so its distance to 0 is taken both ways round.
        Vec3 e = Quat::Euler(pitch, 30, 50).EulerAngles();
        EXPECT_LT(std::fmin(e.z, 360 - e.z), 1e-3f) << pitch << " gave " << e;
    }
    // Through and next to the poles the angles are not unique, but they must rebuild the rotation.
    const float pitches[] = {89.9f, 89.9999f, 90, 90.01f, 270, 269.999f, -90};
    for (float pitch : pitches) {
        for (float yaw = -180; yaw <= 180; yaw += 37.5f) {
            for (float roll = -180; roll <= 180; roll += 41.25f) {
                Quat q = Quat::Euler(pitch, yaw, roll);
                Vec3 e = q.EulerAngles();
                EXPECT_LT(Quat::Angle(q, Quat::Euler(e)), 1e-3f) << pitch << ' ' << yaw << ' ' << roll;
                // The upper end is open: adding 360 to a tiny negative angle rounds to 360 in a
                // float, which must not be returned.
                for (float a : {e.x, e.y, e.z}) {
                    EXPECT_GE(a, 0);
                    EXPECT_LT(a, 360);
                }
            }
        }
    }
}

TEST(QuatTest, AngleIsAccurateForSmallAndLargeTurns) {
    const Quat q = Quat::Euler(20, 30, 40);
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 90, 0)), 90, 1e-4f);
    EXPECT_NEAR(Quat::Angle(q, q * Quat::AngleAxis(170, {1, 2, 3})), 170, 1e-3f);
    // The cosine of half this angle is within 1e-7 of 1, about the resolution of a float, so a
    // float arc cosine of the dot product would be too coarse.
    EXPECT_NEAR(Quat::Angle(q, q * Quat::AngleAxis(0.05f, Vec3::Up())), 0.05f, 1e-4f);
    EXPECT_NEAR(Quat::Angle(q, q), 0, 1e-4f);
    EXPECT_NEAR(Quat::Angle(q, Negated(q)), 0, 1e-4f);   // same rotation, other sign
}

TEST(QuatTest, SlerpTakesTheShorterArcAndClamps) {
    const Quat from = Quat::Identity();
    const Quat to = Quat::Euler(0, 90, 0);
    EXPECT_EQ(Quat::Slerp(from, to, 0.5f), Quat::Euler(0, 45, 0));
    // Without flipping the sign the path would take the 270 degree way round and give yaw -135.
    EXPECT_EQ(Quat::Slerp(from, Negated(to), 0.5f), Quat::Euler(0, 45, 0));
    EXPECT_EQ(Quat::Slerp(from, to, -1), from);
    EXPECT_EQ(Quat::Slerp(from, to, 2), to);
    // Nearly equal inputs take the linear branch and must still come out unit length.
    Quat close = Quat::Slerp(from, Quat::Euler(0, 0.01f, 0), 0.5f);
    EXPECT_NEAR(Quat::Dot(close, close), 1, 1e-6f);
    EXPECT_NEAR(Quat::Angle(from, close), 0.005f, 1e-4f);
}

TEST(QuatTest, RotateTowardsStepsWithoutPassingTheTarget) {
    const Quat from = Quat::Identity();
    const Quat to = Quat::Euler(0, 90, 0);
    EXPECT_EQ(Quat::RotateTowards(from, to, 30), Quat::Euler(0, 30, 0));
    // A step that is too long returns the target itself; a zero or negative one stays put instead
    // of backing away.
    EXPECT_TRUE(Quat::ExactlyEquals(Quat::RotateTowards(from, to, 200), to));
    EXPECT_TRUE(Quat::ExactlyEquals(Quat::RotateTowards(from, to, 0), from));
    EXPECT_TRUE(Quat::ExactlyEquals(Quat::RotateTowards(from, to, -10), from));
    Quat q = from;
    // Nine steps cover the 90 degrees on paper; the tenth absorbs rounding, and arrival must be
    // exact.
    for (int i = 0; i < 10; ++i) q = Quat::RotateTowards(q, to, 10);
    EXPECT_TRUE(Quat::ExactlyEquals(q, to));
}

TEST(QuatTest, EqualityTreatsBothSignsAsOneRotation) {
    const Quat q = Quat::Euler(10, 70, -30);
    EXPECT_EQ(q, Negated(q));
    EXPECT_EQ(q, q * Quat::AngleAxis(0.1f, Vec3::Up()));    // 1 - dot is about 4e-7
    EXPECT_NE(q, q * Quat::AngleAxis(0.2f, Vec3::Up()));    // about 1.5e-6
    EXPECT_FALSE(Quat::ExactlyEquals(q, Negated(q)));
}

TEST(QuatTest, HashIsPinnedToTheBitPatterns) {
    EXPECT_EQ(Quat::Identity().HashCode(), 0x1FC00000);   // 0x3F800000 >> 1
    // The vector part hashes as in Vec3, to 0x2F900000, and w adds 0x3F800000 >> 1 by exclusive
    // or.
    EXPECT_EQ((Quat{1, 2, 3, 1}.HashCode()), 0x2F900000 ^ 0x1FC00000);
}

} // namespace
} // namespace volley
