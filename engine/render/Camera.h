#pragma once
// Camera: a perspective view from its node, looking along the node's forward axis.
// Screen points are in pixels of the Input's screen size, origin at the bottom left.

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

#include <optional>

namespace volley {

class Camera : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    /// The first enabled camera tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* Main();

    /// Vertical field of view in degrees.
    float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float degrees) { fieldOfView = degrees; }
    /// Distances along the view axis, in world units, between which the camera sees.
    float NearClip() const { return nearClip; }
    float FarClip() const { return farClip; }

    /// Ray from the camera through a screen point.
    Ray ScreenPointToRay(Vec2 screenPoint) const;
    /// Screen position (x, y) and distance along the view axis (z); z <= 0 is behind the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;

private:
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
};

} // namespace volley
