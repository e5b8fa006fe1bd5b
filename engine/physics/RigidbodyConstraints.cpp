/*
 * Hands the six freeze flags to a visitor one at a time, each under its own member name, so every
 * axis is a separate field.
 */
#include "engine/physics/RigidbodyConstraints.h"

#include "engine/data/FieldVisitor.h"

namespace volley {

void RigidbodyConstraints::Describe(FieldVisitor& visitor) {
    visitor.Field("freezePositionX", freezePositionX);
    visitor.Field("freezePositionY", freezePositionY);
    visitor.Field("freezePositionZ", freezePositionZ);
    visitor.Field("freezeRotationX", freezeRotationX);
    visitor.Field("freezeRotationY", freezeRotationY);
    visitor.Field("freezeRotationZ", freezeRotationZ);
}

} // namespace volley
