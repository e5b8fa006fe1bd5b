#pragma once
// LevelProgressTracker: keeps the saveable LevelProgress asset equal to the stored level
// number: when the level scene starts (a level chosen from outside, or a first run) and at
// every scene end after a win, once the next-level button has raised the stored level.

#include "game/core/EngineTypes.h"
#include "game/save/LevelProgression.h"

class LevelProgressTracker : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    Ref<LevelProgression> levelProgress;

    /// Saves the stored level into the asset when they differ.
    void Sync();
    void SceneEndHandler();

protected:
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDisable() override;
};
