#include "engine/physics/PhysicsWorld.h"

namespace volley {

void PhysicsWorld::Configure(const BuildSettings&, const std::filesystem::path&) {}

void PhysicsWorld::Step(float) {}

void PhysicsWorld::DispatchTriggerEnters() {}

} // namespace volley
