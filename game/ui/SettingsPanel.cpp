#include "game/ui/SettingsPanel.h"

#include "game/core/EventManager.h"
#include "game/ui/PreferenceManager.h"

#include <stdexcept>

void SettingsPanel::Describe(FieldVisitor& v) {
    v.Field("soundButton", soundButton);
    v.Field("soundLabel", soundLabel);
    v.Field("vibrationButton", vibrationButton);
    v.Field("vibrationLabel", vibrationLabel);
    v.Field("closeButton", closeButton);
}

void SettingsPanel::OnCreate() {
    if (!soundButton || !vibrationButton || !closeButton)
        throw std::runtime_error("SettingsPanel on " + Node().Path() + " needs soundButton, vibrationButton and closeButton");
    soundButton->OnClick().Add(this, &SettingsPanel::ToggleSound);
    vibrationButton->OnClick().Add(this, &SettingsPanel::ToggleVibration);
    closeButton->OnClick().Add(this, &SettingsPanel::Close);
}

void SettingsPanel::OnEnable() {
    Refresh();
    EventManager::OnWin.Add(this, &SettingsPanel::Close);
    EventManager::OnLose.Add(this, &SettingsPanel::Close);
    bPausedTheGame = !Time::Paused();
    Time::SetPaused(true);
}

void SettingsPanel::OnUpdate() {
    // P or Escape while the panel is open would let the fight run on behind it.
    if (Time::Paused()) return;
    Time::SetPaused(true);
    bPausedTheGame = true;
}

void SettingsPanel::OnDisable() {
    EventManager::OnWin.Remove(this, &SettingsPanel::Close);
    EventManager::OnLose.Remove(this, &SettingsPanel::Close);
    if (bPausedTheGame) Time::SetPaused(false);
    bPausedTheGame = false;
}

void SettingsPanel::ToggleSound() {
    PreferenceManager::SetSoundOn(!PreferenceManager::SoundOn());
    Refresh();
}

void SettingsPanel::ToggleVibration() {
    PreferenceManager::SetVibrationOn(!PreferenceManager::VibrationOn());
    Refresh();
}

void SettingsPanel::Close() {
    Node().SetActive(false);
}

void SettingsPanel::Refresh() {
    // Labels are optional, unlike the buttons that OnCreate insists on; without one the toggle
    // still works.
    if (volley::TextLabel* label = soundLabel.UnsafeGet())
        label->SetText(PreferenceManager::SoundOn() ? "Sound: on" : "Sound: off");
    if (volley::TextLabel* label = vibrationLabel.UnsafeGet())
        label->SetText(PreferenceManager::VibrationOn() ? "Vibration: on" : "Vibration: off");
}
