/*
 * Binds each render class to the name string it is registered under, components and assets through
 * separate calls.
 */
#include "engine/render/RenderTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/render/BlockWall.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PickupGlow.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace volley {

void RegisterRenderTypes(TypeRegistry& registry) {
    registry.RegisterComponent<Camera>("Camera");
    registry.RegisterComponent<MeshRenderer>("MeshRenderer");
    // Derives from MeshRenderer but has an entry of its own, so the two stay distinct types by
    // name.
    registry.RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    registry.RegisterComponent<LineRenderer>("LineRenderer");
    registry.RegisterComponent<ParticleSystem>("ParticleSystem");
    registry.RegisterComponent<BlockWall>("BlockWall");
    registry.RegisterComponent<PickupGlow>("PickupGlow");
    // An asset rather than a component: PickupGlow, for one, holds it through a Ref.
    registry.RegisterAsset<Material>("Material");
}

} // namespace volley
