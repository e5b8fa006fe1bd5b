/*
 * Adds the shape and fill fields to those of Graphic, and limits fill amounts to 0..1.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace volley {

void Image::Describe(FieldVisitor& visitor) {
    Graphic::Describe(visitor);
    visitor.Field("shape", shape);
    visitor.Field("cornerRadius", cornerRadius);
    visitor.Field("fillMethod", fillMethod);
    visitor.Field("fillAmount", fillAmount);
}

float Image::Sanitized(float value) {
    // NaN fails both comparisons below and would come out unchanged.
    if (std::isnan(value)) return 0.0f;
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

} // namespace volley
