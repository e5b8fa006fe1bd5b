/*
 * Holds the level number and ties each change to an event and a save. OnEnable initializes with
 * the asset's name, then loads; WriteData and ReadData must keep the same layout.
 */
#include "game/save/LevelProgression.h"

#include <climits>
#include <string>

void LevelProgression::Describe(FieldVisitor& v) {
    v.Field("currentLevel", currentLevel);
}

void LevelProgression::OnEnable() {
    Initialize(Name());
    Load([this](volley::BinaryReader& reader) { ReadData(reader); });
}

void LevelProgression::OnValidate() {
    if (currentLevel > 0) {
        SetCurrentLevel(currentLevel);
    } else {
        currentLevel = 1;
        SetCurrentLevel(1);
    }
}

void LevelProgression::SetCurrentLevel(int value) {
    // Stored before the raise, so handlers already see the new level in CurrentLevel().
    currentLevel = value;
    OnCurrentLevelChanged.Raise(value);
    Save([this](volley::BinaryWriter& writer) { WriteData(writer); });
}

void LevelProgression::IncreaseLevel() {
    if (currentLevel == INT_MAX)
        volley::Log::Warning(Name() + ": level " + std::to_string(currentLevel) + " is the highest level number; it stays");
    SetCurrentLevel(currentLevel == INT_MAX ? INT_MAX : currentLevel + 1);
}

void LevelProgression::WriteData(volley::BinaryWriter& writer) {
    writer.WriteInt32(currentLevel);
}

void LevelProgression::ReadData(volley::BinaryReader& reader) {
    // Sets the field directly, since SetCurrentLevel would save again what was just read.
    currentLevel = reader.ReadInt32();
    OnCurrentLevelChanged.Raise(currentLevel);
}
