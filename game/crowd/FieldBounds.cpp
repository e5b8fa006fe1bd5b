#include "game/crowd/FieldBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

using volley::Vec2;
using volley::Vec3;

namespace {

// Below this a view edge's plane is taken as level with the ground: it bounds nothing on it.
constexpr float LEVEL_PLANE = 1e-6f;

} // namespace

FieldBounds::FieldBounds(Vec2 levelMin, Vec2 levelMax) {
    const Vec2 high{std::max(levelMin.x, levelMax.x), std::max(levelMin.y, levelMax.y)};
    AddPlane({Vec2{1.0f, 0.0f}, levelMin.x});
    AddPlane({Vec2{-1.0f, 0.0f}, -high.x});
    AddPlane({Vec2{0.0f, 1.0f}, levelMin.y});
    AddPlane({Vec2{0.0f, -1.0f}, -high.y});
    corners = {Vec2{levelMin.x, levelMin.y}, Vec2{high.x, levelMin.y}, Vec2{high.x, high.y}, Vec2{levelMin.x, high.y}};
    cornerCount = 4;
}

void FieldBounds::AddPlane(HalfPlane plane) {
    if (planeCount < MAX_PLANES) planes[planeCount++] = plane;
}

bool FieldBounds::CutToView(const FieldView& view, float groundY, float radius, float height) {
    Vec3 middle = Vec3::Zero();
    for (const Vec3& corner : view.corners) middle = middle + corner;
    std::array<HalfPlane, 8> cuts{};
    size_t cutCount = 0;
    for (size_t i = 0; i < 4; ++i) {
        // The plane through the eye and one screen edge; what the camera sees is on its inner side.
        Vec3 n = Vec3::Cross(view.corners[i], view.corners[(i + 1) % 4]);
        if (Vec3::Dot(n, middle) < 0.0f) n = n * -1.0f;
        for (const float y : {groundY, groundY + height}) {
            // n . (X - eye) >= 0 for X = (x, y, z), as a line on the plane of that height.
            const Vec2 normal{n.x, n.z};
            const float length = normal.Length();
            const float offset = n.x * view.eye.x + n.z * view.eye.z - n.y * (y - view.eye.y);
            if (length < LEVEL_PLANE) {
                if (offset > 0.0f) return false; // the whole height is out of sight
                continue;
            }
            cuts[cutCount++] = {normal / length, offset / length + radius};
        }
    }
    // Sutherland-Hodgman: clip the convex polygon by each half-plane in turn.
    std::array<Vec2, MAX_CORNERS> from = corners, to{};
    size_t fromCount = cornerCount;
    for (size_t c = 0; c < cutCount && fromCount > 0; ++c) {
        const HalfPlane& cut = cuts[c];
        size_t toCount = 0;
        for (size_t i = 0; i < fromCount; ++i) {
            const Vec2 a = from[i], b = from[(i + 1) % fromCount];
            const float da = Vec2::Dot(cut.normal, a) - cut.offset, db = Vec2::Dot(cut.normal, b) - cut.offset;
            if (da >= 0.0f && toCount < MAX_CORNERS) to[toCount++] = a;
            if ((da >= 0.0f) != (db >= 0.0f) && toCount < MAX_CORNERS) to[toCount++] = a + (b - a) * (da / (da - db));
        }
        from = to;
        fromCount = toCount;
    }
    if (fromCount == 0) return false;
    for (size_t c = 0; c < cutCount; ++c) AddPlane(cuts[c]);
    corners = from;
    cornerCount = fromCount;
    return true;
}

bool FieldBounds::Contains(Vec2 point, float tolerance) const {
    for (size_t i = 0; i < planeCount; ++i)
        if (Vec2::Dot(planes[i].normal, point) < planes[i].offset - tolerance) return false;
    return true;
}

Vec2 FieldBounds::Clamp(Vec2 point) const {
    if (Contains(point) || cornerCount == 0) return point;
    float low = corners[0].y, high = corners[0].y;
    for (size_t i = 1; i < cornerCount; ++i) {
        low = std::min(low, corners[i].y);
        high = std::max(high, corners[i].y);
    }
    const float z = std::clamp(point.y, low, high);
    // The field's width at that depth: where the line z crosses the polygon's edges.
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    for (size_t i = 0; i < cornerCount; ++i) {
        const Vec2 a = corners[i], b = corners[(i + 1) % cornerCount];
        if (a.y == z) {
            left = std::min(left, a.x);
            right = std::max(right, a.x);
        }
        if ((a.y < z && z < b.y) || (b.y < z && z < a.y)) {
            const float x = a.x + (b.x - a.x) * ((z - a.y) / (b.y - a.y));
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    if (left > right) return Vec2{corners[0].x, z}; // cannot happen for a z within the corners' range
    return Vec2{std::clamp(point.x, left, right), z};
}
