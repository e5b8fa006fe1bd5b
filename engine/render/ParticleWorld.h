#pragma once
// ParticleWorld: simulates the particles of every playing particle system once per frame.

namespace volley {

class ParticleWorld {
public:
    /// Advances particles by `dt` scaled seconds.
    void Update(float dt);
};

} // namespace volley
