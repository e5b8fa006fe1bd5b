#include "game/core/EventManager.h"

#include "game/core/GameManager.h"

void EventManager::ResetTransform(SceneNode& trans) {
    trans.SetPosition(Vec3::Zero());
    trans.SetLocalRotation(Quat::Identity());
}

size_t EventManager::HandlerCount() {
    return OnSceneStart.Count() + OnGameStart.Count() + OnWin.Count() + OnLose.Count() + OnSceneEnd.Count() +
           OnPlayerStopMoving.Count() + OnWallHealthChanged.Count() + OnWaveCountChanged.Count() +
           OnWaveCountdownStarted.Count() + OnWaveStarted.Count() + OnEnemyKilled.Count();
}

void EventManager::WinEvent() {
    if (GameManager::CurrentResult() == GameManager::ELevelResult::ELR_Lost) return;
    OnWin.Raise();
    volley::Audio::Play(volley::SoundId::SI_Win);
}

void EventManager::LoseEvent() {
    if (GameManager::CurrentResult() == GameManager::ELevelResult::ELR_Won) return;
    OnLose.Raise();
    volley::Audio::Play(volley::SoundId::SI_Lose);
}
