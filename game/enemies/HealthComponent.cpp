#include "game/enemies/HealthComponent.h"

#include <algorithm>
#include <cmath>

void HealthComponent::Describe(FieldVisitor& v) {
    v.Field("maxHealth", maxHealth, Range{1.0f, 1000000.0f});
}

void HealthComponent::OnCreate() {
    currentHealth = maxHealth;
}

void HealthComponent::ApplyDamage(float amount) {
    if (amount <= 0.0f || !bIsAlive) return;
    currentHealth = std::max(0.0f, currentHealth - amount * damageTakenScale);
    OnHealthChanged.Raise({maxHealth, currentHealth});
    HealthCheck();
}

void HealthComponent::HealthCheck() {
    if (currentHealth <= 0.0f && bIsAlive) {
        // Cleared before the signal, so damage dealt by a handler cannot raise a second death.
        bIsAlive = false;
        OnDead.Raise();
    }
}

void HealthComponent::SetDamageTakenScale(float scale) {
    if (std::isfinite(scale) && scale > 0.0f) damageTakenScale = scale;
}
