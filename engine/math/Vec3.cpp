/*
 * Out-of-line parts of the 3D vector, each a pure function of its arguments; the divisions by a
 * length are guarded so that a zero vector gives a defined result.
 */
#include "engine/math/Vec3.h"

#include <algorithm>
#include <ostream>

#include "engine/math/FloatBits.h"
#include "engine/math/MathUtil.h"

namespace volley {

Vec3 Vec3::Normalized() const {
    float length = Length();
    if (length > 1e-5f) return *this / length;
    return Zero();
}

int32_t Vec3::HashCode() const {
    // Shifting y and z in opposite directions makes the hash depend on which component holds which
    // value.
    return HashFromBits(FloatBits(x) ^ (FloatBits(y) << 2) ^ (FloatBits(z) >> 2));
}

float Vec3::Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}

Vec3 Vec3::Lerp(Vec3 a, Vec3 b, float t) {
    t = Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vec3 Vec3::Min(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vec3 Vec3::Max(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

float Vec3::Angle(Vec3 a, Vec3 b) {
    // atan2 of |cross| and dot stays accurate near 0 and 180 degrees, where acos of the
    // normalized dot loses most of its digits.
    if (a.SqrMagnitude() < 1e-15f || b.SqrMagnitude() < 1e-15f) return 0;
    // Both arguments carry the same factor |a||b|, so the inputs need no normalizing: (2, 0, 0)
    // and (0, 3, 0) give atan2(6, 0), which is 90 degrees.
    return std::atan2(Cross(a, b).Length(), Dot(a, b)) * RAD2DEG;
}

Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 toTarget = target - current;
    float distance = toTarget.Length();
    // Returning target itself makes arrival exact, free of rounding. Otherwise the step is a
    // fraction of the gap: 4 out of 10 units scales it by 0.4.
    if (distance <= maxDistance || distance == 0) return target;
    return current + toTarget * (maxDistance / distance);
}

Vec3 Vec3::ClampMagnitude(Vec3 v, float maxLength) {
    float sqrLength = v.SqrMagnitude();
    if (sqrLength <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqrLength));
}

std::ostream& operator<<(std::ostream& out, Vec3 v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

} // namespace volley
