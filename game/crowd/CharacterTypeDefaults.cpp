/*
 * Passes the asset's fields to a visitor, each under a fixed name; a field left out here is not
 * seen by it.
 */
#include "game/crowd/CharacterTypeDefaults.h"

void CharacterTypeDefaults::Describe(FieldVisitor& v) {
    v.Field("charType", charType);
    v.Field("maxHealth", maxHealth);
    v.Field("attackRange", attackRange);
    v.Field("attackPower", attackPower);
    v.Field("attackRate", attackRate);
    v.Field("attackObject", attackObject);
    v.Field("movementSpeed", movementSpeed);
    v.Field("rotationSpeed", rotationSpeed);
}
