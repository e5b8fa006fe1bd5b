#pragma once
// Pointer input as the front end reports it, frozen into a snapshot at the start of each frame
// so every component of a frame sees the same state. Mouse and the first touch both drive the
// primary pointer; positions are in screen pixels, origin at the bottom left.

#include "engine/math/Vec2.h"

namespace volley {

class Input {
public:
    // Front-end side: report what happened since the last frame.
    void QueuePointerDown(Vec2 position);
    void QueuePointerMove(Vec2 position);
    void QueuePointerUp(Vec2 position);
    void SetScreenSize(int width, int height);

    /// Takes the queued events into this frame's snapshot. Called by the engine.
    void Snapshot();

    // Game side: this frame's snapshot.
    bool PointerHeld() const { return held; }
    /// The button went down during the last frame.
    bool PointerDown() const { return down; }
    /// The button went up during the last frame.
    bool PointerUp() const { return up; }
    Vec2 PointerPosition() const { return position; }
    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }

private:
    bool held = false, down = false, up = false;
    Vec2 position;
    bool queuedHeld = false, queuedDown = false, queuedUp = false;
    Vec2 queuedPosition;
    int screenWidth = 540, screenHeight = 960;
};

} // namespace volley
