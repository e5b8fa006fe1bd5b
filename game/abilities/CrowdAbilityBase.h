#pragma once
// CrowdAbilityBase: the component an ability puts on each arrow it arms. The crowd archer
// attaches it through AbilityRegistry right after launching the arrow (so Projectile::Init has
// already run) and then hands it its asset; it lives as long as the arrow.

#include "game/abilities/CrowdAbilitySO.h"
#include "game/core/EngineTypes.h"

class CrowdAbilityBase : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    const Ref<::CrowdAbilitySO>& CrowdAbilitySO() const { return crowdAbilitySO; }
    /// Set it before the arrow's first frame; the ability reads it from then on.
    void SetCrowdAbilitySO(Ref<::CrowdAbilitySO> ability) { crowdAbilitySO = std::move(ability); }

    /// Hook for abilities that need set-up once their asset is known; nothing calls it yet.
    virtual void InitAbility() {}

protected:
    Ref<::CrowdAbilitySO> crowdAbilitySO;
};
