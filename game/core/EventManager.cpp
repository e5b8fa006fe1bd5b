#include "game/core/EventManager.h"

void EventManager::ResetTransform(SceneNode& trans) {
    trans.SetPosition(Vec3::Zero());
    trans.SetLocalRotation(Quat::Identity());
}

size_t EventManager::HandlerCount() {
    return OnSceneStart.Count() + OnGameStart.Count() + OnWin.Count() + OnLose.Count() + OnSceneEnd.Count() +
           OnPlayerStopMoving.Count() + OnWallHealthChanged.Count() + OnWaveCountChanged.Count() +
           OnWaveCountdownStarted.Count() + OnWaveStarted.Count() + OnEnemyKilled.Count();
}
