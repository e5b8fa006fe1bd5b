/*
 * Switches a body between kinematic control and free physics by a muscle weight, and gives thrown
 * bodies a spin. SetMuscleWeight clamps the weight and ApplyMuscles passes the outcome to the
 * Rigidbody. An off-centre impulse or OnPhysicsStep sets bTumbling, which blocks the automatic
 * spin until ApplyMuscles finds the body no longer limp.
 */
#include "engine/physics/Ragdoll.h"

#include "engine/data/FieldVisitor.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneNode.h"

namespace volley {

namespace {
// !(w > 0) also catches NaN.
float Weight(float value) { return !(value > 0.0f) ? 0.0f : (value > 1.0f ? 1.0f : value); }
} // namespace

void Ragdoll::Describe(FieldVisitor& visitor) {
    visitor.Field("root", root);
    visitor.Field("mappingWeight", mappingWeight);
    visitor.Field("muscleWeight", muscleWeight);
    visitor.Field("tumbleSpeed", tumbleSpeed); // radians per second
    visitor.Field("bodyRadius", bodyRadius);   // world units
}

SceneNode& Ragdoll::Root() const {
    SceneNode* mapped = root.UnsafeGet();
    return mapped ? *mapped : Node();
}

Rigidbody* Ragdoll::Body() const {
    return Root().GetComponent<Rigidbody>();
}

void Ragdoll::SetMappingWeight(float weight) {
    mappingWeight = Weight(weight);
}

void Ragdoll::SetMuscleWeight(float weight) {
    muscleWeight = Weight(weight);
    ApplyMuscles();
}

void Ragdoll::ApplyMuscles() {
    Rigidbody* body = Body();
    if (!body) return;
    if (IsLimp()) {
        body->SetKinematic(false);
        body->SetUseGravity(true);
    } else {
        body->SetKinematic(true);
        bTumbling = false;
    }
}

void Ragdoll::AddImpulse(Vec3 impulse, Vec3 atPoint) {
    Rigidbody* body = Body();
    if (!body || body->IsKinematic()) return;
    body->AddImpulse(impulse);
    const Vec3 torque = Vec3::Cross(atPoint - body->Position(), impulse);
    const float radius = bodyRadius > 0.01f ? bodyRadius : 0.01f;
    // With mass 2 and radius 0.5 the inertia is 0.2, so a torque of 1 adds 5 radians per second.
    // The minimum radius above prevents division by zero.
    const float inertia = 0.4f * body->Mass() * radius * radius;
    body->SetAngularVelocity(body->AngularVelocity() + torque / inertia);
    if (torque.SqrMagnitude() > 0.0f) bTumbling = true;
}

void Ragdoll::OnPhysicsStep() {
    if (!IsLimp() || bTumbling) return;
    Rigidbody* body = Body();
    // The limit is squared, so a body already turning faster than 0.001 radians per second keeps
    // its own spin.
    if (!body || body->IsKinematic() || body->AngularVelocity().SqrMagnitude() > 1e-6f) return;
    const Vec3 velocity = body->Velocity();
    const Vec3 flat{velocity.x, 0.0f, velocity.z};
    // A body falling straight down has no sideways direction to tumble in, so it is tried again at
    // the next step.
    if (flat.SqrMagnitude() < 1e-4f) return;
    // About the horizontal axis across the flight: the head goes forwards and down.
    body->SetAngularVelocity(Vec3::Cross(Vec3::Up(), flat).Normalized() * tumbleSpeed);
    bTumbling = true;
}

} // namespace volley
