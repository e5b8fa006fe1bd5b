#pragma once
// PhysicsWorld: rigid bodies and colliders of the running scenes, stepped by the engine.

#include <filesystem>

namespace volley {

class BuildSettings;

class PhysicsWorld {
public:
    /// Reads the layer collision matrix and world settings from the assets folder (may be empty).
    void Configure(const BuildSettings& build, const std::filesystem::path& assetsDir);
    /// Advances every body by one fixed step of `dt` seconds.
    void Step(float dt);
    /// Calls OnTriggerEnter for the pairs that began to touch in the last step.
    void DispatchTriggerEnters();
};

} // namespace volley
