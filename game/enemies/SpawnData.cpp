#include "game/enemies/SpawnData.h"

void SpawnData::Describe(FieldVisitor& v) {
    v.Field("objectPrefab", objectPrefab, Required);
    v.Field("weight", weight, Range{0.0f, 1000000.0f});
}
