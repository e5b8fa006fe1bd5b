/*
 * Solves for the fractions s and t along the two segments, keeps both in 0..1 and turns them into
 * points; segments too short to divide by have their own branches.
 */
#include "engine/physics/SegmentDistance.h"

#include "engine/math/MathUtil.h"

namespace volley {

// After Ericson, Real-Time Collision Detection, 5.1.9.
SegmentPoints ClosestPointsOnSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
    constexpr float EPSILON = 1e-12f;
    const Vec3 d1 = q1 - p1;
    const Vec3 d2 = q2 - p2;
    const Vec3 r = p1 - p2;
    const float a = Vec3::Dot(d1, d1);
    const float e = Vec3::Dot(d2, d2);
    const float f = Vec3::Dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= EPSILON && e <= EPSILON) {
        // Two points.
    } else if (a <= EPSILON) {
        t = Clamp01(f / e);
    } else {
        const float c = Vec3::Dot(d1, r);
        if (e <= EPSILON) {
            s = Clamp01(-c / a);
        } else {
            const float b = Vec3::Dot(d1, d2);
            const float denom = a * e - b * b;
            // Nearly parallel segments leave denom near zero, so s starts at 0. Scaling the limit
            // by a * e makes the test independent of length.
            s = denom > EPSILON * a * e ? Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves its segment it is pinned to that end, and s must be solved again for
            // the pinned point.
            if (t < 0.0f) {
                t = 0.0f;
                s = Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Clamp01((b - c) / a);
            }
        }
    }
    return SegmentPoints{p1 + d1 * s, p2 + d2 * t};
}

} // namespace volley
