#pragma once
// SpawnData: one entry of a wave spawner's template list.

#include "game/core/EngineTypes.h"

struct SpawnData {
    /// An enemy template (a node with an EnemyCharacter).
    Ref<Template> objectPrefab;
    /// Relative chance of this template among the spawner's entries; 0 is never chosen.
    float weight = 0.0f;

    void Describe(FieldVisitor& visitor);
};
