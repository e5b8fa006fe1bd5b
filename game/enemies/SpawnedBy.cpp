/*
 * Shows the enemy's link to its spawner to field visitors.
 */
#include "game/enemies/SpawnedBy.h"

#include "game/enemies/WaveSpawner.h"

void SpawnedBy::Describe(FieldVisitor& v) {
    v.Field("waveSpawner", waveSpawner);
}
