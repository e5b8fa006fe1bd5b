/*
 * Hands the tint and raycast flag to a visitor, but not the state tint.
 */
#include "engine/ui/Graphic.h"

#include "engine/data/FieldVisitor.h"

namespace volley {

void Graphic::Describe(FieldVisitor& visitor) {
    visitor.Field("color", color);
    visitor.Field("raycastTarget", raycastTarget);
}

} // namespace volley
