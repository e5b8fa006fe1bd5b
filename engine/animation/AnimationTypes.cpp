#include "engine/animation/AnimationTypes.h"

#include "engine/data/TypeRegistry.h"

namespace volley {

void RegisterAnimationTypes(TypeRegistry&) {}

} // namespace volley
