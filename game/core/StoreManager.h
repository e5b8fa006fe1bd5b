#pragma once
// Stand-in for the store; keeps its node at the world origin with the identity local rotation.

#include "game/core/EngineTypes.h"

class StoreManager : public Component {
protected:
    void OnUpdate() override;
};
