/*
 * Sets the renderer's flash to 1 on a health change and lets the frame updates run it down to 0.
 * The flash level lives in the renderer, so nothing here tracks time. Without a renderer the
 * component never subscribes and stays idle.
 */
#include "game/effects/HitFlash.h"

#include "game/enemies/HealthComponent.h"

#include "engine/render/SkinnedMeshRenderer.h"

#include <cmath>

void HitFlash::Describe(FieldVisitor& v) {
    v.Field("duration", duration);
    if (!(duration > 0.0f) || !std::isfinite(duration)) v.Refuse("duration", "must be a number of seconds above 0");
}

void HitFlash::OnCreate() {
    body = Node().GetComponent<volley::SkinnedMeshRenderer>();
    if (!body) {
        volley::Log::Warning("HitFlash on '" + Node().Name() + "' has no SkinnedMeshRenderer on its node");
        return;
    }
    if (HealthComponent* found = Node().GetComponentInParent<HealthComponent>()) {
        health = found;
        found->OnHealthChanged.Add(this, &HitFlash::HealthChangedHandler);
    }
}

void HitFlash::OnUpdate() {
    volley::SkinnedMeshRenderer* renderer = body.UnsafeGet();
    if (!renderer || renderer->Flash() <= 0.0f) return;
    // Linear fade: at duration 0.12 a frame of 0.03 seconds takes off 0.25, so four such frames
    // end it.
    renderer->SetFlash(renderer->Flash() - Time::DeltaTime() / duration);
}

void HitFlash::OnDestroy() {
    if (HealthComponent* found = health.UnsafeGet()) found->OnHealthChanged.Remove(this, &HitFlash::HealthChangedHandler);
    // No later update would fade a flash left half done.
    if (volley::SkinnedMeshRenderer* renderer = body.UnsafeGet()) renderer->SetFlash(0.0f);
}

// The amounts are not read, and a change during a flash restarts it at full.
void HitFlash::HealthChangedHandler(Pair<float, float>) {
    if (volley::SkinnedMeshRenderer* renderer = body.UnsafeGet()) renderer->SetFlash(1.0f);
}
