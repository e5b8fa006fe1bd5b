#include "engine/render/RenderTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

namespace volley {

void RegisterRenderTypes(TypeRegistry& registry) {
    registry.RegisterComponent<Camera>("Camera");
    registry.RegisterAsset<Material>("Material");
}

} // namespace volley
