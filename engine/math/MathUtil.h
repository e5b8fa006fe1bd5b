#pragma once

#include <limits>
#include <numbers>

#include "engine/math/Vec3.h"

namespace volley {

inline constexpr float PI = std::numbers::pi_v<float>;
/// Multiply degrees by this to get radians.
inline constexpr float DEG2RAD = PI / 180.0f;
/// Multiply radians by this to get degrees.
inline constexpr float RAD2DEG = 180.0f / PI;

/// value limited to min..max. With min > max the result is min.
constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

/// a at t = 0, b at t = 1; t is clamped to 0..1.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

/// Where value lies between a and b, clamped to 0..1; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}

/// current moved towards target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);

/// Equal within a relative tolerance of 1e-6. Near zero this is almost exact comparison,
/// so compare small differences against an explicit tolerance instead.
bool Approximately(float a, float b);

/// Eases current towards target like a critically damped spring that arrives in about
/// smoothTime seconds, never overshooting the target. ioVelocity (units per second) carries the
/// spring's state between calls: keep one per smoothed value and start it at zero. dt is in
/// seconds; dt <= 0 returns current and leaves the velocity alone. maxSpeed caps the speed in
/// units per second.
float SmoothDamp(float current, float target, float& ioVelocity, float smoothTime, float dt,
                 float maxSpeed = std::numeric_limits<float>::infinity());
/// The same for a point: the spring pulls along the line to target and maxSpeed caps its length.
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& ioVelocity, float smoothTime, float dt,
                float maxSpeed = std::numeric_limits<float>::infinity());

} // namespace volley
