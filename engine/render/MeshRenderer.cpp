/*
 * Resolves a renderer's colour from its own material first, then the shared one, then a default.
 */
#include "engine/render/MeshRenderer.h"

namespace volley {

void MeshRenderer::Describe(FieldVisitor& visitor) {
    visitor.Field("shape", shape);
    visitor.Field("material", material);
    visitor.Field("size", size);
    visitor.Field("offset", offset);
}

void MeshRenderer::SetMaterial(Ref<Material> value) {
    material = std::move(value);
    // BaseColor prefers the own material, which would otherwise hide the new one. References from
    // OwnMaterial dangle afterwards.
    ownMaterial.reset();
}

Material& MeshRenderer::OwnMaterial() {
    if (!ownMaterial) {
        ownMaterial = std::make_unique<Material>();
        // Copied once; later shared changes don't reach it.
        if (const Material* shared = material.UnsafeGet()) ownMaterial->CopyPropertiesFrom(*shared);
        else ownMaterial->color = DEFAULT_COLOR;
    }
    return *ownMaterial;
}

Color MeshRenderer::BaseColor() const {
    if (ownMaterial) return ownMaterial->color;
    const Material* shared = material.UnsafeGet();
    return shared ? shared->color : DEFAULT_COLOR;
}

} // namespace volley
