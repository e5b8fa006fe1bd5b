/*
 * Forwards animation events to the owning character or a foot particle system, keeping no state of
 * its own. The three attack events make the same Attack call; the character's own state decides
 * what it does.
 */
#include "game/enemies/EnemyAnimEventsCont.h"

#include "game/crowd/Character.h"

void EnemyAnimEventsCont::Describe(FieldVisitor& v) {
    v.Field("ownerCharacter", ownerCharacter);
    v.Field("footParticleLeft", footParticleLeft);
    v.Field("footParticleRight", footParticleRight);
}

void EnemyAnimEventsCont::AnimAttack() {
    ownerCharacter->Attack();
}

void EnemyAnimEventsCont::AnimAttackMelee() {
    ownerCharacter->Attack();
}

// For a ranged enemy the first Attack puts a projectile in its hand and the next one throws it, so
// a throw takes two events.
void EnemyAnimEventsCont::AnimSpawnProjectile() {
    ownerCharacter->Attack();
}

void EnemyAnimEventsCont::AnimAttackEnd() {
    ownerCharacter->AttackEnd();
}

void EnemyAnimEventsCont::AnimDead() {
    ownerCharacter->AnimDeadHandler();
}

void EnemyAnimEventsCont::AnimPlayRightFootParticle() {
    footParticleLeft->Play(true);
}

void EnemyAnimEventsCont::AnimPlayLeftFootParticle() {
    footParticleRight->Play(true);
}
