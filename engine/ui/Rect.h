#pragma once

#include "engine/math/Vec2.h"

namespace volley {

/// An axis-aligned rectangle: (x, y) is the lower-left corner. In screen space the units are
/// pixels, origin bottom left, y up; in a RectTransform's local space they are canvas units
/// relative to its pivot.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Lower and left edges inside, upper and right edges outside, so neighbours never share a point.
    bool Contains(Vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
};

} // namespace volley
