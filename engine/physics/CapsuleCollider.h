#pragma once
// CapsuleCollider: an upright capsule, `height` tall from end to end (never shorter than its
// diameter) around the node's centre offset. The radius scales with the larger of the node's
// x and z world scale, the height with its y scale.

#include "engine/physics/Collider.h"

namespace volley {

class CapsuleCollider : public Collider {
public:
    void Describe(FieldVisitor& visitor) override;

    /// World units before scaling; negative values count as zero.
    float Radius() const { return radius; }
    void SetRadius(float value) { radius = value; }
    /// End to end, world units before scaling.
    float Height() const { return height; }
    void SetHeight(float value) { height = value; }

    ColliderShape WorldShape() const override;

private:
    float radius = 0.5f;
    float height = 2.0f;
};

} // namespace volley
