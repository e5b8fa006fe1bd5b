/*
 * Turns a tween's time share into its progress share with stateless formulas. Evaluate settles
 * both ends first, so the switch sees only t strictly between 0 and 1, then picks one curve. Power
 * and bounce curves use the helpers above it: one direction is written out, the other is its
 * mirror image, and the InOut form joins two half-size copies at t = 0.5.
 */
#include "engine/tween/Ease.h"

#include "engine/math/MathUtil.h"

#include <cmath>

namespace volley {

namespace {

constexpr float BACK = 1.70158f;
constexpr float BACK_IN_OUT = BACK * 1.525f;

// Four parabola pieces that meet at 1. At t = 1 / 2.75 the first gives 7.5625 / 2.75^2 = 1, and
// the second gives 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Power(float t, int power) {
    float result = t;
    for (int i = 1; i < power; ++i) result *= t;
    return result;
}

float InPower(float t, int power) { return Power(t, power); }
float OutPower(float t, int power) { return 1.0f - Power(1.0f - t, power); }
// With power 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
float InOutPower(float t, int power) {
    return t < 0.5f ? 0.5f * Power(2.0f * t, power) : 1.0f - 0.5f * Power(2.0f - 2.0f * t, power);
}

} // namespace

float Evaluate(Ease ease, float t) {
    // NaN fails the comparison, so the negated test catches it here.
    if (!(t > 0.0f)) return 0.0f;
    // The exact ends need these returns: E_OutExpo's formula gives 1 - 2^-10 at t = 1, and
    // E_InCirc's would take the root of a negative number beyond it.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::E_Linear: return t;
    case Ease::E_InSine: return 1.0f - std::cos(t * PI * 0.5f);
    case Ease::E_OutSine: return std::sin(t * PI * 0.5f);
    case Ease::E_InOutSine: return -0.5f * (std::cos(PI * t) - 1.0f);
    case Ease::E_InQuad: return InPower(t, 2);
    case Ease::E_OutQuad: return OutPower(t, 2);
    case Ease::E_InOutQuad: return InOutPower(t, 2);
    case Ease::E_InCubic: return InPower(t, 3);
    case Ease::E_OutCubic: return OutPower(t, 3);
    case Ease::E_InOutCubic: return InOutPower(t, 3);
    case Ease::E_InQuart: return InPower(t, 4);
    case Ease::E_OutQuart: return OutPower(t, 4);
    case Ease::E_InOutQuart: return InOutPower(t, 4);
    case Ease::E_InQuint: return InPower(t, 5);
    case Ease::E_OutQuint: return OutPower(t, 5);
    case Ease::E_InOutQuint: return InOutPower(t, 5);
    case Ease::E_InExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::E_OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::E_InOutExpo:
        return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f) : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    case Ease::E_InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::E_OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::E_InOutCirc:
        return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                        : 0.5f * (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f);
    // Negative until t passes BACK / (BACK + 1), about 0.63; t = 0.5 gives about -0.088.
    case Ease::E_InBack: return t * t * ((BACK + 1.0f) * t - BACK);
    case Ease::E_OutBack: {
        const float u = t - 1.0f;
        return u * u * ((BACK + 1.0f) * u + BACK) + 1.0f;
    }
    case Ease::E_InOutBack: {
        // At u = 1 the constant cancels out and both halves give 0.5.
        const float u = 2.0f * t;
        if (u < 1.0f) return 0.5f * u * u * ((BACK_IN_OUT + 1.0f) * u - BACK_IN_OUT);
        const float v = u - 2.0f;
        return 0.5f * (v * v * ((BACK_IN_OUT + 1.0f) * v + BACK_IN_OUT) + 2.0f);
    }
    case Ease::E_InElastic:
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * PI / 3.0f));
    case Ease::E_OutElastic:
        return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * PI / 3.0f)) + 1.0f;
    case Ease::E_InOutElastic: {
        // At t = 0.5 the sine's argument is -1.125 * c = -PI / 2, so both halves give 0.5.
        constexpr float c = 2.0f * PI / 4.5f;
        return t < 0.5f ? -0.5f * std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)
                        : 0.5f * std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c) + 1.0f;
    }
    case Ease::E_InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::E_OutBounce: return OutBounce(t);
    case Ease::E_InOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    }
    return t; // an enum value from bad data: linear rather than a jump
}

} // namespace volley
