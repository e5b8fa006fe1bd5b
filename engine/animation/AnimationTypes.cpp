/*
 * Registers the Animator component and the AnimatorController asset, the latter under the "type"
 * name its JSON files carry.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/data/TypeRegistry.h"

namespace volley {

void RegisterAnimationTypes(TypeRegistry& registry) {
    registry.RegisterComponent<Animator>("Animator");
    registry.RegisterAsset<AnimatorController>("AnimatorController");
}

} // namespace volley
