/*
 * Listens on the event bus for scene starts, wins and losses, and turns the first end after each
 * start into one log line. The start handler clears the ended flag and notes the game time. Both
 * end handlers go through Summarise, which reads the figures from the running game at that moment.
 */
#include "LevelSummary.h"

#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/crowd/CrowdController.h"
#include "game/enemies/HealthComponent.h"
#include "game/enemies/WaveManager.h"
#include "game/enemies/WaveSpawner.h"
#include "game/ui/PreferenceManager.h"

#include <cstdio>

LevelSummary& LevelSummary::Install() {
    Engine& engine = Engine::Current();
    SceneNode& node = engine.CreateNode("LevelSummary");
    engine.MarkSurviveLoads(node);
    return node.AddComponent<LevelSummary>();
}

void LevelSummary::OnCreate() {
    EventManager::OnWin.Add(this, &LevelSummary::Won);
    EventManager::OnLose.Add(this, &LevelSummary::Lost);
    EventManager::OnSceneStart.Add(this, &LevelSummary::SceneStarted);
}

// Takes off exactly what OnCreate added. The bus was given this object's address, so a handler
// left behind would point at a destroyed component.
void LevelSummary::OnDestroy() {
    EventManager::OnWin.Remove(this, &LevelSummary::Won);
    EventManager::OnLose.Remove(this, &LevelSummary::Lost);
    EventManager::OnSceneStart.Remove(this, &LevelSummary::SceneStarted);
}

void LevelSummary::SceneStarted() {
    bEnded = false;
    startedAt = Time::GameTime();
}

int LevelSummary::EnemiesKilled() {
    // Each mode keeps its own count: per wave, or on the manager.
    WaveManager* manager = Engine::Current().FindFirst<WaveManager>();
    if (!manager) return 0;
    // The two sources are added together, which is right only while no kill is counted in both.
    int kills = manager->TotalNumEnemiesKilledInAllWaves();
    for (const Ref<WaveSpawner>& spawner : manager->WaveSpawners())
        if (spawner) kills += spawner->CurrentKilledEnemyInWave();
    return kills;
}

void LevelSummary::Won() {
    Summarise(true);
}

void LevelSummary::Lost() {
    Summarise(false);
}

void LevelSummary::Summarise(bool won) {
    if (bEnded) return;
    bEnded = true;
    int archers = 0;
    if (CrowdController* crowd = Engine::Current().FindFirst<CrowdController>()) archers = crowd->GetCrowdSize();
    // These stay 0 when there is no manager, wall or health component, and the line then ends in
    // "wall 0/0".
    float wallLeft = 0.0f, wallMax = 0.0f;
    if (GameManager* manager = GameManager::instance.UnsafeGet(); manager && manager->CastleWall()) {
        if (HealthComponent* health = manager->CastleWall()->GetComponent<HealthComponent>()) {
            wallLeft = health->CurrentHealth();
            wallMax = health->MaxHealth();
        }
    }
    char line[256];
    // The call cuts the text at 255 characters and always ends it with a null.
    std::snprintf(line, sizeof line, "level %d %s after %.1f s: %d enemies killed, %d archers left, wall %.0f/%.0f",
                  PreferenceManager::CurrentLevel(), won ? "won" : "lost", Time::GameTime() - startedAt, EnemiesKilled(),
                  archers, wallLeft, wallMax);
    volley::Log::Info(line);
}
