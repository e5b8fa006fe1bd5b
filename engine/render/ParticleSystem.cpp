#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/MathUtil.h"
#include "engine/random/Random.h"
#include "engine/render/ParticleWorld.h"
#include "engine/scene/SceneNode.h"

#include <algorithm>
#include <cmath>

namespace volley {

namespace {
// Cycles one update may run through; a step longer than this many cycles skips the rest.
constexpr int MAX_CYCLES_PER_UPDATE = 64;
constexpr float TIME_EPSILON = 1e-6f;
// A larger maximum grows the list as needed instead of reserving it all.
constexpr int MAX_RESERVED_PARTICLES = 1024;

// Visits the systems on `node` and its descendants, skipping inactive subtrees unless asked.
template <class F>
void VisitSystems(const SceneNode& node, F& action, bool includeInactive = false) {
    node.ForEachComponent<ParticleSystem>([&](ParticleSystem& system) {
        action(system);
        return true;
    });
    // Only descendants are tested for being active; the starting node's own systems are visited
    // whatever its state.
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        const SceneNode& child = node.Child(i);
        if (includeInactive || child.ActiveSelf()) VisitSystems(child, action, includeInactive);
    }
}
} // namespace

float MinMaxFloat::Pick(Random& random) const {
    if (mode == MinMaxMode::MMM_Constant) return constant;
    // Bounds given the wrong way round still work: a minimum of 3 and a maximum of 1 draw between
    // 1 and 3.
    return random.Range(std::min(constantMin, constantMax), std::max(constantMin, constantMax));
}

void ParticleSystem::Describe(FieldVisitor& visitor) {
    visitor.Field("duration", duration, Range{0.0f, 3600.0f});
    visitor.Field("looping", looping);
    visitor.Field("playOnAwake", playOnAwake);
    visitor.Field("startLifetime", startLifetime);
    visitor.Field("startSpeed", startSpeed);
    visitor.Field("startSize", startSize);
    visitor.Field("startColor", startColor);
    visitor.Field("rateOverTime", rateOverTime, Range{0.0f, MAX_RATE});
    visitor.Field("burstCount", burstCount, Range{0, MAX_PARTICLES});
    visitor.Field("gravityModifier", gravityModifier);
    visitor.Field("coneAngle", coneAngle, Range{0.0f, 180.0f});
    visitor.Field("maxParticles", maxParticles, Range{0, MAX_PARTICLES});
}

void ParticleSystem::OnEnable() {
    // The whole room when the effect appears: emitting later never grows the list.
    particles.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, MAX_RESERVED_PARTICLES)));
    Engine::Current().Particles().Add(*this);
    // Starts this system alone, so systems on child nodes keep to their own playOnAwake.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Engine::Current().Particles().Remove(*this);
    bPlaying = false;
    bEmitting = false;
    particles.clear();
}

