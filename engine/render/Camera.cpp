/*
 * Converts between screen pixels and world space for a perspective view. Both directions go
 * through the same camera-space form, with x and y scaled by the tangent of half the field of view
 * and x also by the aspect ratio, so a change to one must be mirrored in the other.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/MathUtil.h"

#include <cmath>

namespace volley {

void Camera::Describe(FieldVisitor& visitor) {
    visitor.Field("fieldOfView", fieldOfView);
    visitor.Field("nearClip", nearClip);
    visitor.Field("farClip", farClip);
}

Camera* Camera::Main() {
    Camera* firstEnabled = nullptr;
    Camera* tagged = nullptr;
    Engine::Current().ForEachFound<Camera>([&](Camera& camera) {
        if (!camera.IsActiveAndEnabled()) return true;
        if (camera.Node().CompareTag("MainCamera")) tagged = &camera;
        if (!firstEnabled) firstEnabled = &camera;
        // Returning true continues the search, so an untagged camera is only remembered while a
        // tagged one ends it.
        return tagged == nullptr;
    });
    return tagged ? tagged : firstEnabled;
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint) const {
    const Input& input = Engine::Current().GetInput();
    const float width = static_cast<float>(input.ScreenWidth());
    const float height = static_cast<float>(input.ScreenHeight());
    const float tanHalf = std::tan(fieldOfView * 0.5f * DEG2RAD);
    const float aspect = height > 0.0f ? width / height : 1.0f;
    const float nx = height > 0.0f ? (screenPoint.x / width) * 2.0f - 1.0f : 0.0f;
    const float ny = height > 0.0f ? (screenPoint.y / height) * 2.0f - 1.0f : 0.0f;
    // At 90 degrees on an 800 x 600 screen, the point (800, 300) gives nx = 1, ny = 0 and a local
    // direction of (1.333, 0, 1).
    const Vec3 local{nx * tanHalf * aspect, ny * tanHalf, 1.0f};
    return Ray{Node().Position(), (Node().Rotation() * local).Normalized()};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Input& input = Engine::Current().GetInput();
    const float width = static_cast<float>(input.ScreenWidth());
    const float height = static_cast<float>(input.ScreenHeight());
    const Vec3 local = Node().Rotation().Inverse() * (world - Node().Position());
    const float tanHalf = std::tan(fieldOfView * 0.5f * DEG2RAD);
    const float aspect = height > 0.0f ? width / height : 1.0f;
    // A point level with the camera has no projection, and dividing by its depth would blow up.
    if (std::fabs(local.z) < 1e-6f) return Vec3{0.0f, 0.0f, local.z};
    const float nx = local.x / (local.z * tanHalf * aspect);
    const float ny = local.y / (local.z * tanHalf);
    return Vec3{(nx + 1.0f) * 0.5f * width, (ny + 1.0f) * 0.5f * height, local.z};
}

} // namespace volley
