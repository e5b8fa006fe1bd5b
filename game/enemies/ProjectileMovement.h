#pragma once
// ProjectileMovement: launches its body on a ballistic arc through a target point and keeps it
// facing along its flight. Needs a rigid body with gravity and a sphere collider.

#include "game/core/EngineTypes.h"
#include "game/toolkit/IRecyclable.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

class ProjectileMovement : public Component, public IRecyclable {
public:
    /// Launches towards `targetPos` at `angle` degrees of elevation; `damage` is not used here.
    void Init(Vec3 targetPos, float angle, float damage);

    void ResetForReuse() override { FindParts(); }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void FindParts();
    void CalculateVelocityByAngle(Vec3 targetPos, float initialAngle);

    Ref<volley::Rigidbody> rb;
    Ref<volley::SphereCollider> sphereCollider;
};
