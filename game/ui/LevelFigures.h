#pragma once
// LevelFigures: what the running level has come to, read from the scene: the enemies killed
// (counted the way the wave manager's mode keeps them: per wave on the spawners, or on the
// manager), the archers left in the crowd and the wall's health. The end screens
// (LevelEndReport) and the summary line of headless runs show these same figures.

#include "game/core/EngineTypes.h"

struct LevelFigures {
    int enemiesKilled = 0;
    int archersLeft = 0;
    float wallLeft = 0.0f; // hit points
    float wallMax = 0.0f;

    /// Measured in the running scene; what it lacks (no wave manager, crowd or wall) counts 0.
    static LevelFigures Measure();

    /// The wall has been broken: it has a health and none of it is left.
    bool WallFell() const { return wallMax > 0.0f && wallLeft <= 0.0f; }
};
