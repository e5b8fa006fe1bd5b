#pragma once
// SphereCollider: a ball around the node's centre offset. The radius scales with the largest
// axis of the node's world scale.

#include "engine/physics/Collider.h"

namespace volley {

class SphereCollider : public Collider {
public:
    void Describe(FieldVisitor& visitor) override;

    /// World units before scaling; negative values count as zero.
    float Radius() const { return radius; }
    void SetRadius(float value) { radius = value; }

    ColliderShape WorldShape() const override;

private:
    float radius = 0.5f;
};

} // namespace volley
