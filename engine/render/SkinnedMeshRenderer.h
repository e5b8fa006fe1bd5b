#pragma once
// SkinnedMeshRenderer: the renderer of an animated character model. Drawn like a
// MeshRenderer; a separate type so gameplay can find a character's body
// (GetComponentInChildren<SkinnedMeshRenderer>) apart from props and markers, and swap its
// material when the character joins the crowd or dies.

#include "engine/render/MeshRenderer.h"

namespace volley {

class SkinnedMeshRenderer : public MeshRenderer {
public:
    SkinnedMeshRenderer() { SetShape(PrimitiveShape::PS_Capsule); }
};

} // namespace volley
