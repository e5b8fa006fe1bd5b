/*
 * Looks up the rigid body once, then sets its velocity from the joystick every frame; without a
 * body it logs an error and stays idle.
 */
#include "game/toolkit/PlayerMovementJoystickExample.h"

#include "game/core/VeskUtility.h"

void PlayerMovementJoystickExample::OnFirstFrame() {
    rb = GetComponent<volley::Rigidbody>();
    if (!rb) volley::Log::Error("PlayerMovementJoystickExample on " + Node().Path() + " needs a Rigidbody on the same node");
}

void PlayerMovementJoystickExample::OnUpdate() {
    volley::Rigidbody* body = rb.UnsafeGet();
    if (!body) return;
    const Vec2 v = VeskUtility::VeskJoystickInput(Node(), true);
    // The input's y drives z, and vertical velocity is overwritten with zero.
    body->SetVelocity(Vec3{v.x, 0.0f, v.y});
}
