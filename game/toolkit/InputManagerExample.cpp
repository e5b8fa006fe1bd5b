#include "game/toolkit/InputManagerExample.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace Talvik::InputSystem {

namespace {
volley::Input& CurrentInput() {
    return Engine::Current().GetInput();
}

/// |limit| without the overflow of abs(INT32_MIN), kept within the range of the lane count.
int64_t LaneLimit(int32_t limit) {
    return std::min<int64_t>(std::llabs(static_cast<int64_t>(limit)), std::numeric_limits<int32_t>::max());
}
} // namespace

void InputManagerExample::Describe(FieldVisitor& v) {
    v.Field("isMoving", isMoving);
}

void InputManagerExample::OnCreate() {
    if (!Instance) Instance = this;
}

void InputManagerExample::OnUpdate() {
    // A second manager would clear the flags the first one just set.
    if (Instance != this) return;
    DetectSwipe();
}

void InputManagerExample::OnDisable() {
    // Its routines stop with it: a step cut short must not leave it moving for good, and the
    // flags must not outlive the frames in which they are computed.
    isMoving = false;
    if (Instance == this) ClearFlags();
}

void InputManagerExample::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
        ClearFlags();
    }
}

void InputManagerExample::ClearFlags() {
    Tap = SwipeLeft = SwipeRight = SwipeUp = SwipeDown = false;
}

void InputManagerExample::DetectSwipe() {
    ClearFlags();
    const volley::Input& input = CurrentInput();

    if (input.PointerDown()) {
        Tap = true;
        isDragging = true;
        startTouch = input.PointerPosition();
    } else if (input.PointerUp()) {
        Reset();
    }

    if (input.TouchCount() > 0) {
        const volley::Touch& touch = input.GetTouch(0);
        if (touch.phase == volley::TouchPhase::TP_Began) {
            Tap = true;
            isDragging = true;
            startTouch = touch.position;
        } else if (touch.phase == volley::TouchPhase::TP_Ended || touch.phase == volley::TouchPhase::TP_Canceled) {
            Reset();
        }
    }

    swipeDelta = Vec2::Zero();
    if (isDragging && input.PointerHeld()) swipeDelta = input.PointerPosition() - startTouch;

    if (swipeDelta.Length() > SWIPE_THRESHOLD) {
        const float x = swipeDelta.x;
        const float y = swipeDelta.y;
        if (std::fabs(x) > std::fabs(y)) {
            if (x < 0.0f)
                SwipeLeft = true;
            else
                SwipeRight = true;
        } else if (y < 0.0f) {
            SwipeDown = true;
        } else {
            SwipeUp = true;
        }
        // One press, one swipe.
        Reset();
    }
}

void InputManagerExample::Reset() {
    swipeDelta = Vec2::Zero();
    startTouch = Vec2::Zero();
    isDragging = false;
}

void InputManagerExample::SwipeToMoveInput(SceneNode& playerPosition, float unitDistance, float duration,
                                           int32_t leftSwipeLimit, int32_t rightSwipeLimit) {
    // An inactive manager cannot run the step, so it must not count one either.
    if (isMoving || !IsActiveAndEnabled()) return;
    if (SwipeRight) {
        if (swipeCount >= LaneLimit(rightSwipeLimit)) return;
        ++swipeCount;
        StartRoutine(MoveHorizontalRoutine(Ref<SceneNode>(&playerPosition), duration, Vec3{unitDistance, 0.0f, 0.0f}));
    }
    if (SwipeLeft && swipeCount > -LaneLimit(leftSwipeLimit)) {
        --swipeCount;
        StartRoutine(MoveHorizontalRoutine(Ref<SceneNode>(&playerPosition), duration, Vec3{-unitDistance, 0.0f, 0.0f}));
    }
}

Routine InputManagerExample::MoveHorizontalRoutine(Ref<SceneNode> playerTransform, float totalDuration,
                                                   Vec3 direction) {
    const Vec3 start = playerTransform->Position();
    const Vec3 target = start + direction;
    const auto place = [](SceneNode& player, float x) {
        std::ostringstream line;
        line << "target X : " << x;
        volley::Log::Info(line.str());
        const Vec3 at = player.Position();
        player.SetPosition(Vec3{x, at.y, at.z});
    };

    if (!(totalDuration > 0.0f)) {
        // The loop below would never run: the lane would be counted but never reached.
        place(*playerTransform, target.x);
        co_return;
    }
    float elapsed = 0.0f;
    while (elapsed < totalDuration) {
        SceneNode* player = playerTransform.UnsafeGet();
        if (!player) break; // the player went away mid-step
        isMoving = true;
        place(*player, start.x + (target.x - start.x) * std::clamp(elapsed / totalDuration, 0.0f, 1.0f));
        elapsed += Time::DeltaTime();
        co_await NextFrame{};
    }
    isMoving = false;
}

Vec3 InputManagerExample::HoldToMoveHorizontalInput(const SceneNode& playerTransform, float minX, float maxX,
                                                    float xSpeed) {
    const volley::Input& input = CurrentInput();
    float axis = 0.0f;
    if (input.TouchCount() > 0) {
        const volley::Touch& touch = input.GetTouch(0);
        if (touch.phase == volley::TouchPhase::TP_Began) {
            _lastTouchedX = touch.position.x;
        } else if (touch.phase == volley::TouchPhase::TP_Moved) {
            // No width yet (a minimised window): no movement rather than an infinite one.
            const int width = input.ScreenWidth();
            if (width > 0)
                axis = (touch.position.x - _lastTouchedX) * TOUCH_AXIS_PER_SCREEN_WIDTH / static_cast<float>(width);
            _lastTouchedX = touch.position.x;
        }
    } else if (input.PointerHeld()) {
        axis = input.GetAxis("Mouse X");
    }

    const Vec3 at = playerTransform.Position();
    // std::clamp with its bounds the wrong way round is undefined; take them in either order.
    const float low = std::min(minX, maxX);
    const float high = std::max(minX, maxX);
    return Vec3{std::clamp(at.x + axis * xSpeed * Time::DeltaTime(), low, high), at.y, at.z};
}

} // namespace Talvik::InputSystem
