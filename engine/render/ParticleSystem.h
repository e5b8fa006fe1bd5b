#pragma once
// ParticleSystem: emits particles from its node; the particle world moves them once per frame
// after the animation update, in world space, drawing randomness from the engine's seeded
// source so a seeded run replays exactly. Data and simulation only; the front end draws the
// particles as small camera-facing squares that fade out over their life.
//
// A cycle lasts `duration` seconds (at least MIN_DURATION): `burstCount` particles at its start,
// then `rateOverTime` per second. A looping system starts the next cycle at once; one that
// does not loop stops emitting and finishes when its last particle dies. Particles leave the
// node's position inside a cone of `coneAngle` degrees around its forward axis (180: every
// direction) and fall with `gravityModifier` times the world's gravity.
//
// Playing with children covers the systems on the node's active descendants too, which is
// how an effect made of several systems is started and stopped as one.

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/render/MinMaxFloat.h"
#include "engine/scene/Component.h"

#include <span>
#include <vector>

namespace volley {

class Random;

struct Particle {
    Vec3 position; // world space
    Vec3 velocity; // world units per second
    Color color;
    float size = 1.0f;     // world units across
    float age = 0.0f;      // seconds since emission
    float lifetime = 1.0f; // seconds it lives
};

class ParticleSystem : public Component {
public:
    /// Shortest cycle; a shorter `duration` counts as this, so a cycle can never be empty.
    static constexpr float MIN_DURATION = 0.05f;
    /// Bounds of maxParticles and burstCount, and of rateOverTime (per second).
    static constexpr int MAX_PARTICLES = 10000;
    static constexpr float MAX_RATE = 10000.0f;
    /// Downward acceleration that `gravityModifier` scales, world units per second squared.
    static constexpr float GRAVITY = 9.81f;

    void Describe(FieldVisitor& visitor) override;

    /// Starts a cycle from its beginning unless already playing; particles still alive stay.
    void Play(bool withChildren = true);
    /// Ends emission; particles already out live their lives. IsPlaying() is false at once.
    void Stop(bool withChildren = true);
    /// Removes every particle.
    void Clear(bool withChildren = true);
    /// Played, not stopped, and not yet finished.
    bool IsPlaying() const { return bPlaying; }
    /// Emitting particles now (playing, and for a system that does not loop, within its cycle).
    bool IsEmitting() const { return bEmitting; }
    /// Playing or still showing particles; with children, any of the effect's systems.
    bool IsAlive(bool withChildren = true) const;

    /// Largest start lifetime a particle can get, in seconds.
    float StartLifetimeMax() const { return startLifetime.Max(); }
    /// Largest StartLifetimeMax over the systems on `root` and its active descendants (all of
    /// them with `includeInactive`); 0 if none.
    static float LargestStartLifetime(const SceneNode& root, bool includeInactive = false);

    /// Live particles, oldest first; valid until the next particle update.
    std::span<const Particle> Particles() const { return particles; }
    int ParticleCount() const { return static_cast<int>(particles.size()); }

    /// Advances by `dt` scaled seconds. Called by the particle world.
    void Simulate(float dt, Random& random);

    // Settings, as authored; the class defaults stand in the initialisers.
    float duration = 5.0f;  // seconds per cycle
    bool looping = true;
    bool playOnAwake = true; // plays each time it is enabled
    MinMaxFloat startLifetime = MinMaxFloat::Constant(5.0f); // seconds
    MinMaxFloat startSpeed = MinMaxFloat::Constant(5.0f);    // world units per second
    MinMaxFloat startSize = MinMaxFloat::Constant(1.0f);     // world units
    Color startColor = Color::White();
    float rateOverTime = 10.0f; // particles per second
    int burstCount = 0;         // particles at the start of each cycle
    float gravityModifier = 0.0f;
    float coneAngle = 25.0f; // degrees
    int maxParticles = 1000;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class F>
    void ForEachInEffect(bool withChildren, F&& action);
    void Emit(int count, Random& random);

    std::vector<Particle> particles;
    float cycleTime = 0.0f;  // seconds into the current cycle
    float emitCarry = 0.0f;  // fraction of a particle owed by the rate
    bool bPlaying = false;
    bool bEmitting = false;
    bool bBurstDue = false;
};

} // namespace volley
