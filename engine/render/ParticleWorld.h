#pragma once
// ParticleWorld: simulates the particles of every enabled particle system once per frame, in
// the order the systems were enabled. The Engine owns one (Engine::Particles()) and calls
// Update after the animation update.

#include "engine/scene/Ref.h"

#include <vector>

namespace volley {

class ParticleSystem;

class ParticleWorld {
public:
    /// Advances particles by `dt` scaled seconds.
    void Update(float dt);

    /// Called by ParticleSystem when it is enabled and disabled.
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);

private:
    std::vector<RefBase> systems;
    std::vector<RefBase> snapshot;
};

} // namespace volley
