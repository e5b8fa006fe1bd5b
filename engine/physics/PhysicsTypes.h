#pragma once
// Registers the engine's physics component and asset types with a registry.

namespace volley {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

} // namespace volley
