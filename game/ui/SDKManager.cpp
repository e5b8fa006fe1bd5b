/*
 * Logs level progress from the scene start and end events, subscribed from creation until
 * disabling. The level number is read from the preferences as each event arrives, so the lines
 * depend on whether it was raised before the event.
 */
#include "game/ui/SDKManager.h"

#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/ui/PreferenceManager.h"

std::string SDKManager::FormatLevel(int level) {
    // Widened first, because negating the smallest int would overflow.
    const long long wide = level;
    std::string digits = std::to_string(wide < 0 ? -wide : wide);
    // The test guards the unsigned subtraction: for four digits, 3 - 4 would wrap to a huge count.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return (wide < 0 ? "-" : "") + digits;
}

void SDKManager::OnCreate() {
    if (!instance) instance = this;
    SetEvents(true);
}

void SDKManager::OnDisable() {
    SetEvents(false);
}

void SDKManager::OnDestroy() {
    if (instance == this) instance.Reset();
}

void SDKManager::SetEvents(bool enable) {
    if (enable) {
        EventManager::OnSceneStart.Add(this, &SDKManager::SceneStartSDKManager);
        EventManager::OnSceneEnd.Add(this, &SDKManager::SceneEndSDKManager);
    } else {
        EventManager::OnSceneStart.Remove(this, &SDKManager::SceneStartSDKManager);
        EventManager::OnSceneEnd.Remove(this, &SDKManager::SceneEndSDKManager);
    }
}

void SDKManager::SceneStartSDKManager() {
    volley::Log::Info("Event Debug Level Start Level_" + FormatLevel(PreferenceManager::CurrentLevel()));
}

void SDKManager::SceneEndSDKManager() {
    if (GameManager::instance->didWin) WinSDKManager();
    else FailSDKManager();
}

void SDKManager::WinSDKManager() {
    // The next button raises the stored level before it ends the scene, so winning level 7 leaves
    // 8 stored and logs Level_007.
    volley::Log::Info("Event Debug Level Win Level_" + FormatLevel(PreferenceManager::CurrentLevel() - 1));
}

void SDKManager::FailSDKManager() {
    volley::Log::Info("Event Debug Level Fail Level_" + FormatLevel(PreferenceManager::CurrentLevel()));
}

void SDKManager::TestFunction(const std::string& text) {
    volley::Log::Info(text);
}
