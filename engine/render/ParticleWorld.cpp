#include "engine/render/ParticleWorld.h"

namespace volley {

void ParticleWorld::Update(float) {}

} // namespace volley
