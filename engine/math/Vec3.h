#pragma once

#include <cmath>
#include <cstdint>
#include <iosfwd>

namespace volley {

/// A 3D vector in world units. Y is up, +z forward, +x right (left-handed).
/// == is approximate (squared distance below 1e-10); use ExactlyEquals for bit-level tests.
struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    /// +y.
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    /// -y.
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    /// +z.
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    /// -z.
    static constexpr Vec3 Back() { return {0, 0, -1}; }
    /// +x.
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    /// -x.
    static constexpr Vec3 Left() { return {-1, 0, 0}; }

    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3& operator+=(Vec3 other) { x += other.x; y += other.y; z += other.z; return *this; }
    constexpr Vec3& operator-=(Vec3 other) { x -= other.x; y -= other.y; z -= other.z; return *this; }
    constexpr Vec3& operator*=(float scale) { x *= scale; y *= scale; z *= scale; return *this; }

    /// Squared length; cheaper than Length() when only comparing.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(SqrMagnitude()); }
    /// Unit vector in the same direction; zero when the length is at or below 1e-5.
    Vec3 Normalized() const;
    /// Deterministic hash of the bit patterns. Does not follow the approximate ==, and -0 and +0 differ.
    int32_t HashCode() const;

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// Left-handed in our axes: Cross(Right, Up) == Forward.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b);
    /// a at t = 0, b at t = 1; t is clamped to 0..1.
    static Vec3 Lerp(Vec3 a, Vec3 b, float t);
    /// Component-wise product.
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    /// Component-wise minimum and maximum.
    static Vec3 Min(Vec3 a, Vec3 b);
    static Vec3 Max(Vec3 a, Vec3 b);
    /// Unsigned angle between the directions, in degrees 0..180; 0 if either is (near) zero.
    static float Angle(Vec3 a, Vec3 b);
    /// Moves current towards target by at most maxDistance world units, never past it.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
    /// v shortened to maxLength if longer; direction kept.
    static Vec3 ClampMagnitude(Vec3 v, float maxLength);
    static constexpr bool ExactlyEquals(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator*(Vec3 v, float scale) { return {v.x * scale, v.y * scale, v.z * scale}; }
constexpr Vec3 operator*(float scale, Vec3 v) { return v * scale; }
constexpr Vec3 operator/(Vec3 v, float divisor) { return {v.x / divisor, v.y / divisor, v.z / divisor}; }

/// Approximate: true when the squared length of the difference is below 1e-10.
constexpr bool operator==(Vec3 a, Vec3 b) { return (a - b).SqrMagnitude() < 1e-10f; }
constexpr bool operator!=(Vec3 a, Vec3 b) { return !(a == b); }

/// Writes "(x, y, z)", for logs and test failures.
std::ostream& operator<<(std::ostream& out, Vec3 v);

} // namespace volley
