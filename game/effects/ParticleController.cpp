#include "game/effects/ParticleController.h"

#include <algorithm>

void ParticleController::Describe(FieldVisitor& v) {
    v.Field("particleParent", particleParent);
}

float ParticleController::LargestStartLifetime(const SceneNode& root) {
    float largest = 0.0f;
    for (const volley::ParticleSystem* system : root.GetComponents<volley::ParticleSystem>())
        largest = std::max(largest, system->StartLifetimeMax());
    for (size_t i = 0; i < root.ChildCount(); ++i) largest = std::max(largest, LargestStartLifetime(root.Child(i)));
    return largest;
}

void ParticleController::OnCreate() {
    if (!particleParent) particleParent = GetComponent<volley::ParticleSystem>();
    if (volley::ParticleSystem* root = particleParent.UnsafeGet()) maxParticleLifetime = LargestStartLifetime(root->Node());
}

void ParticleController::OnFirstFrame() {
    // An effect without any system is a data slip; it still goes away rather than linger.
    if (volley::ParticleSystem* root = particleParent.UnsafeGet()) root->Play(true);
    Engine::Current().Destroy(Node(), maxParticleLifetime + DESTROY_MARGIN);
}
