#pragma once
// EventManager: the static bus through which the subsystems tell each other about the course
// of a level. It outlives every scene, so each listener removes its handler at the latest when
// it is destroyed. Subscribe with EventManager::OnWin.Add(this, &GameManager::WinGameManager)
// and unsubscribe with Remove and the same pair; see Signal for the order and copy rules.
// The raisers of the end of a level, the wall's damage, the wave banner and a kill also play
// their sound, after the listeners, so no listener can stop it.

#include "game/core/EngineTypes.h"
#include "game/core/Pair.h"

#include "engine/audio/Audio.h"

class EventManager {
public:
    EventManager() = delete;

    static inline Signal<> OnSceneStart;
    static inline Signal<> OnGameStart;
    static inline Signal<> OnWin;
    static inline Signal<> OnLose;
    static inline Signal<> OnSceneEnd;
    /// true: the leader has stood still for the stop delay; false: it moves again.
    static inline Signal<bool> OnPlayerStopMoving;
    /// (wall's maximum health, current health after the damage just applied).
    static inline Signal<Pair<float, float>> OnWallHealthChanged;
    /// (number of waves of the level, number of the wave about to start, from 1).
    static inline Signal<Pair<int, int>> OnWaveCountChanged;
    /// Seconds left before the coming wave starts.
    static inline Signal<float> OnWaveCountdownStarted;
    static inline Signal<> OnWaveStarted;
    /// (enemies the current wave spawns, enemies of the wave killed so far including this one).
    static inline Signal<Pair<int, int>> OnEnemyKilled;

    static void SceneStartEvent() { OnSceneStart.Raise(); }
    static void GameStartEvent() { OnGameStart.Raise(); }
    /// Raises OnWin unless the level is lost already: a result, once raised, stands. A second
    /// win goes through (the level-end panel raises it again before the next level).
    static void WinEvent();
    /// Raises OnLose unless the level is won already.
    static void LoseEvent();
    static void SceneEndEvent() { OnSceneEnd.Raise(); }
    static void PlayerStopMoving(bool bIsStopped) { OnPlayerStopMoving.Raise(bIsStopped); }
    static void WallHealthChangedEvent(Pair<float, float> t) {
        OnWallHealthChanged.Raise(t);
        volley::Audio::Play(volley::SoundId::SI_WallHit);
    }
    static void WaveCountChanged(Pair<int, int> t) {
        OnWaveCountChanged.Raise(t);
        volley::Audio::Play(volley::SoundId::SI_WaveBanner);
    }
    static void WaveCountdownStarted(float countdown) { OnWaveCountdownStarted.Raise(countdown); }
    static void WaveStarted() { OnWaveStarted.Raise(); }
    static void EnemyKilled(Pair<int, int> t) {
        OnEnemyKilled.Raise(t);
        volley::Audio::Play(volley::SoundId::SI_EnemyDeath);
    }

    /// World position to the origin, local rotation to identity.
    static void ResetTransform(SceneNode& trans);

    /// Handlers left on all events together; a scene that unloaded cleanly leaves none of its own.
    static size_t HandlerCount();
};
