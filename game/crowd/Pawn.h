#pragma once
// Pawn: base of every physics-driven actor. Needs a rigid body and a capsule collider on its node.

#include "game/core/EngineTypes.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

class Pawn : public Component {
public:
    /// The joystick's camera-relative ground direction (x = world x, y = world z).
    Vec2 JoystickInput() const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override {}
    virtual void Move() = 0;

    Ref<volley::Rigidbody> rb;
    Ref<volley::CapsuleCollider> capsuleCollider;
};
