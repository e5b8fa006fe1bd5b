#pragma once
// The game's stored preferences: the level number ("CurrentLevel") and the player's sound
// and vibration settings ("SoundOn", "VibrationOn", 1 or 0, on when nothing is stored), and which
// of the first level's hints the player has done ("HintDone_drag" and so on, 1 once done).

#include <string>

class PreferenceManager {
public:
    PreferenceManager() = delete;

    /// The stored level, counted from 1; 1 when nothing is stored. A stored value below 1
    /// (only possible from outside the game) reads as 1, with a warning once per run and value.
    static int CurrentLevel();
    /// Stores the level; written through to disk at once.
    static void SetCurrentLevel(int targetValue);
    /// The next-level step: stores CurrentLevel() + 1. At the largest int the level stays, with
    /// a warning, rather than wrap to a negative one.
    static void IncreaseCurrentLevel();

    static bool SoundOn();
    /// Stores the setting and mutes or unmutes the game's sound at once.
    static void SetSoundOn(bool bOn);
    static bool VibrationOn();
    static void SetVibrationOn(bool bOn);
    /// Applies the stored settings; called once at start.
    static void ApplySettings();

    /// Whether the hint `name` ("drag", "recruit", "stand") has been done, in any run before.
    static bool HintDone(const std::string& name);
    static void SetHintDone(const std::string& name);

    static constexpr const char* CURRENT_LEVEL_KEY = "CurrentLevel";
    static constexpr const char* SOUND_ON_KEY = "SoundOn";
    static constexpr const char* VIBRATION_ON_KEY = "VibrationOn";
    static constexpr const char* HINT_DONE_KEY_PREFIX = "HintDone_";
};
