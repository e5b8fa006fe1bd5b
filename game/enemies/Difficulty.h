#pragma once
// DifficultyTable: how much tougher the enemies are on each pass through the level scenes. The
// first pass (levels 1 to the number of level scenes) is round 0; level 11 of a ten-scene build
// is round 1 of level 1's scene. Rounds past the table's last row keep growing by
// `perRoundAfter`, up to each factor's ceiling.
//
//   {"type": "DifficultyTable",
//    "rounds": [{"enemyHealth": 1, "enemyCount": 1, "enemySpeed": 1, "enemyPower": 1}, ...],
//    "perRoundAfter": {"enemyHealth": 0.5, "enemyCount": 0.2, "enemySpeed": 0.05, "enemyPower": 0.25}}

#include "game/core/EngineTypes.h"

#include <vector>

struct DifficultyRound {
    float enemyHealth = 1.0f; // how many times the authored hits an enemy takes to die
    float enemyCount = 1.0f;  // times each wave's authored size
    float enemySpeed = 1.0f;  // times the enemies' walking speed
    float enemyPower = 1.0f;  // times the damage of their blows and throws

    void Describe(FieldVisitor& visitor);
};

class DifficultyTable : public volley::DataAsset {
public:
    // Each factor's bounds: a table that asks for more has a typing slip in it.
    static constexpr float MIN_FACTOR = 0.1f;
    static constexpr float MAX_HEALTH = 100.0f;
    static constexpr float MAX_COUNT = 20.0f;
    static constexpr float MAX_SPEED = 4.0f;
    static constexpr float MAX_POWER = 20.0f;
    static constexpr float MAX_STEP = 10.0f;

    void Describe(FieldVisitor& visitor) override;
    /// Refuses a table with no rounds, a factor outside its bounds or a negative step.
    void OnLoaded() override;

    /// The factors of `round` (0 the first pass); a negative round counts as 0.
    DifficultyRound ForRound(int round) const;

    // For tests and scenes built in code.
    void SetRounds(std::vector<DifficultyRound> value, DifficultyRound step);

private:
    std::vector<DifficultyRound> rounds;
    DifficultyRound perRoundAfter{0.0f, 0.0f, 0.0f, 0.0f};
};

/// The pass through the level scenes that stored level `level` is in, for a build of
/// `sceneCount` scenes (0 logo, 1 loading, 2 and up levels): 0 for the first pass. A build that
/// plays one scene for every level counts each level as a round of its own.
int LevelRound(int level, int sceneCount, bool singleSceneGame);

/// A wave of `authored` enemies in a round whose count factor is `factor`: rounded to the
/// nearest, never below one when the authored wave had any, at most MAX_COUNT times authored.
int32_t ScaledWaveSize(int32_t authored, float factor);
