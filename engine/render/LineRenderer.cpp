#include "engine/render/LineRenderer.h"

#include "engine/data/FieldVisitor.h"
#include "engine/scene/SceneNode.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace volley {

void LineRenderer::Describe(FieldVisitor& visitor) {
    visitor.Field("positions", positions);
    visitor.Field("width", width);
    visitor.Field("color", color);
    visitor.Field("useWorldSpace", useWorldSpace);
    visitor.Field("curved", bCurved);
}

void LineRenderer::SetPositionCount(int count) {
    // A negative int cast straight to size_t would ask for a huge vector.
    positions.resize(count > 0 ? static_cast<size_t>(count) : 0u);
}

void LineRenderer::CheckIndex(int index) const {
    // On an empty line every index fails, 0 included, and the message reads "outside 0..-1".
    if (index < 0 || index >= PositionCount())
        throw std::out_of_range("line renderer point " + std::to_string(index) + " outside 0.." +
                                std::to_string(PositionCount() - 1) + " on " + Node().Path());
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    CheckIndex(index);
    positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::Position(int index) const {
    CheckIndex(index);
    return positions[static_cast<size_t>(index)];
}

Vec3 LineRenderer::WorldPosition(int index) const {
    const Vec3 point = Position(index);
    return useWorldSpace ? point : Node().TransformPoint(point);
}

Vec3 LineRenderer::CurvePoint(float t) const {
    CheckIndex(0);
    t = std::clamp(t, 0.0f, 1.0f);
    // De Casteljau: a few points only, so a small copy on the stack would do as well as any.
    Vec3 points[MAX_CURVE_POINTS];
    const int count = std::min(PositionCount(), MAX_CURVE_POINTS);
    for (int i = 0; i < count; ++i) points[i] = WorldPosition(i);
    for (int level = count - 1; level > 0; --level)
        for (int i = 0; i < level; ++i) points[i] = points[i] + (points[i + 1] - points[i]) * t;
    return points[0];
}

} // namespace volley
