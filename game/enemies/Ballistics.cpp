#include "game/enemies/Ballistics.h"

#include <cmath>

namespace {
constexpr float DEG_TO_RAD = 0.017453292f;

// Rotates (0, up, forward) by `yaw` degrees about world up, positive turning +z towards +x.
Vec3 Heading(float yawDegrees, float up, float forward) {
    const float yaw = yawDegrees * DEG_TO_RAD;
    return Vec3{std::sin(yaw) * forward, up, std::cos(yaw) * forward};
}

float YawTowards(Vec3 from, Vec3 target) {
    const Vec3 flat{target.x - from.x, 0.0f, target.z - from.z};
    if (flat.SqrMagnitude() < 1e-12f) return 0.0f;
    const float unsignedAngle = Vec3::Angle(Vec3::Forward(), flat);
    return target.x > from.x ? unsignedAngle : -unsignedAngle;
}
} // namespace

Vec3 BallisticLaunchVelocity(Vec3 from, Vec3 target, float angleDegrees, float gravity) {
    const float d = std::sqrt((target.x - from.x) * (target.x - from.x) + (target.z - from.z) * (target.z - from.z));
    const float a = angleDegrees * DEG_TO_RAD;
    const float dy = from.y - target.y;
    const float yaw = YawTowards(from, target);
    const float denominator = 2.0f * d * std::sin(a) + 2.0f * dy * std::cos(a);
    if (denominator > 1e-6f && std::cos(a) > 1e-6f) {
        const float speed = d * std::sqrt(gravity) * std::sqrt(1.0f / std::cos(a)) / std::sqrt(denominator);
        if (std::isfinite(speed)) return Heading(yaw, speed * std::sin(a), speed * std::cos(a));
    }
    // No speed reaches the target at this angle. The slowest launch that does goes at
    // 45 degrees plus half the elevation of the target, with speed sqrt(g (h + sqrt(h^2 + d^2))).
    const float h = -dy;
    const float reach = std::sqrt(h * h + d * d);
    if (reach < 1e-6f || gravity <= 0.0f) return Vec3::Zero();
    const float steep = 0.25f * 3.14159265f + 0.5f * std::atan2(h, d);
    const float speed = std::sqrt(gravity * (h + reach));
    return Heading(yaw, speed * std::sin(steep), speed * std::cos(steep));
}
