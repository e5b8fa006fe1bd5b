#include "engine/render/ParticleWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeName.h"
#include "engine/io/Log.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>

namespace volley {

void ParticleWorld::Update(float dt) {
    if (!(dt > 0.0f)) return;
    Random& random = Engine::Current().GetRandom();
    snapshot = systems;
    for (RefBase& ref : snapshot) {
        auto* system = static_cast<ParticleSystem*>(ref.UnsafeObject());
        if (!system || !system->IsActiveAndEnabled()) continue;
        try {
            system->Simulate(dt, random);
        } catch (...) {
            LogCurrentException();
        }
    }
    snapshot.clear();
}

void ParticleWorld::Add(ParticleSystem& system) {
    RefBase ref(&system);
    if (std::find(systems.begin(), systems.end(), ref) == systems.end()) systems.push_back(std::move(ref));
}

void ParticleWorld::Remove(ParticleSystem& system) {
    const RefBase ref(&system);
    // Entries whose reference tests empty go in the same sweep; Update only skips them.
    systems.erase(std::remove_if(systems.begin(), systems.end(),
                                 [&](const RefBase& entry) { return entry == ref || !entry; }),
                  systems.end());
}

} // namespace volley
