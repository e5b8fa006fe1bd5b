/*
 * Refuses settings the fade cannot work with, and scales the disc's radius and alpha linearly with
 * height.
 */
#include "game/effects/BlobShadow.h"

#include "engine/math/MathUtil.h"

void BlobShadow::Describe(FieldVisitor& v) {
    v.Field("radius", radius);
    // Negated so that NaN, which fails every comparison, is refused too.
    if (!(radius >= 0.0f)) v.Refuse("radius", "must not be negative");
    v.Field("alpha", alpha);
    if (!(alpha >= 0.0f && alpha <= 1.0f)) v.Refuse("alpha", "must be between 0 and 1");
    v.Field("fadeHeight", fadeHeight);
    if (!(fadeHeight > 0.0f)) v.Refuse("fadeHeight", "must be positive");
}

BlobShadow::Footprint BlobShadow::At(float height) const {
    // A little below the ground still counts as on it (feet, rounding).
    if (!(height >= -0.05f)) return {};
    const float t = volley::Clamp01(height / fadeHeight);
    if (t >= 1.0f) return {};
    // With the defaults, height 3 gives t = 0.5, radius 0.375 and alpha 0.3.
    return {radius * (1.0f - 0.5f * t), alpha * (1.0f - t)};
}
