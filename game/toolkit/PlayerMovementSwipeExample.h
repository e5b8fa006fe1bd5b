#pragma once
// A runner: goes forward on its own and changes lane (3 units, five lanes) on each swipe left
// or right.

#include "game/core/EngineTypes.h"

class PlayerMovementSwipeExample : public Component {
protected:
    void OnUpdate() override;
};
