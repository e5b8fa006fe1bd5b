#include "engine/math/Quat.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>

#include "engine/math/FloatBits.h"
#include "engine/math/MathUtil.h"

namespace volley {

namespace {

// Below this the half-angle sine is too small to divide by, so interpolation goes linear.
constexpr float SLERP_LINEAR_DOT = 0.9995f;

Quat FromAxes(Vec3 right, Vec3 up, Vec3 forward) {
    // The columns of the rotation matrix are the images of +x, +y and +z. Branching on the
    // largest diagonal term keeps the square root away from zero.
    float m00 = right.x, m01 = up.x, m02 = forward.x;
    float m10 = right.y, m11 = up.y, m12 = forward.y;
    float m20 = right.z, m21 = up.z, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

// Degrees in [0, 360). fmod of a tiny negative number plus 360 rounds to 360 itself.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0) wrapped += 360.0;
    float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

} // namespace

Quat Quat::Euler(Vec3 degrees) {
    return AngleAxis(degrees.y, Vec3::Up()) * AngleAxis(degrees.x, Vec3::Right()) *
           AngleAxis(degrees.z, Vec3::Forward());
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 unit = axis.Normalized();
    if (Vec3::ExactlyEquals(unit, Vec3::Zero())) return Identity();
    float half = degrees * DEG2RAD * 0.5f;
    float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (Vec3::ExactlyEquals(f, Vec3::Zero())) return Identity();
    Vec3 right = Vec3::Cross(up, f).Normalized();
    if (Vec3::ExactlyEquals(right, Vec3::Zero())) return FromToRotation(Vec3::Forward(), f);
    return FromAxes(right, Vec3::Cross(f, right), f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = from.Normalized();
    Vec3 b = to.Normalized();
    if (Vec3::ExactlyEquals(a, Vec3::Zero()) || Vec3::ExactlyEquals(b, Vec3::Zero())) return Identity();
    float d = Vec3::Dot(a, b);
    if (d < -1.0f + 1e-6f) {
        // Opposite directions: any perpendicular axis gives a shortest (half) turn.
        Vec3 axis = Vec3::Cross(a, Vec3::Right());
        if (axis.SqrMagnitude() < 1e-6f) axis = Vec3::Cross(a, Vec3::Up());
        axis = axis.Normalized();
        return {axis.x, axis.y, axis.z, 0};
    }
    // The quaternion of twice the wanted rotation is (cross, dot); adding identity halves it.
    Vec3 c = Vec3::Cross(a, b);
    return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

float Quat::Angle(Quat a, Quat b) {
    // The relative rotation's vector part and w give the half angle by atan2, which keeps
    // small angles accurate where acos(dot) would round them to a visible tenth of a degree.
    Quat r = a.Inverse() * b;
    float sinHalf = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(sinHalf, std::fabs(r.w)) * RAD2DEG;
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float d = Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa = 1.0f - t;
    float wb = t;
    if (d < SLERP_LINEAR_DOT) {
        float theta = std::acos(d);
        float s = std::sin(theta);
        wa = std::sin(wa * theta) / s;
        wb = std::sin(wb * theta) / s;
    }
    return Quat{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}
        .Normalized();
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    if (!(maxDegrees > 0)) return from;
    float angle = Angle(from, to);
    if (angle <= maxDegrees) return to;
    return Slerp(from, to, maxDegrees / angle);
}

Quat Quat::Inverse() const {
    float sqrNorm = Dot(*this, *this);
    if (sqrNorm < 1e-20f) return Identity();
    return {-x / sqrNorm, -y / sqrNorm, -z / sqrNorm, w / sqrNorm};
}

Quat Quat::Normalized() const {
    float length = std::sqrt(Dot(*this, *this));
    if (length < 1e-5f) return Identity();
    return {x / length, y / length, z / length, w / length};
}

Vec3 Quat::EulerAngles() const {
    Quat q = Normalized();
    // Entries of the rotation matrix R = Ry * Rx * Rz, in double so that the angles come out
    // with float precision to spare.
    double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    double m00 = 1 - 2 * (qy * qy + qz * qz);
    double m02 = 2 * (qx * qz + qw * qy);
    double m10 = 2 * (qx * qy + qw * qz);
    double m11 = 1 - 2 * (qx * qx + qz * qz);
    double m12 = 2 * (qy * qz - qw * qx);
    double m20 = 2 * (qx * qz - qw * qy);
    double m22 = 1 - 2 * (qx * qx + qy * qy);

    // atan2 rather than asin(-m12): asin loses half its digits next to +-90 degrees.
    double cosX = std::hypot(m10, m11);
    double ex = std::atan2(-m12, cosX);
    // Near +-90 degrees of pitch, yaw and roll turn about nearly the same axis and each alone
    // is ill-conditioned; at the pole fold the turn into yaw.
    double ey = cosX > 1e-5 ? std::atan2(m02, m22) : std::atan2(-m20, m00);
    // Roll is what is left after undoing yaw and pitch, so any error in ey is taken up here
    // and Euler(EulerAngles()) reproduces the rotation even next to the pole.
    double sx = std::sin(ex / 2), cx = std::cos(ex / 2);
    double sy = std::sin(ey / 2), cy = std::cos(ey / 2);
    // Conjugate of Ry * Rx as a quaternion (x, y, z, w).
    double px = -cy * sx, py = -sy * cx, pz = sy * sx, pw = cy * cx;
    double rollZ = pw * qz + px * qy - py * qx + pz * qw;
    double rollW = pw * qw - px * qx - py * qy - pz * qz;
    double ez = 2 * std::atan2(rollZ, rollW);
    constexpr double TO_DEGREES = 180.0 / std::numbers::pi;
    return {WrapDegrees(ex * TO_DEGREES), WrapDegrees(ey * TO_DEGREES), WrapDegrees(ez * TO_DEGREES)};
}

int32_t Quat::HashCode() const {
    return HashFromBits(FloatBits(x) ^ (FloatBits(y) << 2) ^ (FloatBits(z) >> 2) ^ (FloatBits(w) >> 1));
}

Quat operator*(Quat a, Quat b) {
    return {
        a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
        a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
        a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
        a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
    };
}

Vec3 operator*(Quat q, Vec3 v) {
    // v + w t + u x t with t = 2 u x v: the expanded q v q* without building a matrix.
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vec3::Cross(u, t);
}

bool operator==(Quat a, Quat b) {
    return std::fabs(Quat::Dot(a, b)) > 1.0f - 1e-6f;
}

std::ostream& operator<<(std::ostream& out, Quat q) {
    return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

Quat Quat::Nlerp(Quat a, Quat b, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    // Same rotation, opposite sign: flip so the blend takes the short way round.
    if (Dot(a, b) < 0.0f) b = Quat{-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.Normalized();
}

} // namespace volley
