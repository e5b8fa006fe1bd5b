/*
 * Copies the stored level number into an asset on the first frame and at won scene ends.
 */
#include "game/ui/LevelProgressTracker.h"

#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/ui/PreferenceManager.h"

void LevelProgressTracker::Describe(FieldVisitor& v) {
    v.Field("levelProgress", levelProgress);
}

void LevelProgressTracker::OnEnable() {
    EventManager::OnSceneEnd.Add(this, &LevelProgressTracker::SceneEndHandler);
}

void LevelProgressTracker::OnDisable() {
    EventManager::OnSceneEnd.Remove(this, &LevelProgressTracker::SceneEndHandler);
}

void LevelProgressTracker::OnFirstFrame() {
    Sync();
}

void LevelProgressTracker::SceneEndHandler() {
    const GameManager* manager = GameManager::instance.UnsafeGet();
    // After NextLevel raises the stored level from 4 to 5, the asset still holds 4 and Sync writes
    // 5; without a manager or a win nothing is copied.
    if (manager && manager->didWin) Sync();
}

void LevelProgressTracker::Sync() {
    const int stored = PreferenceManager::CurrentLevel();
    if (levelProgress->CurrentLevel() != stored) levelProgress->SetCurrentLevel(stored);
}
