#pragma once
// SkinnedMeshRenderer: the renderer of an animated character model. Drawn like a
// MeshRenderer; a separate type so gameplay can find a character's body
// (GetComponentInChildren<SkinnedMeshRenderer>) apart from props and markers, and swap its
// material when the character joins the crowd or dies.
//
// With a `figure` other than None the front end draws that Figure (posed by the Animator on
// the same node, if any) in the material's colour instead of the single shape. Arrows use it
// too, for their head and fletching.

#include "engine/math/MathUtil.h"
#include "engine/render/Figure.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace volley {

class SkinnedMeshRenderer : public MeshRenderer {
public:
    SkinnedMeshRenderer() { SetShape(PrimitiveShape::PS_Capsule); }

    void Describe(FieldVisitor& visitor) override {
        MeshRenderer::Describe(visitor);
        visitor.Field("figure", figure);
    }

    FigureKind Kind() const { return figure; }
    void SetKind(FigureKind value) { figure = value; }

    /// How white the model is drawn, 0..1: looks only, never read by gameplay nor saved.
    float Flash() const { return flash; }
    void SetFlash(float value) { flash = std::isfinite(value) ? Clamp01(value) : 0.0f; }

private:
    FigureKind figure = FigureKind::FK_None;
    float flash = 0.0f;
};

} // namespace volley
