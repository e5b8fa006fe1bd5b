#pragma once
// LineRenderer: a polyline of flat colour drawn as a ribbon `width` world units wide that
// turns to face the camera. Data only; the front end draws it while active and enabled.
// A curved line is drawn as the smooth curve its points steer (a Bezier curve: through the
// first and the last point, pulled towards those between), so three points make an arc.

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

#include <span>
#include <vector>

namespace volley {

class LineRenderer : public Component {
public:
    /// Points a curved line is steered by; those after are not part of the curve.
    static constexpr int MAX_CURVE_POINTS = 8;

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
    bool Curved() const { return bCurved; }
    void SetCurved(bool value) { bCurved = value; }
    /// The curve's point at `t` in [0, 1] (clamped), in world space: the first point at 0, the
    /// last at 1. For three points the middle one is reached only halfway: the arc through
    /// (0,0,0), (5,10,0), (10,0,0) peaks at (5,5,0). Needs at least one point.
    Vec3 CurvePoint(float t) const;

private:
    void CheckIndex(int index) const;

    std::vector<Vec3> positions;
    float width = 0.1f; // world units
    Color color = Color::White();
    bool useWorldSpace = true;
    bool bCurved = false;
};

} // namespace volley
