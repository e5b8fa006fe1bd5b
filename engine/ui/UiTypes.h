#pragma once
// Registers the engine's ui component and asset types with a registry.

namespace volley {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);

} // namespace volley
