#include "engine/math/Gradient.h"

#include "engine/data/FieldVisitor.h"
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <iterator>
#include <sstream>

namespace volley {

namespace {
float SafeTime(float t) { return t != t ? 0.0f : Clamp01(t); } // NaN fails every comparison
} // namespace

void GradientColorKey::Describe(FieldVisitor& visitor) {
    visitor.Field("time", time);
    if (!(time >= 0.0f && time <= 1.0f)) {
        std::ostringstream message;
        message << "a key time must lie in [0, 1], got " << time;
        visitor.Refuse("time", message.str());
    }
    visitor.Field("color", color);
}

Color Gradient::Evaluate(float t) const {
    if (colorKeys.empty()) return Color::White();
    const float at = SafeTime(t);
    // The first key past `at`: the blend runs from the key before it, and their times differ.
    const auto next = std::upper_bound(colorKeys.begin(), colorKeys.end(), at,
                                       [](float value, const GradientColorKey& key) { return value < key.time; });
    if (next == colorKeys.begin()) return next->color;
    const auto previous = std::prev(next);
    if (next == colorKeys.end()) return previous->color;
    return Color::Lerp(previous->color, next->color, (at - previous->time) / (next->time - previous->time));
}

void Gradient::SetColorKeys(std::vector<GradientColorKey> keys) {
    colorKeys = std::move(keys);
    Normalize();
}

void Gradient::Describe(FieldVisitor& visitor) {
    visitor.Field("colorKeys", colorKeys);
    Normalize(); // a data file may list its keys in any order
}

void Gradient::Normalize() {
    for (GradientColorKey& key : colorKeys) key.time = SafeTime(key.time);
    std::stable_sort(colorKeys.begin(), colorKeys.end(),
                     [](const GradientColorKey& a, const GradientColorKey& b) { return a.time < b.time; });
}

} // namespace volley
