/*
 * Turns a capsule's authored radius and height into the world-space segment and radius that the
 * base class builds bounds from.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/data/FieldVisitor.h"
#include "engine/scene/SceneNode.h"

#include <algorithm>

namespace volley {

void CapsuleCollider::Describe(FieldVisitor& visitor) {
    Collider::Describe(visitor);
    visitor.Field("radius", radius);
    visitor.Field("height", height);
}

ColliderShape CapsuleCollider::WorldShape() const {
    const Vec3 c = Node().TransformPoint(Center());
    const float r = std::max(0.0f, radius) * ScaleOver(true, false, true);
    // Keeping h at least 2r stops bottom rising above top. Radius 0.5 and height 2 give ends 0.5
    // from the centre; height 0.6 gives a sphere.
    const float h = std::max(height * ScaleOver(false, true, false), 2.0f * r);
    const Vec3 half{0.0f, h * 0.5f - r, 0.0f};
    return ColliderShape{c - half, c + half, r};
}

} // namespace volley
