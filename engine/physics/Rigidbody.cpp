/*
 * Takes requests from game code and keeps them for the physics step: forces add up in
 * pendingForce, while an impulse changes velocity at once. Enabling the component registers the
 * body with the current engine's physics world, and disabling takes it out again.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/data/FieldVisitor.h"

#include <cmath>

namespace volley {

void Rigidbody::Describe(FieldVisitor& visitor) {
    visitor.Field("mass", mass);
    visitor.Field("drag", drag);             // per second
    visitor.Field("angularDrag", angularDrag); // per second
    visitor.Field("bUseGravity", bUseGravity);
    visitor.Field("bIsKinematic", bIsKinematic);
    visitor.Field("constraints", constraints);
}

void Rigidbody::SetMass(float value) {
    // !(value >= MIN) also catches NaN.
    mass = !(value >= MIN_MASS) ? MIN_MASS : value;
}

void Rigidbody::SetKinematic(bool value) {
    // Only the change from dynamic clears motion, so a repeated SetKinematic(true) keeps a
    // velocity set since.
    if (value && !bIsKinematic) {
        velocity = Vec3::Zero();
        angularVelocity = Vec3::Zero();
        pendingForce = Vec3::Zero();
    }
    bIsKinematic = value;
}

void Rigidbody::AddForce(Vec3 force) {
    if (!bIsKinematic) pendingForce += force;
}

void Rigidbody::AddImpulse(Vec3 impulse) {
    // Describe hands mass to the visitor without SetMass's floor, so the floor is applied again
    // before dividing.
    if (!bIsKinematic) velocity += impulse / std::fmax(mass, MIN_MASS);
}

Vec3 Rigidbody::Position() const {
    return Node().Position();
}

void Rigidbody::OnEnable() {
    Engine::Current().Physics().Register(*this);
}

void Rigidbody::OnDisable() {
    Engine::Current().Physics().Unregister(*this);
}

} // namespace volley
