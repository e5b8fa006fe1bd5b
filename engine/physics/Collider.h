#pragma once
// Collider: a shape on a node that the physics world tests for contacts. A solid collider
// pushes dynamic bodies out of it; a trigger only reports contacts. A collider moves with the
// Rigidbody on its own node, or is static when the node has none (or its body is disabled).
// It takes part while it is active and enabled.
//
// Every shape is a vertical segment with a radius around it (a sphere is a segment of length
// zero), in world units. Rotation turns the centre offset but never tilts a capsule.

#include "engine/math/Box3.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace volley {

class Rigidbody;

/// A collider's shape in world space: every point within `radius` of the segment bottom..top.
struct ColliderShape {
    Vec3 bottom;
    Vec3 top;
    float radius = 0.0f;
};

class Collider : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    bool IsTrigger() const { return bIsTrigger; }
    void SetTrigger(bool value) { bIsTrigger = value; }
    /// Offset of the shape's centre from the node, in the node's local space (scaled and rotated).
    Vec3 Center() const { return center; }
    void SetCenter(Vec3 value) { center = value; }

    /// The enabled Rigidbody on the same node, or null for a static collider. Valid within the call.
    Rigidbody* AttachedRigidbody() const;

    /// The shape where the node stands now.
    virtual ColliderShape WorldShape() const = 0;
    /// World-space box around the shape.
    Box3 Bounds() const;
    /// The point of Bounds() nearest to `point`; `point` itself when inside.
    Vec3 ClosestPointOnBounds(Vec3 point) const { return Bounds().ClosestPoint(point); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Largest absolute component of the node's world scale over the given axes.
    float ScaleOver(bool x, bool y, bool z) const;

private:
    friend class PhysicsWorld;

    bool bIsTrigger = false;
    Vec3 center;

    // World-side state.
    int worldIndex = -1;
    Ref<Rigidbody> attachedBody;
};

} // namespace volley
