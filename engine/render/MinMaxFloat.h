#pragma once
// MinMaxFloat: a particle setting that is either one constant or a random pick between two.
//
//   "startLifetime": {"mode": "Constant", "constant": 2}
//   "startLifetime": {"mode": "TwoConstants", "constantMin": 1, "constantMax": 3}

#include "engine/data/FieldVisitor.h"

#include <algorithm>
#include <span>

namespace volley {

class Random;

enum class MinMaxMode : int { MMM_Constant, MMM_TwoConstants };

inline std::span<const EnumName> DescribeEnum(MinMaxMode) {
    static constexpr EnumName names[] = {{"Constant", 0}, {"TwoConstants", 1}};
    return names;
}

struct MinMaxFloat {
    MinMaxMode mode = MinMaxMode::MMM_Constant;
    float constant = 0.0f;
    float constantMin = 0.0f;
    float constantMax = 0.0f;

    static MinMaxFloat Constant(float value) { return {MinMaxMode::MMM_Constant, value, value, value}; }
    static MinMaxFloat Between(float low, float high) { return {MinMaxMode::MMM_TwoConstants, high, low, high}; }

    /// The largest value a pick can give: the constant, or the larger of the two bounds.
    float Max() const { return mode == MinMaxMode::MMM_Constant ? constant : std::max(constantMin, constantMax); }
    /// One pick; draws from `random` only in the two-constant mode.
    float Pick(Random& random) const;

    void Describe(FieldVisitor& visitor) {
        visitor.Field("mode", mode);
        visitor.Field("constant", constant);
        visitor.Field("constantMin", constantMin);
        visitor.Field("constantMax", constantMax);
    }
};

} // namespace volley
