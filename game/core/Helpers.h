#pragma once
// Helpers for user-interface placement.

#include "game/core/EngineTypes.h"

namespace Talvik::Utils {

class Helpers {
public:
    Helpers() = delete;

    /// Takes the x and y of the element's world position as a screen point, casts it from the
    /// main camera onto the plane of the element (through its position, facing its forward
    /// axis) and returns the hit's x and y; (0, 0) without a camera or when the ray misses.
    static Vec2 GetWorldPositionOfCanvasElement(const SceneNode& element);
};

} // namespace Talvik::Utils
