#pragma once
// CrowdController: leads the player's crowd of archers. The crowd gameplay lands here; for now
// the level's game manager only needs to find it.

#include "game/core/EngineTypes.h"

class CrowdController : public Component {
public:
    void Describe(FieldVisitor& visitor) override;
};
