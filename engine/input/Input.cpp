/*
 * Collects pointer, touch and key events in queued fields, then publishes them together when
 * Snapshot runs, so readers see nothing new until the next call. Mouse events and the primary
 * finger feed the same button state, while each finger also keeps its own record in the fingers
 * list. A finger's record outlives its lift: it stays until its end has been reported in one
 * snapshot and is erased in the following one.
 */
#include "engine/input/Input.h"

#include <stdexcept>
#include <string>

namespace volley {

void Input::QueuePointerDown(Vec2 at) {
    QueueButtonDown(PointerButton::PB_Primary, at);
}

void Input::QueuePointerMove(Vec2 at) {
    queuedPosition = at;
}

void Input::QueuePointerUp(Vec2 at) {
    QueueButtonUp(PointerButton::PB_Primary, at);
}

void Input::QueueButtonDown(PointerButton button, Vec2 at) {
    ButtonState& state = State(button);
    // Down and up are latches that Snapshot clears, while queuedHeld carries over between frames
    // until a release.
    state.queuedDown = true;
    state.queuedHeld = true;
    queuedPosition = at;
    if (button == PointerButton::PB_Primary) {
        // Kept apart from queuedPosition, which later moves in the same frame overwrite.
        queuedDownPosition = at;
        bQueuedPressThisFrame = true;
    }
}

void Input::QueueButtonUp(PointerButton button, Vec2 at) {
    ButtonState& state = State(button);
    state.queuedUp = true;
    state.queuedHeld = false;
    queuedPosition = at;
}

// Skips records that are already ending, so an id can be reused while its old touch still waits to
// be reported.
Input::Finger* Input::LiveFinger(int fingerId) {
    for (Finger& finger : fingers)
        if (finger.fingerId == fingerId && !finger.bEndPending && !finger.bCancelPending && !finger.bEndReported)
            return &finger;
    return nullptr;
}

void Input::QueueTouchDown(int fingerId, Vec2 at) {
    // A down for a finger we still think is on the glass means we missed its up: end it first.
    if (LiveFinger(fingerId)) EndFinger(fingerId, true, nullptr);
    Finger finger{fingerId, at, at};
    fingers.push_back(finger);
    // A finger landing while the mouse holds the primary button never takes the pointer over, even
    // after the mouse lets go.
    if (!bHasPrimaryFinger && !State(PointerButton::PB_Primary).queuedHeld) {
        bHasPrimaryFinger = true;
        primaryFinger = fingerId;
        QueuePointerDown(at);
    }
}

void Input::QueueTouchMove(int fingerId, Vec2 at) {
    Finger* finger = LiveFinger(fingerId);
    if (!finger) return;
    finger->position = at;
    if (bHasPrimaryFinger && primaryFinger == fingerId) QueuePointerMove(at);
}

void Input::QueueTouchUp(int fingerId, Vec2 at) {
    EndFinger(fingerId, false, &at);
}

void Input::QueueTouchCancel(int fingerId) {
    EndFinger(fingerId, true, nullptr);
}

void Input::EndFinger(int fingerId, bool bCanceled, const Vec2* at) {
    Finger* finger = LiveFinger(fingerId);
    if (!finger) return;
    // A cancel brings no position, so the finger ends where it was last seen.
    if (at) finger->position = *at;
    (bCanceled ? finger->bCancelPending : finger->bEndPending) = true;
    if (bHasPrimaryFinger && primaryFinger == fingerId) {
        bHasPrimaryFinger = false;
        // Sent for cancels too, otherwise the primary button would stay held.
        QueuePointerUp(finger->position);
    }
}

void Input::SetScreenSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
}

void Input::QueueKeyDown(Key key) {
    if (key < Key::K_Count) keysQueued[static_cast<size_t>(key)] = true;
}

void Input::Snapshot() {
    keysDown = keysQueued;
    keysQueued.fill(false);
    for (ButtonState& state : buttons) {
        state.down = state.queuedDown;
        state.up = state.queuedUp;
        state.held = state.queuedHeld;
        state.queuedDown = false;
        state.queuedUp = false;
    }
    const Vec2 previous = position;
    position = queuedPosition;
    // With the pointer last at (100, 100), a press at (500, 300) and a move to (510, 300) in one
    // frame give a delta of (10, 0), not (410, 200).
    if (bQueuedPressThisFrame) {
        downPosition = queuedDownPosition;
        delta = position - downPosition;
    } else {
        delta = position - previous;
    }
    bQueuedPressThisFrame = false;

    // Fingers whose end was reported last frame are gone now.
    for (size_t i = fingers.size(); i-- > 0;)
        if (fingers[i].bEndReported) fingers.erase(fingers.begin() + static_cast<std::ptrdiff_t>(i));

    touches.clear();
    for (Finger& finger : fingers) {
        Touch touch;
        touch.fingerId = finger.fingerId;
        touch.position = finger.position;
        touch.deltaPosition = finger.position - finger.reportedPosition;
        if (finger.bBeganPending) {
            // An end in the same frame waits for the next one, so Began is always seen.
            touch.phase = TouchPhase::TP_Began;
            // Movement between landing and this snapshot is dropped, because reportedPosition
            // catches up below. Position already includes it.
            touch.deltaPosition = Vec2::Zero();
            finger.bBeganPending = false;
        } else if (finger.bCancelPending) {
            touch.phase = TouchPhase::TP_Canceled;
            finger.bEndReported = true;
        } else if (finger.bEndPending) {
            // A final movement shows up only in deltaPosition, since Ended takes precedence over
            // Moved.
            touch.phase = TouchPhase::TP_Ended;
            finger.bEndReported = true;
        } else if (!Vec2::ExactlyEquals(finger.position, finger.reportedPosition)) {
            touch.phase = TouchPhase::TP_Moved;
        } else {
            touch.phase = TouchPhase::TP_Stationary;
        }
        finger.reportedPosition = finger.position;
        touches.push_back(touch);
    }
}

// A pointer that moved 12 pixels to the right reads as about 1.2 on "Mouse X".
float Input::GetAxis(std::string_view axisName) const {
    if (axisName == "Mouse X") return delta.x * MOUSE_AXIS_SENSITIVITY;
    if (axisName == "Mouse Y") return delta.y * MOUSE_AXIS_SENSITIVITY;
    throw std::invalid_argument("input axis \"" + std::string(axisName) + "\" is not set up");
}

const Touch& Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount())
        throw std::out_of_range("touch index " + std::to_string(index) + " with " + std::to_string(TouchCount()) +
                                " touches");
    return touches[static_cast<size_t>(index)];
}

} // namespace volley
