#pragma once
// CastleWall: turns the wall's health into bus events: every hit becomes OnWallHealthChanged,
// the wall's death becomes OnLose. Needs a HealthComponent on the same node.

#include "game/core/EngineTypes.h"
#include "game/core/Pair.h"

class HealthComponent;

class CastleWall : public Component {
protected:
    void OnCreate() override;

private:
    void HealthChanged(Pair<float, float> health);
    void WallBreached();

    Ref<HealthComponent> healthComponent;
};
