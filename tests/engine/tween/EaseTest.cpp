/*
 * Checks the easing curves as plain functions from progress to eased value. One test holds the
 * listed curves to common end points and finite values, the next compares chosen points with
 * worked values, and the last looks at which curves may leave the range 0 to 1.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace volley;

namespace {

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    // Goes by the list DescribeEnum returns, so a curve listed there is covered without being
    // named here.
    for (const EnumName& name : DescribeEnum(Ease{})) {
        const auto ease = static_cast<Ease>(name.value);
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << name.name;
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << name.name;
        // Out of range and NaN clamp rather than run off the curve.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << name.name;
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << name.name;
        EXPECT_EQ(Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f) << name.name;
        for (float t = 0.05f; t < 1.0f; t += 0.05f)
            EXPECT_TRUE(std::isfinite(Evaluate(ease, t))) << name.name << " at " << t;
    }
}

TEST(EaseTest, CurvesHaveTheirShapes) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and at 0.75 it mirrors that to 1 - 0.125 =
    // 0.875. OutSine at 0.5 is the sine of 45 degrees.
    const Case cases[] = {
        {Ease::E_Linear, 0.25f, 0.25f},     {Ease::E_InQuad, 0.5f, 0.25f},      {Ease::E_OutQuad, 0.5f, 0.75f},
        {Ease::E_InOutQuad, 0.25f, 0.125f}, {Ease::E_InOutQuad, 0.75f, 0.875f}, {Ease::E_InCubic, 0.5f, 0.125f},
        {Ease::E_OutCubic, 0.5f, 0.875f},   {Ease::E_InOutSine, 0.5f, 0.5f},    {Ease::E_OutSine, 0.5f, 0.70710678f},
        {Ease::E_InOutCubic, 0.5f, 0.5f},   {Ease::E_OutBounce, 0.5f, 0.765625f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(EaseTest, BackAndElasticOvershootWhileBounceStaysInside) {
    float highestBack = 0.0f;
    float lowestInBack = 0.0f;
    float highestElastic = 0.0f;
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
        highestBack = std::fmax(highestBack, Evaluate(Ease::E_OutBack, t));
        lowestInBack = std::fmin(lowestInBack, Evaluate(Ease::E_InBack, t));
        highestElastic = std::fmax(highestElastic, Evaluate(Ease::E_OutElastic, t));
        // Staying inside has to hold at each sample, whereas an overshoot needs to show up just
        // once, hence the running extremes for the others.
        const float bounce = Evaluate(Ease::E_OutBounce, t);
        EXPECT_GE(bounce, 0.0f);
        EXPECT_LE(bounce, 1.0f);
    }
    EXPECT_GT(highestBack, 1.05f);
    EXPECT_LT(lowestInBack, -0.05f);
    EXPECT_GT(highestElastic, 1.05f);
}

} // namespace
