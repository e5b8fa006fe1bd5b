#pragma once
// LevelReferee: stands in for the end-of-level panels until they exist. After a win it raises
// the stored level by one and ends the scene; after a loss it ends the scene with the level
// unchanged (the scene system then loads the next level). It also prints one summary line per
// level. Lives in the surviving scene, so it sees every level of the run.

#include "game/core/EngineTypes.h"
#include "game/core/Pair.h"

#include <optional>

class LevelReferee : public Component {
public:
    /// Seconds between the end of a level and the button press, so the end can be seen.
    float pressDelay = 2.0f;

    /// Creates the referee in the surviving scene of the running engine.
    static LevelReferee& Install();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    void Won();
    void Lost();
    void SceneStarted();
    void Summarise(bool won);
    static int EnemiesKilled();

    std::optional<bool> outcome; // set when the level ended, until the press
    bool bPressing = false;      // our own raises of the end events are not a new end
    double endedAt = 0.0;
    double startedAt = 0.0;
};
