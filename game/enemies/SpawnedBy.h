#pragma once
// SpawnedBy: the wave spawner that made this node. A WaveSpawner puts one on the root of every
// enemy it creates, right after creating it, so the enemy can report its death without the
// spawner knowing the enemy's type:
//
//   if (SpawnedBy* by = GetComponent<SpawnedBy>(); by && by->waveSpawner) by->waveSpawner->EnemyDead();
//
// It arrives after the enemy's OnCreate and OnEnable (inside the spawner's Instantiate call) and
// before its first frame; read it then or later.

#include "game/core/EngineTypes.h"

class WaveSpawner;

class SpawnedBy : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    /// Receives EnemyDead once the enemy's death animation has finished. Empty once the spawner
    /// is destroyed (its scene unloaded); then there is no one to report to.
    Ref<WaveSpawner> waveSpawner;
};
