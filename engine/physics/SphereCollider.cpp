/*
 * Describes a ball as a segment of zero length: both ends are the transformed centre, and a
 * negative radius becomes zero before scaling.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/data/FieldVisitor.h"
#include "engine/scene/SceneNode.h"

#include <algorithm>

namespace volley {

void SphereCollider::Describe(FieldVisitor& visitor) {
    Collider::Describe(visitor);
    visitor.Field("radius", radius);
}

ColliderShape SphereCollider::WorldShape() const {
    const Vec3 c = Node().TransformPoint(Center());
    return ColliderShape{c, c, std::max(0.0f, radius) * ScaleOver(true, true, true)};
}

} // namespace volley
