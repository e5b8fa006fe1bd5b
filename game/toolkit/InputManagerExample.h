#pragma once
// InputManagerExample: taps and four-way swipes for simple touch games, published each frame
// as static flags, plus two ways of moving a player sideways: a fixed step per swipe between
// lanes, and a held horizontal drag.
//
// Both the mouse's left button and the first finger count as a press; the drag vector follows
// the primary pointer, which the engine keeps on the first finger. Put the manager before the
// nodes that read the flags: a reader that updates earlier sees them one frame late.
// Reach it through VeskUtility::SwipeToMoveInput / HoldToMoveHorizontalInput.

#include "game/core/EngineTypes.h"

#include <cstdint>

namespace Talvik::InputSystem {

class InputManagerExample : public Component {
public:
    /// A drag longer than this, in pixels, is a swipe.
    static constexpr float SWIPE_THRESHOLD = 100.0f;
    /// A touch drag across this share of the screen width in one frame reads as an axis of 1.
    static constexpr float TOUCH_AXIS_PER_SCREEN_WIDTH = 5.0f;

    void Describe(FieldVisitor& v) override;

    /// The one the VeskUtility shortcuts use: the first created while none (alive) was set.
    /// Only it publishes the flags below.
    static inline Ref<InputManagerExample> Instance;
    /// Valid for the frame they were set in.
    static inline bool Tap = false;
    static inline bool SwipeLeft = false;
    static inline bool SwipeRight = false;
    static inline bool SwipeUp = false;
    static inline bool SwipeDown = false;

    /// Steps `playerPosition` one lane (`unitDistance` along x, over `duration` seconds) per
    /// swipe left or right, within |leftSwipeLimit| lanes left and |rightSwipeLimit| right of
    /// where the lanes began. Swipes during a step are ignored. Call once per frame.
    void SwipeToMoveInput(SceneNode& playerPosition, float unitDistance, float duration, int32_t leftSwipeLimit,
                          int32_t rightSwipeLimit);
    /// The player's position moved along x by this frame's horizontal drag, clamped to
    /// [minX, maxX]; the caller assigns it. Call once per frame.
    Vec3 HoldToMoveHorizontalInput(const SceneNode& playerTransform, float minX, float maxX, float xSpeed);

    bool isMoving = false;

    bool IsDragging() const { return isDragging; }
    Vec2 StartTouch() const { return startTouch; }
    Vec2 SwipeDelta() const { return swipeDelta; }
    /// Net lane offset: +1 per step right, -1 per step left.
    int32_t SwipeCount() const { return swipeCount; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine MoveHorizontalRoutine(Ref<SceneNode> playerTransform, float totalDuration, Vec3 direction);
    void DetectSwipe();
    void Reset();
    static void ClearFlags();

    bool isDragging = false;
    Vec2 startTouch;
    Vec2 swipeDelta;
    int32_t swipeCount = 0;
    float _lastTouchedX = 0.0f;
};

} // namespace Talvik::InputSystem
