#pragma once
// LevelProgression: the player's level number, kept in its own save file. Every assignment
// through SetCurrentLevel saves at once; the asset loads its save each time it is enabled.
// Payload: `currentLevel`, int32 little-endian, 4 bytes (a 96-byte save file).
//
//   {"type": "LevelProgression", "currentLevel": 1}

#include "game/save/Saveable.h"

class LevelProgression : public Talvik::SaveSystem::Saveable {
public:
    void Describe(FieldVisitor& visitor) override;

    int CurrentLevel() const { return currentLevel; }
    /// Stores `value` as it is, raises OnCurrentLevelChanged, then saves.
    void SetCurrentLevel(int value);
    /// One level up; stays at the largest int (with a warning) rather than wrap to a negative level.
    void IncreaseLevel();

    /// What an edit of `currentLevel` in a tool does: a level below 1 becomes 1; then assigns it.
    void OnValidate();

    /// The new level, after every assignment and every load.
    Signal<int> OnCurrentLevelChanged;

protected:
    void OnEnable() override;

private:
    void WriteData(volley::BinaryWriter& writer);
    void ReadData(volley::BinaryReader& reader);

    int currentLevel = 1;
};
