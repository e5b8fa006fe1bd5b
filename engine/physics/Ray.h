#pragma once
// Ray: a half-line from `origin` along `direction`, for ray casts against colliders.

#include "engine/math/Vec3.h"

namespace volley {

struct Ray {
    Vec3 origin;
    Vec3 direction; // unit length

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace volley
