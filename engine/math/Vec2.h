#pragma once

#include <cmath>
#include <cstdint>
#include <iosfwd>

namespace volley {

/// A 2D vector: screen points, joystick offsets, flat positions.
/// == is approximate (squared distance below 1e-10); use ExactlyEquals for bit-level tests.
struct Vec2 {
    float x = 0;
    float y = 0;

    static constexpr Vec2 Zero() { return {0, 0}; }
    static constexpr Vec2 One() { return {1, 1}; }
    /// +y.
    static constexpr Vec2 Up() { return {0, 1}; }
    /// +x.
    static constexpr Vec2 Right() { return {1, 0}; }

    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 other) { x += other.x; y += other.y; return *this; }
    constexpr Vec2& operator-=(Vec2 other) { x -= other.x; y -= other.y; return *this; }
    constexpr Vec2& operator*=(float scale) { x *= scale; y *= scale; return *this; }

    /// Squared length; cheaper than Length() when only comparing.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Length() const { return std::sqrt(SqrMagnitude()); }
    /// Unit vector in the same direction; zero when the length is at or below 1e-5.
    Vec2 Normalized() const;
    /// Deterministic hash of the bit patterns. Does not follow the approximate ==, and -0 and +0 differ.
    int32_t HashCode() const;

    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b);
    /// a at t = 0, b at t = 1; t is clamped to 0..1.
    static Vec2 Lerp(Vec2 a, Vec2 b, float t);
    /// Component-wise product.
    static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr bool ExactlyEquals(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator*(Vec2 v, float scale) { return {v.x * scale, v.y * scale}; }
constexpr Vec2 operator*(float scale, Vec2 v) { return v * scale; }
constexpr Vec2 operator/(Vec2 v, float divisor) { return {v.x / divisor, v.y / divisor}; }

/// Approximate: true when the squared length of the difference is below 1e-10.
constexpr bool operator==(Vec2 a, Vec2 b) { return (a - b).SqrMagnitude() < 1e-10f; }
constexpr bool operator!=(Vec2 a, Vec2 b) { return !(a == b); }

/// Writes "(x, y)", for logs and test failures.
std::ostream& operator<<(std::ostream& out, Vec2 v);

} // namespace volley
