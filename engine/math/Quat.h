#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/math/Vec3.h"

namespace volley {

/// A rotation as a unit quaternion. Axes are left-handed, Y up: +z forward, +x right. A positive
/// angle turns clockwise as seen from the axis's positive end: yaw turns +z towards +x, pitch
/// turns +z towards -y, roll turns +x towards +y.
/// == is approximate and treats q and -q as the same rotation.
struct Quat {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    /// From Euler angles in degrees, applied z first, then x, then y: Euler(e) = y * x * z.
    static Quat Euler(Vec3 degrees);
    static Quat Euler(float xDegrees, float yDegrees, float zDegrees) {
        return Euler(Vec3{xDegrees, yDegrees, zDegrees});
    }
    /// Rotation of degrees about axis (any length); identity for a zero axis.
    static Quat AngleAxis(float degrees, Vec3 axis);
    /// Rotation whose +z points along forward and whose +y leans towards up. Identity for a
    /// zero forward; when forward is parallel to up, the shortest turn from +z to forward.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    /// Shortest rotation turning direction from onto direction to; identity if either is zero.
    static Quat FromToRotation(Vec3 from, Vec3 to);

    static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Angle in degrees (0..180) of the rotation turning a into b.
    static float Angle(Quat a, Quat b);
    /// Spherical interpolation along the shorter arc; t is clamped to 0..1.
    static Quat Slerp(Quat a, Quat b, float t);
    /// Normalized linear interpolation along the shorter arc; t clamped to 0..1.
    static Quat Nlerp(Quat a, Quat b, float t);
    /// from turned towards to by at most maxDegrees, never past it; maxDegrees <= 0 returns from.
    static Quat RotateTowards(Quat from, Quat to, float maxDegrees);

    /// The opposite rotation (the conjugate over the squared norm).
    Quat Inverse() const;
    /// Unit-length copy; identity when the length is below 1e-5.
    Quat Normalized() const;
    /// Euler angles in degrees, each in 0..360, such that Euler(EulerAngles()) == *this.
    /// Near x = +-90 the y and z angles are not unique; z is then reported as 0.
    Vec3 EulerAngles() const;
    /// Deterministic hash of the bit patterns; does not follow the approximate ==.
    int32_t HashCode() const;

    static constexpr bool ExactlyEquals(Quat a, Quat b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
};

/// a * b rotates by b first, then by a.
Quat operator*(Quat a, Quat b);
/// v rotated by q.
Vec3 operator*(Quat q, Vec3 v);

/// Approximate: same rotation when |Dot(a, b)| > 1 - 1e-6.
bool operator==(Quat a, Quat b);
inline bool operator!=(Quat a, Quat b) { return !(a == b); }

/// Writes "(x, y, z, w)", for logs and test failures.
std::ostream& operator<<(std::ostream& out, Quat q);

} // namespace volley
