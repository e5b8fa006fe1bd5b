#include "engine/input/Input.h"

namespace volley {

void Input::QueuePointerDown(Vec2 at) {
    queuedDown = true;
    queuedHeld = true;
    queuedPosition = at;
}

void Input::QueuePointerMove(Vec2 at) {
    queuedPosition = at;
}

void Input::QueuePointerUp(Vec2 at) {
    queuedUp = true;
    queuedHeld = false;
    queuedPosition = at;
}

void Input::SetScreenSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
}

void Input::Snapshot() {
    down = queuedDown;
    up = queuedUp;
    held = queuedHeld;
    position = queuedPosition;
    queuedDown = false;
    queuedUp = false;
}

} // namespace volley