template <class F>
void ParticleSystem::ForEachInEffect(bool withChildren, F&& action) {
    if (!withChildren) {
        action(*this);
        return;
    }
    // The node's own systems come first, this one among them.
    VisitSystems(Node(), action);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachInEffect(withChildren, [](ParticleSystem& system) {
        // A system that has stopped emitting but still has live particles counts as playing, so
        // Play leaves it alone until they die. Calling Stop first allows an immediate restart.
        if (system.bPlaying) return;
        system.bPlaying = true;
        system.bEmitting = true;
        system.bBurstDue = true;
        system.cycleTime = 0.0f;
        system.emitCarry = 0.0f;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEachInEffect(withChildren, [](ParticleSystem& system) {
        // The particle list is left alone, so Simulate goes on ageing the particles and IsAlive
        // stays true until the last one is gone.
        system.bPlaying = false;
        system.bEmitting = false;
        system.bBurstDue = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachInEffect(withChildren, [](ParticleSystem& system) { system.particles.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    bool alive = false;
    auto check = [&](const ParticleSystem& system) { alive = alive || system.bPlaying || !system.particles.empty(); };
    if (withChildren)
        VisitSystems(Node(), check);
    else
        check(*this);
    return alive;
}

float ParticleSystem::LargestStartLifetime(const SceneNode& root, bool includeInactive) {
    float largest = 0.0f;
    auto take = [&](const ParticleSystem& system) { largest = std::max(largest, system.StartLifetimeMax()); };
    VisitSystems(root, take, includeInactive);
    return largest;
}

void ParticleSystem::Emit(int count, Random& random) {
    // Negative when maxParticles was lowered below the live count; the check below then emits
    // nothing. With a maximum of 100 and 95 alive, a burst of 20 yields 5.
    const int room = std::max(0, maxParticles) - static_cast<int>(particles.size());
    count = std::min(count, room);
    if (count <= 0) return;
    const Vec3 origin = Node().Position();
    const Quat rotation = Node().Rotation();
    // Uniform over the spherical cap: cos(theta) evenly between cos(angle) and 1.
    const float cosAngle = std::cos(Clamp(coneAngle, 0.0f, 180.0f) * DEG2RAD);
    for (int i = 0; i < count; ++i) {
        Particle particle;
        // The order of the draws (lifetime, speed, size, then the two for direction) is part of a
        // seeded replay; reordering them changes every later result.
        particle.lifetime = startLifetime.Pick(random);
        const float speed = startSpeed.Pick(random);
        particle.size = startSize.Pick(random);
        // At 180 degrees cosAngle is -1, so cosTheta spans -1 to 1 and covers the whole sphere; at
        // 0 it is always 1, straight along the axis.
        const float cosTheta = 1.0f - random.Value() * (1.0f - cosAngle);
        // Rounding can push the difference just below zero, which would make the root NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = random.Value() * 2.0f * PI;
        const Vec3 direction = rotation * Vec3{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
        particle.position = origin;
        particle.velocity = direction * speed;
        particle.color = startColor;
        particles.push_back(particle);
    }
}

void ParticleSystem::Simulate(float dt, Random& random) {
    // Written as a negation so that a NaN step is refused too.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    const Vec3 fall{0.0f, -GRAVITY * gravityModifier * dt, 0.0f};
    particles.erase(std::remove_if(particles.begin(), particles.end(),
                                   [&](Particle& particle) {
                                       particle.age += dt;
                                       // Also drops a NaN or non-positive lifetime at once.
                                       if (!(particle.age < particle.lifetime)) return true;
                                       // Velocity changes before position, so a step already moves
                                       // with its own gravity. Survivors keep their order, oldest
                                       // first.
                                       particle.velocity += fall;
                                       particle.position += particle.velocity * dt;
                                       return false;
                                   }),
                    particles.end());
    if (bEmitting) {
        // A NaN duration fails the comparison and also becomes MIN_DURATION, which keeps the cycle
        // length above zero for the loop and fmod.
        const float cycle = duration >= MIN_DURATION ? duration : MIN_DURATION;
        const float rate = rateOverTime > 0.0f ? rateOverTime : 0.0f;
        float left = dt;
        for (int cycles = 0; bEmitting; ++cycles) {
            if (cycles == MAX_CYCLES_PER_UPDATE) {
                // Keeps the place within the cycle while dropping the skipped cycles' particles.
                // The burst left due by the last completed cycle fires on the next update.
                cycleTime = std::fmod(cycleTime + left, cycle);
                break;
            }
            if (bBurstDue) {
                bBurstDue = false;
                Emit(burstCount, random);
            }
            // Within a rounding error of the cycle's end counts as reaching it, so that float
            // leftovers do not open an extra sliver of a cycle.
            const bool reachesEnd = left >= cycle - cycleTime - TIME_EPSILON;
            // Splits the step at the cycle's end: 4.9 s into a 5 s cycle with 0.25 s left, this
            // slice is 0.1 and the other 0.15 runs in the next cycle.
            const float slice = reachesEnd ? std::max(0.0f, cycle - cycleTime) : left;
            // Carries fractions between updates: at 10 per second and steps of 0.016 s, each adds
            // 0.16, so the seventh reaches 1.12, emits one and keeps 0.12. Particles refused for
            // lack of room are not owed later.
            emitCarry += rate * slice;
            const float whole = std::floor(emitCarry);
            emitCarry -= whole;
            Emit(static_cast<int>(whole), random);
            cycleTime = reachesEnd ? cycle : cycleTime + slice;
            left -= slice;
            if (reachesEnd) {
                if (looping) {
                    cycleTime = 0.0f;
                    // Fires on the next pass, or on the next update if this step is used up.
                    bBurstDue = true;
                } else {
                    bEmitting = false;
                }
            }
            if (!(left > TIME_EPSILON)) break;
        }
    }
    // Tested after emission, so particles spawned in this step keep the system playing.
    if (bPlaying && !bEmitting && particles.empty()) bPlaying = false;
}

} // namespace volley
