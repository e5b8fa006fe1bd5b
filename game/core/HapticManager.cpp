/*
 * Two handlers, subscribed while the component is enabled, lead to one static call that checks the
 * player's preference before each buzz.
 */
#include "game/core/HapticManager.h"

#include "game/core/EventManager.h"
#include "game/ui/PreferenceManager.h"

#include "engine/io/Vibration.h"

void HapticManager::Vibrate(int ms) {
    if (!PreferenceManager::VibrationOn()) return;
    volley::Vibration::Vibrate(ms);
}

void HapticManager::OnEnable() {
    EventManager::OnWallHealthChanged.Add(this, &HapticManager::WallHit);
    EventManager::OnLose.Add(this, &HapticManager::Lost);
}

void HapticManager::OnDisable() {
    // Mirrors OnEnable entry for entry, so enabling the component again does not leave a handler
    // subscribed twice.
    EventManager::OnWallHealthChanged.Remove(this, &HapticManager::WallHit);
    EventManager::OnLose.Remove(this, &HapticManager::Lost);
}

void HapticManager::WallHit(Pair<float, float> health) {
    (void)health;
    Vibrate(WALL_HIT_MS);
}

void HapticManager::Lost() {
    Vibrate(LOSE_MS);
}
