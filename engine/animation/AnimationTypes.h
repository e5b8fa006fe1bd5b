#pragma once
// Registers the engine's animation component and asset types with a registry.

namespace volley {

class TypeRegistry;

void RegisterAnimationTypes(TypeRegistry& registry);

} // namespace volley
