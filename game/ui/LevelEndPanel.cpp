/*
 * Links the level's win and lose events to two panels, and two buttons back to those events.
 * Button handlers are attached once at creation, while the event handlers come and go with
 * enabling, since the EventManager events are static and would otherwise still call a disabled
 * panel.
 */
#include "game/ui/LevelEndPanel.h"

#include "game/core/EventManager.h"
#include "game/ui/PreferenceManager.h"

void LevelEndPanel::Describe(FieldVisitor& v) {
    v.Field("_winPanel", _winPanel);
    v.Field("_losePanel", _losePanel);
    v.Field("_nextButton", _nextButton);
    v.Field("_retryButton", _retryButton);
}

void LevelEndPanel::OnCreate() {
    _nextButton->OnClick().Add(this, &LevelEndPanel::NextLevel);
    _retryButton->OnClick().Add(this, &LevelEndPanel::RetryLevel);
}

void LevelEndPanel::OnEnable() {
    EventManager::OnWin.Add(this, &LevelEndPanel::ShowWinUI);
    EventManager::OnLose.Add(this, &LevelEndPanel::ShowLoseUI);
}

void LevelEndPanel::OnDisable() {
    EventManager::OnWin.Remove(this, &LevelEndPanel::ShowWinUI);
    EventManager::OnLose.Remove(this, &LevelEndPanel::ShowLoseUI);
}

void LevelEndPanel::NextLevel() {
    _nextButton->SetInteractable(false);
    EventManager::WinEvent();
    // Raised before the scene end, because LevelProgressTracker reads the stored level in its
    // OnSceneEnd handler.
    PreferenceManager::IncreaseCurrentLevel();
    EventManager::SceneEndEvent();
}

void LevelEndPanel::RetryLevel() {
    _retryButton->SetInteractable(false);
    EventManager::LoseEvent();
    EventManager::SceneEndEvent();
}

void LevelEndPanel::ShowWinUI() {
    _winPanel->SetActive(true);
}

void LevelEndPanel::ShowLoseUI() {
    _losePanel->SetActive(true);
}
