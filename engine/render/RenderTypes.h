#pragma once
// Registers the engine's render component and asset types with a registry.

namespace volley {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& registry);

} // namespace volley
