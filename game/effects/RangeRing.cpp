#include "game/effects/RangeRing.h"

#include <cmath>

void RangeRing::Describe(FieldVisitor& v) {
    v.Field("radius", radius);
    if (!(radius >= 0.0f)) v.Refuse("radius", "must not be negative");
    v.Field("width", width);
    if (!(width >= 0.0f)) v.Refuse("width", "must not be negative");
    v.Field("color", color);
    v.Field("edgeColor", edgeColor);
    v.Field("fillColor", fillColor);
}

float RangeRing::WorldRadius() const {
    return radius * std::fabs(Node().LossyScale().x);
}
