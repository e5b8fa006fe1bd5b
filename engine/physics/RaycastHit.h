#pragma once
// RaycastHit: where a ray cast met a collider.

#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"

namespace volley {

class Collider;

struct RaycastHit {
    Ref<Collider> collider;
    /// Where the ray enters the collider's shape, world space.
    Vec3 point;
    /// Outward unit normal of the shape at `point`.
    Vec3 normal;
    /// From the ray's origin to `point`, world units.
    float distance = 0.0f;
};

} // namespace volley
