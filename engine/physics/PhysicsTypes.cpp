#include "engine/physics/PhysicsTypes.h"

#include "engine/data/TypeRegistry.h"

namespace volley {

void RegisterPhysicsTypes(TypeRegistry&) {}

} // namespace volley
