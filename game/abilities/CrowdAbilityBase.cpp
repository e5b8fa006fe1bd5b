#include "game/abilities/CrowdAbilityBase.h"

void CrowdAbilityBase::Describe(FieldVisitor& v) {
    v.Field("crowdAbilitySO", crowdAbilitySO);
}
