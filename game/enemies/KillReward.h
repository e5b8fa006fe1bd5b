#pragma once
// KillReward: pays `coinsPerKill` into a saveable Resource (the player's coins) when the
// HealthComponent on its node dies. Put it on an enemy template; the resource saves itself.
//
//   {"type": "KillReward", "coins": "Coins", "coinsPerKill": 1}

#include "game/core/EngineTypes.h"
#include "game/save/Resource.h"

class HealthComponent;

class KillReward : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    Ref<Resource> coins;
    int coinsPerKill = 1;

    void Pay();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<HealthComponent> health;
};
