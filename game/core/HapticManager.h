#pragma once
// HapticManager: the level's buzzes. It vibrates briefly when the wall is struck and longer
// when the level is lost, through the platform's hook (nothing on the desktop), and not at all
// while the player has vibration off.

#include "game/core/EngineTypes.h"
#include "game/core/Pair.h"

class HapticManager : public Component {
public:
    static constexpr int WALL_HIT_MS = 30;
    static constexpr int LOSE_MS = 250;

    /// Buzzes for `ms` milliseconds unless vibration is off.
    static void Vibrate(int ms);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void WallHit(Pair<float, float> health);
    void Lost();
};
