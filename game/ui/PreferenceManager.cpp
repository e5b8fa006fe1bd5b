#include "game/ui/PreferenceManager.h"

#include "game/core/EngineTypes.h"

#include "engine/audio/Audio.h"

#include <climits>
#include <cstdint>
#include <string>

namespace {

// The bad stored level last warned about, and in which run: the level is read every few frames
// (scene flow, HUD, log lines), and one warning per bad value says all there is.
struct BadLevelWarning {
    uint64_t engineSerial = 0;
    int level = 1;
};
BadLevelWarning lastBadLevelWarning;

} // namespace

int PreferenceManager::CurrentLevel() {
    Engine& engine = Engine::Current();
    const int stored = engine.Prefs().GetInt(CURRENT_LEVEL_KEY, 1);
    if (stored < 1) {
        // Level 0 or below would select the logo or loading scene as a level.
        BadLevelWarning& last = lastBadLevelWarning;
        if (last.engineSerial != engine.Serial() || last.level != stored) {
            volley::Log::Warning("stored level " + std::to_string(stored) + " is below 1; playing level 1");
            last = {engine.Serial(), stored};
        }
        return 1;
    }
    return stored;
}

void PreferenceManager::SetCurrentLevel(int targetValue) {
    Engine::Current().Prefs().SetInt(CURRENT_LEVEL_KEY, targetValue);
}

void PreferenceManager::IncreaseCurrentLevel() {
    const int level = CurrentLevel();
    if (level == INT_MAX) {
        volley::Log::Warning("level " + std::to_string(level) + " is the highest level number; it stays");
        SetCurrentLevel(level);
        return;
    }
    SetCurrentLevel(level + 1);
}

bool PreferenceManager::SoundOn() {
    // Anything but 0 reads as on, so an odd stored value never silences the game for good.
    return Engine::Current().Prefs().GetInt(SOUND_ON_KEY, 1) != 0;
}

void PreferenceManager::SetSoundOn(bool bOn) {
    Engine::Current().Prefs().SetInt(SOUND_ON_KEY, bOn ? 1 : 0);
    volley::Audio::SetMuted(!bOn);
}

bool PreferenceManager::VibrationOn() {
    return Engine::Current().Prefs().GetInt(VIBRATION_ON_KEY, 1) != 0;
}

void PreferenceManager::SetVibrationOn(bool bOn) {
    Engine::Current().Prefs().SetInt(VIBRATION_ON_KEY, bOn ? 1 : 0);
}

void PreferenceManager::ApplySettings() {
    volley::Audio::SetMuted(!SoundOn());
}

bool PreferenceManager::HintDone(const std::string& name) {
    return Engine::Current().Prefs().GetInt(HINT_DONE_KEY_PREFIX + name, 0) != 0;
}

void PreferenceManager::SetHintDone(const std::string& name) {
    Engine::Current().Prefs().SetInt(HINT_DONE_KEY_PREFIX + name, 1);
}
