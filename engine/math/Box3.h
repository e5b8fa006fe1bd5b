#pragma once

#include <algorithm>

#include "engine/math/Vec3.h"

namespace volley {

/// An axis-aligned box in world units, stored as center and full size. Faces count as inside.
struct Box3 {
    Vec3 center;
    Vec3 size;

    /// The box spanning min..max (corners in any order).
    static Box3 FromMinMax(Vec3 min, Vec3 max) {
        Vec3 lo = Vec3::Min(min, max);
        Vec3 hi = Vec3::Max(min, max);
        return {(lo + hi) * 0.5f, hi - lo};
    }

    Vec3 Min() const { return center - Extents(); }
    Vec3 Max() const { return center + Extents(); }
    /// Half the size.
    Vec3 Extents() const { return size * 0.5f; }

    /// Grows the box, if needed, so that it contains point.
    void Encapsulate(Vec3 point) { *this = FromMinMax(Vec3::Min(Min(), point), Vec3::Max(Max(), point)); }
    bool Contains(Vec3 point) const {
        Vec3 lo = Min();
        Vec3 hi = Max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
               point.z >= lo.z && point.z <= hi.z;
    }
    /// The point of the box nearest to point; point itself when inside.
    Vec3 ClosestPoint(Vec3 point) const {
        Vec3 lo = Min();
        Vec3 hi = Max();
        return {std::clamp(point.x, lo.x, hi.x), std::clamp(point.y, lo.y, hi.y),
                std::clamp(point.z, lo.z, hi.z)};
    }
};

} // namespace volley
