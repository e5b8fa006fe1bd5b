/*
 * Out-of-line parts of the 2D vector: normalizing, hashing, distance, clamped interpolation and
 * text output.
 */
#include "engine/math/Vec2.h"

#include <ostream>

#include "engine/math/FloatBits.h"
#include "engine/math/MathUtil.h"

namespace volley {

Vec2 Vec2::Normalized() const {
    float length = Length();
    if (length > 1e-5f) return *this / length;
    return Zero();
}

int32_t Vec2::HashCode() const {
    // Without the shift, every vector with x equal to y would XOR to zero and share one hash.
    return HashFromBits(FloatBits(x) ^ (FloatBits(y) << 2));
}

float Vec2::Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}

Vec2 Vec2::Lerp(Vec2 a, Vec2 b, float t) {
    t = Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

std::ostream& operator<<(std::ostream& out, Vec2 v) {
    return out << '(' << v.x << ", " << v.y << ')';
}

} // namespace volley
