#include "engine/render/MeshRenderer.h"

namespace volley {

void MeshRenderer::Describe(FieldVisitor& visitor) {
    visitor.Field("shape", shape);
    visitor.Field("material", material);
    visitor.Field("size", size);
    visitor.Field("offset", offset);
}

Color MeshRenderer::BaseColor() const {
    const Material* shared = material.UnsafeGet();
    return shared ? shared->color : DEFAULT_COLOR;
}

} // namespace volley
