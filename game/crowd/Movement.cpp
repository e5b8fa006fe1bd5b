/*
 * Gates the overridable Move behind a flag that scene data can set.
 */
#include "game/crowd/Movement.h"

void Movement::Describe(FieldVisitor& v) {
    v.Field("bCanMove", bCanMove);
}

void Movement::OnPhysicsStep() {
    if (bCanMove) Move();
}
