/*
 * Measures the effect's longest start lifetime at creation, then on the first frame plays it and
 * schedules its release from that measure.
 */
#include "game/effects/ParticleController.h"

#include "game/toolkit/ScenePool.h"

void ParticleController::Describe(FieldVisitor& v) {
    v.Field("particleParent", particleParent);
}

float ParticleController::LargestStartLifetime(const SceneNode& root) {
    return volley::ParticleSystem::LargestStartLifetime(root, true);
}

void ParticleController::OnCreate() {
    if (!particleParent) particleParent = GetComponent<volley::ParticleSystem>();
    // Measured from the root system's node, which need not be the controller's own.
    if (volley::ParticleSystem* root = particleParent.UnsafeGet()) maxParticleLifetime = LargestStartLifetime(root->Node());
}

void ParticleController::OnFirstFrame() {
    // An effect without any system is a data slip; it still goes away rather than linger.
    if (volley::ParticleSystem* root = particleParent.UnsafeGet()) root->Play(true);
    // A longest lifetime of 2 seconds releases at 2.1; with no system it is 0.1.
    ScenePool::ReleaseWith(*this, maxParticleLifetime + DESTROY_MARGIN);
}

void ParticleController::OnDestroy() {
    ScenePool::ReturnFrom(*this);
}
