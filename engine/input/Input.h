#pragma once
// Pointer and touch input as the front end reports it, frozen into a snapshot at the start of
// each frame so every component of a frame sees the same state.
//
// Positions are in screen pixels, origin at the bottom left, y up. The mouse's left button and
// the first finger both drive the primary pointer; the right button is the secondary one.
// Touches are also kept one by one, with their phases.
//
// A press and release that both fall inside one frame are not lost: the primary pointer
// reports down and up in the same frame (held false), and a touch reports Began in that frame
// and Ended in the next.

#include "engine/math/Vec2.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace volley {

enum class PointerButton { PB_Primary, PB_Secondary };

/// The keys the game reads; the front end reports only these.
enum class Key { K_Escape, K_P, K_Count };

enum class TouchPhase { TP_Began, TP_Moved, TP_Stationary, TP_Ended, TP_Canceled };

struct Touch {
    /// Stable for the life of one touch; the front end's finger id.
    int fingerId = 0;
    Vec2 position;
    /// Movement since the previous frame, in pixels; zero in the Began frame.
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::TP_Began;
};

class Input {
public:
    /// Axis units per pixel of pointer movement: one pixel reads as 0.1, the usual desktop
    /// mouse setting.
    static constexpr float MOUSE_AXIS_SENSITIVITY = 0.1f;

    // Front-end side: report what happened since the last frame. --------------------------
    /// Primary button (mouse left).
    void QueuePointerDown(Vec2 position);
    void QueuePointerMove(Vec2 position);
    void QueuePointerUp(Vec2 position);
    void QueueButtonDown(PointerButton button, Vec2 position);
    void QueueButtonUp(PointerButton button, Vec2 position);
    /// Fingers. The first finger down while no other finger is down also drives the primary
    /// pointer until it lifts; do not report the same finger again as mouse events.
    void QueueTouchDown(int fingerId, Vec2 position);
    void QueueTouchMove(int fingerId, Vec2 position);
    void QueueTouchUp(int fingerId, Vec2 position);
    /// The system took the touch away (a gesture, a call); reported as TP_Canceled.
    void QueueTouchCancel(int fingerId);
    void SetScreenSize(int width, int height);
    /// A key went down (repeats from holding it are not reported again).
    void QueueKeyDown(Key key);

    /// Takes the queued events into this frame's snapshot. Called by the engine.
    void Snapshot();

    // Game side: this frame's snapshot. -------------------------------------------------------
    bool PointerHeld() const { return buttons[0].held; }
    /// The primary button went down during the last frame.
    bool PointerDown() const { return buttons[0].down; }
    /// The primary button went up during the last frame.
    bool PointerUp() const { return buttons[0].up; }
    Vec2 PointerPosition() const { return position; }
    /// Where the primary button last went down; this frame's press when PointerDown().
    Vec2 PointerDownPosition() const { return downPosition; }
    /// Pointer movement during the last frame, in pixels. In a press frame it is measured
    /// from the press point, so a finger landing far away does not read as a fast drag.
    Vec2 PointerDelta() const { return delta; }

    bool ButtonHeld(PointerButton button) const { return State(button).held; }
    bool ButtonDown(PointerButton button) const { return State(button).down; }
    bool ButtonUp(PointerButton button) const { return State(button).up; }

    /// "Mouse X" (horizontal pointer movement this frame) or "Mouse Y" (vertical, up
    /// positive), in pixels times MOUSE_AXIS_SENSITIVITY. Any other name is a programming
    /// error: std::invalid_argument.
    float GetAxis(std::string_view axisName) const;

    int TouchCount() const { return static_cast<int>(touches.size()); }
    /// Touch `index` of this frame, in the order the fingers went down; std::out_of_range
    /// outside 0..TouchCount()-1.
    const Touch& GetTouch(int index) const;
    /// Valid until the next Snapshot().
    std::span<const Touch> Touches() const { return touches; }

    /// The key went down during the last frame.
    bool KeyDown(Key key) const { return key < Key::K_Count && keysDown[static_cast<size_t>(key)]; }

    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }

private:
    struct ButtonState {
        bool held = false, down = false, up = false;
        bool queuedHeld = false, queuedDown = false, queuedUp = false;
    };
    struct Finger {
        int fingerId;
        Vec2 position;
        Vec2 reportedPosition;
        bool bBeganPending = true;
        bool bEndPending = false;
        bool bCancelPending = false;
        bool bEndReported = false;
    };

    const ButtonState& State(PointerButton button) const {
        return buttons[button == PointerButton::PB_Primary ? 0 : 1];
    }
    ButtonState& State(PointerButton button) { return buttons[button == PointerButton::PB_Primary ? 0 : 1]; }
    Finger* LiveFinger(int fingerId);
    void EndFinger(int fingerId, bool bCanceled, const Vec2* at);

    std::array<ButtonState, 2> buttons;
    std::array<bool, static_cast<size_t>(Key::K_Count)> keysDown{};
    std::array<bool, static_cast<size_t>(Key::K_Count)> keysQueued{};
    Vec2 position;
    Vec2 downPosition;
    Vec2 delta;
    Vec2 queuedPosition;
    Vec2 queuedDownPosition;
    bool bQueuedPressThisFrame = false;
    std::vector<Finger> fingers;
    std::vector<Touch> touches;
    int primaryFinger = 0;
    bool bHasPrimaryFinger = false;
    int screenWidth = 540, screenHeight = 960;
};

} // namespace volley
