#include "engine/random/Random.h"

#include <algorithm>

namespace volley {

namespace {

// 24 bits fill a float mantissa exactly, so every step below is an exact float.
constexpr uint32_t FLOAT_STEPS = (1u << 24) - 1;

} // namespace

float Random::Value() {
    return static_cast<float>(generator.NextU32() >> 8) / static_cast<float>(FLOAT_STEPS);
}

float Random::Range(float min, float max) {
    // In double, min + (max - min) * 1 gives max back exactly, which float arithmetic does not
    // promise. Separate statements keep compilers from fusing them into one rounding on some
    // platforms and not on others.
    double t = static_cast<double>(Value());
    double span = static_cast<double>(max) - static_cast<double>(min);
    double offset = span * t;
    float result = static_cast<float>(static_cast<double>(min) + offset);
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

Vec2 Random::InsideUnitCircle() {
    // Rejection from the square: no sin or cos, whose last bits differ between C libraries.
    // Three draws in four are kept, so the loop is short.
    while (true) {
        Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

} // namespace volley
