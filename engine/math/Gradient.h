#pragma once
// Gradient: colours over 0..1, for health bars, fades and anything that maps a share to a colour.
//
//   "healthGradient": {"colorKeys": [{"time": 0, "color": [0.9, 0.2, 0.2, 1]},
//                                    {"time": 1, "color": [0.3, 0.9, 0.3, 1]}]}
//
// The keys are kept sorted by time; keys at the same time keep their order, so two keys at one
// time make a hard step there (the later key from that time on). A data file with a key time
// outside 0..1 is refused; code that passes one has it clamped.

#include "engine/math/Color.h"

#include <vector>

namespace volley {

class FieldVisitor;

struct GradientColorKey {
    float time = 0.0f;
    Color color = Color::White();

    void Describe(FieldVisitor& visitor);
};

struct Gradient {
public:
    Gradient() = default;
    explicit Gradient(std::vector<GradientColorKey> keys) { SetColorKeys(std::move(keys)); }

    /// The colour at `t`, clamped to 0..1 (NaN reads as 0): the first key's colour before it,
    /// the last key's after it, a linear blend between the two keys around `t`. White
    /// without keys.
    Color Evaluate(float t) const;

    const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys; }
    /// Replaces the keys; times are clamped to 0..1 (NaN to 0) and sorted.
    void SetColorKeys(std::vector<GradientColorKey> keys);

    void Describe(FieldVisitor& visitor);

private:
    void Normalize();

    std::vector<GradientColorKey> colorKeys;
};

} // namespace volley
