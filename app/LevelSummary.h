#pragma once
// LevelSummary: prints one line when a level ends, won or lost, with its time and figures:
//
//   level 1 won after 49.9 s: 10 enemies killed, 34 archers left, wall 100/100
//
// (one of either is "1 enemy killed", "1 archer left").
// Only the first end of a level counts (the end-of-level buttons may raise OnWin or OnLose
// again). Lives in the surviving scene, so it sees every level of the run. Headless runs and
// their tests read these lines. The figures are LevelFigures, as the end screens show them.

#include "game/core/EngineTypes.h"
#include "game/core/Pair.h"

class LevelSummary : public Component {
public:
    /// Creates the summary writer in the surviving scene of the running engine.
    static LevelSummary& Install();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Won();
    void Lost();
    void SceneStarted();
    void Summarise(bool won);

    bool bEnded = false;
    double startedAt = 0.0;
};
