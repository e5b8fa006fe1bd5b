#pragma once
// Relays the named events of an enemy's animation clips to its Character. Sits on the animated
// model, beside its Animator. The operation names are a contract with the animation data.

#include "game/core/EngineTypes.h"

#include "engine/render/ParticleSystem.h"

class Character;

class EnemyAnimEventsCont : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    void AnimAttack();
    void AnimAttackMelee();
    void AnimSpawnProjectile();
    void AnimAttackEnd();
    void AnimDead();
    /// The foot events are crossed: the right-foot event plays `footParticleLeft` and the
    /// left-foot event `footParticleRight`. The running clips are authored against that.
    void AnimPlayRightFootParticle();
    void AnimPlayLeftFootParticle();

    Ref<Character> ownerCharacter;
    Ref<volley::ParticleSystem> footParticleLeft;
    Ref<volley::ParticleSystem> footParticleRight;
};
