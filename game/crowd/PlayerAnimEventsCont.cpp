/*
 * Forwards clip events to ownerCharacter, which must be set before the first event, as neither
 * relay checks it.
 */
#include "game/crowd/PlayerAnimEventsCont.h"

#include "game/crowd/Character.h"

void PlayerAnimEventsCont::Describe(FieldVisitor& v) {
    v.Field("ownerCharacter", ownerCharacter);
}

void PlayerAnimEventsCont::AnimAttack() {
    ownerCharacter->Attack();
}

void PlayerAnimEventsCont::AnimDead() {
    ownerCharacter->AnimDeadHandler();
}
