/*
 * Exposes a material's single colour to field visitors for data handling.
 */
#include "engine/render/Material.h"

#include "engine/data/FieldVisitor.h"

namespace volley {

void Material::Describe(FieldVisitor& visitor) {
    visitor.Field("color", color);
}

} // namespace volley
