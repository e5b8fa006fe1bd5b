#include "game/crowd/Pawn.h"

#include "game/core/VeskUtility.h"

// An override of OnCreate must call this one, or rb and capsuleCollider stay empty.
void Pawn::OnCreate() {
    rb = GetComponent<volley::Rigidbody>();
    capsuleCollider = GetComponent<volley::CapsuleCollider>();
}

Vec2 Pawn::JoystickInput() const {
    return VeskUtility::VeskJoystickInput();
}
