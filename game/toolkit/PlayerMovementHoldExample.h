#pragma once
// Moves its node sideways while a press is dragged horizontally, within x -3..3.

#include "game/core/EngineTypes.h"

class PlayerMovementHoldExample : public Component {
protected:
    void OnUpdate() override;
};
