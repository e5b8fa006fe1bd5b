#pragma once
// The stored level number, the integer preference "CurrentLevel". Nothing else touches it.

class PreferenceManager {
public:
    PreferenceManager() = delete;

    /// The stored level, counted from 1; 1 when nothing is stored. A stored value below 1
    /// (only possible from outside the game) reads as 1, with a warning.
    static int CurrentLevel();
    /// Stores the level; written through to disk at once.
    static void SetCurrentLevel(int targetValue);
    /// The next-level step: stores CurrentLevel() + 1. At the largest int the level stays, with
    /// a warning, rather than wrap to a negative one.
    static void IncreaseCurrentLevel();

    static constexpr const char* CURRENT_LEVEL_KEY = "CurrentLevel";
};
