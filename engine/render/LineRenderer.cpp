/*
 * Stores a polyline's points with its width, colour and space flag. Both single-point accessors
 * pass the same bounds check, and the world-space lookup goes through the checked read, so it
 * throws on the same indices.
 */
#include "engine/render/LineRenderer.h"

#include "engine/data/FieldVisitor.h"
#include "engine/scene/SceneNode.h"

#include <stdexcept>
#include <string>

namespace volley {

void LineRenderer::Describe(FieldVisitor& visitor) {
    visitor.Field("positions", positions);
    visitor.Field("width", width);
    visitor.Field("color", color);
    visitor.Field("useWorldSpace", useWorldSpace);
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

} // namespace volley
