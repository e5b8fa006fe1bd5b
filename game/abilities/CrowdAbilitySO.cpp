#include "game/abilities/CrowdAbilitySO.h"

void CrowdAbilitySO::AbilityParticleData::Describe(FieldVisitor& v) {
    v.Field("particle", particle);
    v.Field("activationType", activationType);
}

void CrowdAbilitySO::Describe(FieldVisitor& v) {
    v.Field("abilityName", abilityName);
    v.Field("abilityDuration", abilityDuration, Range{0.0f, 3600.0f});
    v.Field("abilityEffectArea", abilityEffectArea, Range{0.0f, 1000.0f});
    v.Field("abilityDamage", abilityDamage, Range{0.0f, 1000000.0f});
    v.Field("abilityParticleDataArray", abilityParticleDataArray);
    v.Field("layerMask", layerMask);
    v.Field("abilityModelPrefab", abilityModelPrefab);
}
