/*
 * Takes hits off a total that starts at maxHealth and stops at zero, announcing each change before
 * the death it may cause.
 */
#include "game/enemies/HealthComponent.h"

#include <algorithm>

void HealthComponent::Describe(FieldVisitor& v) {
    v.Field("maxHealth", maxHealth);
}

void HealthComponent::OnCreate() {
    currentHealth = maxHealth;
}

void HealthComponent::ApplyDamage(float amount) {
    if (amount <= 0.0f || !bIsAlive) return;
    currentHealth = std::max(0.0f, currentHealth - amount);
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
