/*
 * Meets a camera ray with the element's plane by solving dot(normal, origin + direction * distance
 * - world) = 0 for distance.
 */
#include "game/core/Helpers.h"

#include "engine/render/Camera.h"

#include <cmath>

namespace Talvik::Utils {

Vec2 Helpers::GetWorldPositionOfCanvasElement(const SceneNode& element) {
    const volley::Camera* camera = volley::Camera::Main();
    if (!camera) return Vec2{0.0f, 0.0f};
    const Vec3 world = element.Position();
    const volley::Ray ray = camera->ScreenPointToRay(Vec2{world.x, world.y});
    const Vec3 normal = element.Forward();
    const float facing = Vec3::Dot(normal, ray.direction);
    // A ray nearly parallel to the plane would divide by almost zero below.
    if (std::fabs(facing) < 1e-6f) return Vec2{0.0f, 0.0f};
    const float distance = Vec3::Dot(normal, world - ray.origin) / facing;
    // A negative distance puts the plane behind the ray's origin.
    if (distance < 0.0f) return Vec2{0.0f, 0.0f};
    const Vec3 hit = ray.origin + ray.direction * distance;
    return Vec2{hit.x, hit.y};
}

} // namespace Talvik::Utils
