#pragma once
// Relays the named events of a character's animation clips to its Character. The operation
// names are a contract with the animation data.

#include "game/core/EngineTypes.h"

class Character;

class PlayerAnimEventsCont : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    void AnimAttack();
    void AnimDead();
    void AnimSpawnProjectile() {}
    void AnimAttackEnd() {}

    Ref<Character> ownerCharacter;
};
