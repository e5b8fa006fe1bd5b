#pragma once
// Registers the engine's input component and asset types with a registry.

namespace volley {

class TypeRegistry;

void RegisterInputTypes(TypeRegistry& registry);

} // namespace volley
