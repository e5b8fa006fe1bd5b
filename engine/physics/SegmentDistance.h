#pragma once
// Closest points between two line segments: the one distance test behind every shape pair,
// since each shape is a segment with a radius.

#include "engine/math/Vec3.h"

namespace volley {

struct SegmentPoints {
    Vec3 onFirst;
    Vec3 onSecond;
};

/// Nearest points of segments p1..q1 and p2..q2; either may have zero length. For parallel
/// segments one of the equally near pairs is returned.
SegmentPoints ClosestPointsOnSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2);

/// The same for two upright segments (bottom directly below top, as every resting shape is),
/// several times cheaper: the vector from the first segment's nearest point to the second's.
/// Where their heights overlap it is horizontal.
inline Vec3 OffsetBetweenUprightSegments(Vec3 bottom1, float top1Y, Vec3 bottom2, float top2Y) {
    float dy = 0.0f;
    if (top1Y < bottom2.y) dy = bottom2.y - top1Y;
    else if (top2Y < bottom1.y) dy = top2Y - bottom1.y;
    return Vec3{bottom2.x - bottom1.x, dy, bottom2.z - bottom1.z};
}

} // namespace volley
