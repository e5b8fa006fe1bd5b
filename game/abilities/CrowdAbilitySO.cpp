#include "game/abilities/CrowdAbilitySO.h"

void CrowdAbilitySO::AbilityParticleData::Describe(FieldVisitor& v) {
    v.Field("particle", particle);
    v.Field("activationType", activationType);
}

void CrowdAbilitySO::Describe(FieldVisitor& v) {
    v.Field("abilityName", abilityName);
    v.Field("abilityDuration", abilityDuration);
    v.Field("abilityEffectArea", abilityEffectArea);
    v.Field("abilityDamage", abilityDamage);
    v.Field("abilityParticleDataArray", abilityParticleDataArray);
    v.Field("layerMask", layerMask);
    v.Field("abilityModelPrefab", abilityModelPrefab);
}
