#pragma once
// FieldBounds: where on the ground a member of the crowd may stand. It starts as the level's own
// rectangle and is cut down to what a camera shows of a whole character: feet and head inside
// the visible part of the screen, the body's radius away from its edges. Points are (x, z) on
// the ground. The result is a convex polygon; building it costs a few dozen multiplications,
// reading it allocates nothing.
//
//   FieldBounds field(levelMin, levelMax);            // a new one whenever the view changes:
//   field.CutToView(view, groundY, radius, height);   // cuts add up
//   Vec2 kept = field.Clamp(wanted);

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

#include <array>
#include <span>

/// What a camera shows: rays from `eye` along `corners`, the directions through the four corners
/// of the visible part of the screen taken in turn round it (either way round).
struct FieldView {
    volley::Vec3 eye;
    std::array<volley::Vec3, 4> corners;
};

class FieldBounds {
public:
    /// The rectangle from `levelMin` to `levelMax` (x, z); a reversed axis collapses to its first value.
    FieldBounds(volley::Vec2 levelMin, volley::Vec2 levelMax);

    /// Keeps the part of the field where a character standing at height `groundY`, `height` tall
    /// and `radius` round, is seen whole through `view`. Returns false, and keeps the field as it
    /// was, when the view would leave nothing (a screen all HUD, a camera looking away): better
    /// the level's ground than none.
    bool CutToView(const FieldView& view, float groundY, float radius, float height);

    /// Whether `point` is on the field, allowing `tolerance` world units outside it.
    bool Contains(volley::Vec2 point, float tolerance = 0.0f) const;
    /// `point` itself when it is on the field; otherwise its z limited to the field's z range,
    /// then its x limited to the field's width at that z. So a move into an edge keeps its part
    /// along the edge, and a push straight at a side that leans (the view narrows towards the
    /// camera) stops there instead of creeping along it towards the enemies.
    volley::Vec2 Clamp(volley::Vec2 point) const;
    /// The polygon's corners, counter-clockwise seen from above (x right, z up). Valid until the
    /// next CutToView.
    std::span<const volley::Vec2> Corners() const { return {corners.data(), cornerCount}; }

private:
    // Inside when Dot(normal, p) >= offset; the normal has unit length, so offsets are distances.
    struct HalfPlane {
        volley::Vec2 normal;
        float offset;
    };
    static constexpr size_t MAX_PLANES = 12;  // the rectangle's 4, and the view's 4 edges at feet and head
    static constexpr size_t MAX_CORNERS = MAX_PLANES + 4; // each cut adds at most one corner

    void AddPlane(HalfPlane plane);

    std::array<HalfPlane, MAX_PLANES> planes{};
    size_t planeCount = 0;
    std::array<volley::Vec2, MAX_CORNERS> corners{};
    size_t cornerCount = 0;
};
