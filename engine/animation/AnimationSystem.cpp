#include "engine/animation/AnimationSystem.h"

namespace volley {

void AnimationSystem::Update(float) {}

} // namespace volley
