/*
 * Shared collider behaviour: derived classes supply WorldShape(), from which the bounds follow,
 * while enabling and disabling adds the collider to the current engine's physics world and takes
 * it out.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace volley {

void Collider::Describe(FieldVisitor& visitor) {
    visitor.Field("bIsTrigger", bIsTrigger);
    visitor.Field("center", center);
}

Rigidbody* Collider::AttachedRigidbody() const {
    return attachedBody.UnsafeGet();
}

Box3 Collider::Bounds() const {
    const ColliderShape shape = WorldShape();
    const Vec3 r{shape.radius, shape.radius, shape.radius};
    // The ends are sorted per axis before padding by the radius: a segment from y 1 to y 2 with
    // radius 0.5 spans y 0.5 to 2.5.
    return Box3::FromMinMax(Vec3::Min(shape.bottom, shape.top) - r, Vec3::Max(shape.bottom, shape.top) + r);
}

float Collider::ScaleOver(bool x, bool y, bool z) const {
    const Vec3 scale = Node().LossyScale();
    float largest = 0.0f;
    // Mirrored nodes have negative scale, so the sign is dropped to keep sizes positive.
    if (x) largest = std::max(largest, std::fabs(scale.x));
    if (y) largest = std::max(largest, std::fabs(scale.y));
    if (z) largest = std::max(largest, std::fabs(scale.z));
    return largest;
}

void Collider::OnEnable() {
    Engine::Current().Physics().Register(*this);
}

void Collider::OnDisable() {
    Engine::Current().Physics().Unregister(*this);
}

} // namespace volley
