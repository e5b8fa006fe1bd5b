#include "LevelReferee.h"

#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/crowd/CrowdController.h"
#include "game/enemies/HealthComponent.h"
#include "game/enemies/WaveManager.h"
#include "game/enemies/WaveSpawner.h"
#include "game/ui/PreferenceManager.h"

#include <cstdio>

LevelReferee& LevelReferee::Install() {
    Engine& engine = Engine::Current();
    SceneNode& node = engine.CreateNode("LevelReferee");
    engine.MarkSurviveLoads(node);
    return node.AddComponent<LevelReferee>();
}

void LevelReferee::OnCreate() {
    EventManager::OnWin.Add(this, &LevelReferee::Won);
    EventManager::OnLose.Add(this, &LevelReferee::Lost);
    EventManager::OnSceneStart.Add(this, &LevelReferee::SceneStarted);
}

void LevelReferee::OnDestroy() {
    EventManager::OnWin.Remove(this, &LevelReferee::Won);
    EventManager::OnLose.Remove(this, &LevelReferee::Lost);
    EventManager::OnSceneStart.Remove(this, &LevelReferee::SceneStarted);
}

void LevelReferee::SceneStarted() {
    outcome.reset();
    startedAt = Time::GameTime();
}

int LevelReferee::EnemiesKilled() {
    // Each mode keeps its own count: per wave, or on the manager.
    WaveManager* manager = Engine::Current().FindFirst<WaveManager>();
    if (!manager) return 0;
    int kills = manager->TotalNumEnemiesKilledInAllWaves();
    for (const Ref<WaveSpawner>& spawner : manager->WaveSpawners())
        if (spawner) kills += spawner->CurrentKilledEnemyInWave();
    return kills;
}

void LevelReferee::Won() {
    if (outcome || bPressing) return; // the first end counts; the bus may repeat it
    outcome = true;
    endedAt = Time::UnscaledTime();
    Summarise(true);
}

void LevelReferee::Lost() {
    if (outcome || bPressing) return;
    outcome = false;
    endedAt = Time::UnscaledTime();
    Summarise(false);
}

void LevelReferee::Summarise(bool won) {
    int archers = 0;
    if (CrowdController* crowd = Engine::Current().FindFirst<CrowdController>()) archers = crowd->GetCrowdSize();
    float wallLeft = 0.0f, wallMax = 0.0f;
    if (GameManager* manager = GameManager::instance.UnsafeGet(); manager && manager->CastleWall()) {
        if (HealthComponent* health = manager->CastleWall()->GetComponent<HealthComponent>()) {
            wallLeft = health->CurrentHealth();
            wallMax = health->MaxHealth();
        }
    }
    char line[256];
    std::snprintf(line, sizeof line, "level %d %s after %.1f s: %d enemies killed, %d archers left, wall %.0f/%.0f",
                  PreferenceManager::CurrentLevel(), won ? "won" : "lost", Time::GameTime() - startedAt, EnemiesKilled(),
                  archers, wallLeft, wallMax);
    volley::Log::Info(line);
}

void LevelReferee::OnUpdate() {
    if (!outcome || Time::UnscaledTime() - endedAt < pressDelay) return;
    const bool won = *outcome;
    outcome.reset();
    Time::SetTimeScale(1.0f);
    bPressing = true;
    if (won) {
        // What the next-level button does: win, level up, then end the scene.
        EventManager::WinEvent();
        PreferenceManager::SetCurrentLevel(PreferenceManager::CurrentLevel() + 1);
    } else {
        EventManager::LoseEvent();
    }
    EventManager::SceneEndEvent();
    bPressing = false;
}
