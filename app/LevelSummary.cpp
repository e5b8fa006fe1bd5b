#include "LevelSummary.h"

#include "game/core/EventManager.h"
#include "game/ui/LevelFigures.h"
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

void LevelSummary::Won() {
    Summarise(true);
}

void LevelSummary::Lost() {
    Summarise(false);
}

void LevelSummary::Summarise(bool won) {
    if (bEnded) return;
    bEnded = true;
    const LevelFigures figures = LevelFigures::Measure();
    const int killed = figures.enemiesKilled, archers = figures.archersLeft;
    char line[256];
    std::snprintf(line, sizeof line, "level %d %s after %.1f s: %d %s killed, %d %s left, wall %.0f/%.0f",
                  PreferenceManager::CurrentLevel(), won ? "won" : "lost", Time::GameTime() - startedAt, killed,
                  killed == 1 ? "enemy" : "enemies", archers, archers == 1 ? "archer" : "archers",
                  static_cast<double>(figures.wallLeft), static_cast<double>(figures.wallMax));
    volley::Log::Info(line);
}
