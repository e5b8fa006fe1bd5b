/*
 * Turns a target and an elevation into one launch impulse, leaves the flight to physics, and turns
 * the node along its velocity on each update.
 */
#include "game/enemies/ProjectileMovement.h"

#include "game/enemies/Ballistics.h"

void ProjectileMovement::OnCreate() {
    FindParts();
}

void ProjectileMovement::FindParts() {
    rb = GetComponent<volley::Rigidbody>();
    sphereCollider = GetComponent<volley::SphereCollider>();
    if (sphereCollider) sphereCollider->SetTrigger(true);
}

void ProjectileMovement::Init(Vec3 targetPos, float angle, float) {
    CalculateVelocityByAngle(targetPos, angle);
}

void ProjectileMovement::CalculateVelocityByAngle(Vec3 targetPos, float initialAngle) {
    const float gravity = Engine::Current().Physics().Gravity().Length();
    const Vec3 launch = BallisticLaunchVelocity(Node().Position(), targetPos, initialAngle, gravity);
    // An impulse changes velocity by impulse / mass, so the factor cancels the mass: a launch
    // speed of 10 at mass 2 takes an impulse of 20.
    rb->AddImpulse(launch * rb->Mass());
}

void ProjectileMovement::OnUpdate() {
    if (!rb) return;
    const Vec3 v = rb->Velocity();
    // A zero velocity gives no direction to face, so the last rotation stays.
    if (v == Vec3::Zero()) return;
    Node().SetRotation(Quat::LookRotation(v, Vec3::Up()));
}
