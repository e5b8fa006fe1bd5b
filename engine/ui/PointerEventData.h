#pragma once

#include "engine/input/Input.h"
#include "engine/math/Vec2.h"

namespace volley {

/// What a pointer handler is told. Positions in screen pixels, origin bottom left, y up.
struct PointerEventData {
    /// Where the pointer is now.
    Vec2 position;
    /// Movement since the last event delivered for this press; zero on the down.
    Vec2 delta;
    /// Where the press that this event belongs to began.
    Vec2 pressPosition;
    PointerButton button = PointerButton::PB_Primary;
};

} // namespace volley
