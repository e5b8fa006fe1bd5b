#pragma once
// LevelIncreaser: adds 5 to a Resource at every press of the primary pointer button. Each
// press saves the resource once.
//
//   {"type": "LevelIncreaser", "lp": "Coins"}

#include "game/core/EngineTypes.h"

#include "game/save/Resource.h"

class LevelIncreaser : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    Ref<Resource> lp;

protected:
    void OnUpdate() override;
};
