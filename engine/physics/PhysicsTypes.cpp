/*
 * Fills a type registry with the four physics component classes, each under a string equal to its
 * class name, in a single call at setup.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace volley {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.RegisterComponent<Rigidbody>("Rigidbody");
    registry.RegisterComponent<SphereCollider>("SphereCollider");
    registry.RegisterComponent<CapsuleCollider>("CapsuleCollider");
    registry.RegisterComponent<Ragdoll>("Ragdoll");
}

} // namespace volley
