#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace volley {

namespace {

// Smoothing times near zero would make omega blow up; this keeps the spring finite.
constexpr float MIN_SMOOTH_TIME = 0.0001f;

// 1 / e^x by the Taylor-like fit from Game Programming Gems 4 (1.10), accurate to a fraction of a
// percent for the x = 2 dt / smoothTime a frame step produces, and cheaper than exp.
float SpringDecay(float x) {
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

} // namespace

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

bool Approximately(float a, float b) {
    float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8);
}

float SmoothDamp(float current, float target, float& ioVelocity, float smoothTime, float dt,
                 float maxSpeed) {
    if (!(dt > 0)) return current;
    smoothTime = std::max(MIN_SMOOTH_TIME, smoothTime);
    float omega = 2.0f / smoothTime;
    float decay = SpringDecay(omega * dt);

    // Limiting the distance the spring sees limits the speed it can build up.
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    float originalTarget = target;
    target = current - change;

    float temp = (ioVelocity + omega * change) * dt;
    ioVelocity = (ioVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // A large dt or a strong initial velocity can carry the approximation past the target;
    // land on it and stop instead.
    if ((originalTarget - current > 0) == (output > originalTarget)) {
        output = originalTarget;
        ioVelocity = 0;
    }
    return output;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& ioVelocity, float smoothTime, float dt,
                float maxSpeed) {
    if (!(dt > 0)) return current;
    smoothTime = std::max(MIN_SMOOTH_TIME, smoothTime);
    float omega = 2.0f / smoothTime;
    float decay = SpringDecay(omega * dt);

    float maxChange = maxSpeed * smoothTime;
    Vec3 change = Vec3::ClampMagnitude(current - target, maxChange);
    Vec3 originalTarget = target;
    target = current - change;

    Vec3 temp = (ioVelocity + omega * change) * dt;
    ioVelocity = (ioVelocity - omega * temp) * decay;
    Vec3 output = target + (change + temp) * decay;

    if (Vec3::Dot(originalTarget - current, output - originalTarget) > 0) {
        output = originalTarget;
        ioVelocity = Vec3::Zero();
    }
    return output;
}

} // namespace volley
