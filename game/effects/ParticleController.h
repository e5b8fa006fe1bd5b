#pragma once
// ParticleController: gives a particle effect a lifetime of its own. On its first frame it plays
// the effect (the root system with its child systems) and destroys its own node
// MaxParticleLifetime() + 0.1 seconds of scaled time later, once the longest-lived particles
// can be gone, whatever the emission settings. The explosive arrow attaches one to each effect
// it leaves in the world.
//
// An effect from the scene's pool goes back to it at that moment instead (the controller is
// destroyed in its place; see ScenePool::ReleaseWith).
//
// Attach it before the node's first frame: the lifetime is measured when it is created, so
// systems added below the effect afterwards do not lengthen it.

#include "game/core/EngineTypes.h"

#include "engine/render/ParticleSystem.h"

class ParticleController : public Component {
public:
    /// Head room after the longest start lifetime, seconds.
    static constexpr float DESTROY_MARGIN = 0.1f;

    void Describe(FieldVisitor& visitor) override;

    /// The largest start lifetime over the effect's systems, seconds; 0 before OnCreate or
    /// when the effect holds no system.
    float MaxParticleLifetime() const { return maxParticleLifetime; }
    const Ref<volley::ParticleSystem>& ParticleParent() const { return particleParent; }

    /// Largest start lifetime over every particle system on `root` and below it, inactive
    /// nodes included (one may be switched on while the effect plays); 0 when there is none.
    static float LargestStartLifetime(const SceneNode& root);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    Ref<volley::ParticleSystem> particleParent; // unset: the system on this node
    float maxParticleLifetime = 0.0f;           // seconds, computed when created
};
