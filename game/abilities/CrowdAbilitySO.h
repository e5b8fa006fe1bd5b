#pragma once
// CrowdAbilitySO: the data asset of one crowd ability, authored under assets/data/. All values
// come from the asset; the class gives none of its own.
//
//   {"type": "CrowdAbilitySO", "abilityName": "CrowAbility_ExplosiveArrow",
//    "abilityDuration": 8, "abilityEffectArea": 4, "abilityDamage": 25,
//    "abilityParticleDataArray": [{"particle": "ExplosionParticle", "activationType": "OnHit"}],
//    "layerMask": 64, "abilityModelPrefab": "ExplosiveArrowModel"}
//
// `abilityName` must equal the name the ability component is registered under in
// AbilityRegistry (an unknown name arms no arrow); it is also the key of the ability's timer in
// the crowd controller. `layerMask` holds one bit per physics layer number (bit 6 = layer 6).

#include "game/core/EngineTypes.h"

#include "engine/data/DataAsset.h"
#include "engine/physics/LayerMask.h"

#include <span>
#include <string>
#include <vector>

class CrowdAbilitySO : public volley::DataAsset {
public:
    enum class EParticleActivationType : int {
        EPT_OnHit = 0,    // played where the arrow hits, left in the world
        EPT_Lifetime = 1, // played on the arrow from its first frame, gone with it
    };

    struct AbilityParticleData {
        Ref<Template> particle;
        EParticleActivationType activationType = EParticleActivationType::EPT_OnHit;

        void Describe(FieldVisitor& visitor);
    };

    void Describe(FieldVisitor& visitor) override;

    const std::string& AbilityName() const { return abilityName; }
    /// Seconds of scaled time, counted from the first arrow fired with the ability.
    float AbilityDuration() const { return abilityDuration; }
    /// Explosion radius, world units.
    float AbilityEffectArea() const { return abilityEffectArea; }
    /// Damage to each health component in the radius, once per collider.
    float AbilityDamage() const { return abilityDamage; }
    const std::vector<AbilityParticleData>& AbilityParticleDataArray() const { return abilityParticleDataArray; }
    /// The layers the explosion affects.
    volley::LayerMask LayerMask() const { return volley::LayerMask{static_cast<uint32_t>(layerMask)}; }
    /// Model that replaces the arrow's plain one; may be empty.
    const Ref<Template>& AbilityModelPrefab() const { return abilityModelPrefab; }

    std::string abilityName;
    float abilityDuration = 0.0f;
    float abilityEffectArea = 0.0f;
    float abilityDamage = 0.0f;
    std::vector<AbilityParticleData> abilityParticleDataArray;
    int layerMask = 0; // bits of volley::LayerMask; -1 is every layer
    Ref<Template> abilityModelPrefab;
};

inline std::span<const volley::EnumName> DescribeEnum(CrowdAbilitySO::EParticleActivationType) {
    static constexpr volley::EnumName names[] = {{"OnHit", 0}, {"Lifetime", 1}};
    return names;
}
