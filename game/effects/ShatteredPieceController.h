#pragma once
// ShatteredPieceController: shrinks a released piece of a ShatteredObject away. From its first
// frame the piece falls freely for SHRINK_DELAY seconds, then its local scale tweens to zero over
// SHRINK_DURATION seconds (scaled time, the tween library's default ease), and when the tween
// completes the piece's node is destroyed. Attached at run time by ShatteredObject; no fields.

#include "game/core/EngineTypes.h"

class ShatteredPieceController : public Component {
public:
    static constexpr float SHRINK_DELAY = 1.0f;    // seconds before the shrink starts
    static constexpr float SHRINK_DURATION = 1.0f; // seconds from full size to nothing

protected:
    void OnFirstFrame() override;
};
