#pragma once
// CastleWall: turns the wall's health into bus events: every hit becomes OnWallHealthChanged,
// the wall's death becomes OnLose. Needs a HealthComponent on the same node. On its first
// frame it takes the level's wall upgrade (StoreManager): the wall keeps its authored maximum
// and counts each hit less.

#include "game/core/EngineTypes.h"
#include "game/core/Pair.h"

class HealthComponent;

class CastleWall : public Component {
protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void HealthChanged(Pair<float, float> health);
    void WallBreached();

    Ref<HealthComponent> healthComponent;
};
