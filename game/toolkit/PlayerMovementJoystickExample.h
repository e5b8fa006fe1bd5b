#pragma once
// Drives its rigid body on the ground plane from the scene's joystick, facing the way it goes.

#include "game/core/EngineTypes.h"

#include "engine/physics/Rigidbody.h"

class PlayerMovementJoystickExample : public Component {
protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    Ref<volley::Rigidbody> rb;
};
