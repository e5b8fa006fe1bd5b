#include "game/crowd/CharacterTypeDefaults.h"

void CharacterTypeDefaults::Describe(FieldVisitor& v) {
    v.Field("charType", charType);
    v.Field("maxHealth", maxHealth, Range{0.0f, MAX_HEALTH});
    v.Field("attackRange", attackRange, Range{0.0f, MAX_DISTANCE});
    v.Field("attackPower", attackPower, Range{0.0f, MAX_HEALTH});
    v.Field("attackRate", attackRate, Range{0.0f, 100.0f});
    v.Field("attackObject", attackObject);
    v.Field("movementSpeed", movementSpeed, Range{0.0f, MAX_SPEED});
    v.Field("rotationSpeed", rotationSpeed, Range{0.0f, 36000.0f});
}
