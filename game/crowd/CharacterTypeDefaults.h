#pragma once
// CharacterTypeDefaults: a character type's combat numbers, authored as a data asset.

#include "game/core/EngineTypes.h"
#include "game/crowd/CharacterType.h"

#include "engine/data/DataAsset.h"

class CharacterTypeDefaults : public volley::DataAsset {
public:
    // Bounds of the authored numbers: health and power, world units, units per second.
    static constexpr float MAX_HEALTH = 1000000.0f;
    static constexpr float MAX_DISTANCE = 1000.0f;
    static constexpr float MAX_SPEED = 1000.0f;

    void Describe(FieldVisitor& visitor) override;

    CharacterType CharType() const { return charType; }
    float MaxHealth() const { return maxHealth; }
    /// World units.
    float AttackRange() const { return attackRange; }
    float AttackPower() const { return attackPower; }
    /// Seconds between attacks.
    float AttackRate() const { return attackRate; }
    float MovementSpeed() const { return movementSpeed; }
    float RotationSpeed() const { return rotationSpeed; }
    // Returns the reference itself, which is empty until an object is assigned.
    const Ref<Template>& AttackObject() const { return attackObject; }

    // An asset not yet filled in is a ranged type with zero for every number.
    CharacterType charType = CharacterType::CT_Range;
    float maxHealth = 0.0f;
    // CrowdCharacter adds this to an archer's z to place the target of a shot.
    float attackRange = 0.0f;
    float attackPower = 0.0f;
    float attackRate = 0.0f;
    Ref<Template> attackObject;
    float movementSpeed = 0.0f;
    float rotationSpeed = 0.0f;
};
