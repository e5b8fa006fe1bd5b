#pragma once
// MeshRenderer: draws a primitive shape with a flat-shaded material at its node. Data only;
// the front end draws it while the component is active and enabled (SetEnabled(false) hides
// it without touching the node).
//
// Unit shapes, in the node's local axes, centred on the origin, before `size` and the node's
// scale: box 1 x 1 x 1; sphere of diameter 1; capsule and cylinder of diameter 1 and height 2
// along y (the default capsule collider's size); cone of base diameter 1 and height 1 with its
// tip towards +y; plane 1 x 1 in x and z, facing +y, seen from both sides.

#include "engine/data/FieldVisitor.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <memory>
#include <span>

namespace volley {

enum class PrimitiveShape : int { PS_Box, PS_Sphere, PS_Capsule, PS_Cylinder, PS_Cone, PS_Plane };

inline std::span<const EnumName> DescribeEnum(PrimitiveShape) {
    static constexpr EnumName names[] = {{"Box", 0},      {"Sphere", 1}, {"Capsule", 2},
                                         {"Cylinder", 3}, {"Cone", 4},   {"Plane", 5}};
    return names;
}

class MeshRenderer : public Component {
public:
    /// Colour used when no material is set.
    static constexpr Color DEFAULT_COLOR{0.8f, 0.8f, 0.8f, 1.0f};

    void Describe(FieldVisitor& visitor) override;

    PrimitiveShape Shape() const { return shape; }
    void SetShape(PrimitiveShape value) { shape = value; }
    /// The material asset, shared with every renderer that uses it; may be empty.
    const Ref<Material>& SharedMaterial() const { return material; }
    /// Draws with `value` from now on; drops this renderer's own material, if it had one.
    void SetMaterial(Ref<Material> value);
    /// This renderer's own material, made on the first call as a copy of the shared one (or of
    /// DEFAULT_COLOR without one) and drawn instead of it from then on: a change to it shows on
    /// this object only. It lives as long as the renderer and is never cloned with it.
    Material& OwnMaterial();
    bool HasOwnMaterial() const { return ownMaterial != nullptr; }
    /// The colour drawn: the own material's, else the shared material's, else DEFAULT_COLOR.
    Color BaseColor() const;

    /// Extent of the shape along the node's local axes, multiplying the unit shape.
    Vec3 Size() const { return size; }
    void SetSize(Vec3 value) { size = value; }
    /// Centre of the shape in the node's local axes (before the node's scale).
    Vec3 Offset() const { return offset; }
    void SetOffset(Vec3 value) { offset = value; }

private:
    PrimitiveShape shape = PrimitiveShape::PS_Box;
    Ref<Material> material;
    std::unique_ptr<Material> ownMaterial;
    Vec3 size = Vec3::One();
    Vec3 offset;
};

} // namespace volley
