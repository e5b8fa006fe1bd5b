#pragma once
// LineRenderer: a polyline of flat colour drawn as a ribbon `width` world units wide that
// turns to face the camera. Data only; the front end draws it while active and enabled.

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

#include <span>
#include <vector>

namespace volley {

class LineRenderer : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    int PositionCount() const { return static_cast<int>(positions.size()); }
    /// Grows with points at the origin or drops points from the end; negative counts as 0.
    void SetPositionCount(int count);
    /// Throws std::out_of_range for an index outside 0..PositionCount() - 1.
    void SetPosition(int index, Vec3 position);
    Vec3 Position(int index) const;
    /// Point `index` in world space: as stored when useWorldSpace, else through the node.
    Vec3 WorldPosition(int index) const;
    std::span<const Vec3> Positions() const { return positions; }

    float Width() const { return width; }
    void SetWidth(float value) { width = value; }
    Color LineColor() const { return color; }
    void SetColor(Color value) { color = value; }
    bool UseWorldSpace() const { return useWorldSpace; }
    void SetUseWorldSpace(bool value) { useWorldSpace = value; }

private:
    void CheckIndex(int index) const;

    std::vector<Vec3> positions;
    float width = 0.1f; // world units
    Color color = Color::White();
    bool useWorldSpace = true;
};

} // namespace volley
