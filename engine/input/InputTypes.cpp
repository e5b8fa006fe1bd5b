/*
 * Adds nothing to the registry: input has no types to register.
 */
#include "engine/input/InputTypes.h"

#include "engine/data/TypeRegistry.h"

namespace volley {

void RegisterInputTypes(TypeRegistry&) {}

} // namespace volley
