/*
 * Names the two fields of a spawn entry for the visitor.
 */
#include "game/enemies/SpawnData.h"

void SpawnData::Describe(FieldVisitor& v) {
    v.Field("objectPrefab", objectPrefab);
    v.Field("weight", weight);
}
