#include "game/ui/LevelFigures.h"

#include "game/core/GameManager.h"
#include "game/crowd/CrowdController.h"
#include "game/enemies/HealthComponent.h"
#include "game/enemies/WaveManager.h"
#include "game/enemies/WaveSpawner.h"

LevelFigures LevelFigures::Measure() {
    LevelFigures figures;
    Engine& engine = Engine::Current();
    if (WaveManager* manager = engine.FindFirst<WaveManager>()) {
        // Each mode keeps its own count: per wave, or on the manager.
        figures.enemiesKilled = manager->TotalNumEnemiesKilledInAllWaves();
        for (const Ref<WaveSpawner>& spawner : manager->WaveSpawners())
            if (spawner) figures.enemiesKilled += spawner->CurrentKilledEnemyInWave();
    }
    if (CrowdController* crowd = engine.FindFirst<CrowdController>()) figures.archersLeft = crowd->GetCrowdSize();
    if (GameManager* manager = GameManager::instance.UnsafeGet(); manager && manager->CastleWall()) {
        if (HealthComponent* health = manager->CastleWall()->GetComponent<HealthComponent>()) {
            figures.wallLeft = health->CurrentHealth();
            figures.wallMax = health->MaxHealth();
        }
    }
    return figures;
}
