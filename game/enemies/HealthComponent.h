#pragma once
// HealthComponent: the one carrier of hit points. Reports every accepted hit through
// OnHealthChanged (maximum, current) and the death once through OnDead. No healing, no revival.

#include "game/core/EngineTypes.h"
#include "game/core/Pair.h"

class HealthComponent : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    /// Takes `amount` hit points. Ignored when amount <= 0 or already dead. Raises
    /// OnHealthChanged with the new value, then OnDead if this hit killed.
    void ApplyDamage(float amount);
    bool IsAlive() const { return bIsAlive; }
    float MaxHealth() const { return maxHealth; }
    float CurrentHealth() const { return currentHealth; }
    /// Every later hit counts `scale` times its amount (1 until set): a harder round's enemies
    /// and an upgraded wall last longer while the authored maximum stays what it is. A scale
    /// that is not a positive finite number is ignored.
    void SetDamageTakenScale(float scale);
    float DamageTakenScale() const { return damageTakenScale; }

    Signal<Pair<float, float>> OnHealthChanged;
    Signal<> OnDead;

protected:
    void OnCreate() override;

private:
    void HealthCheck();

    float maxHealth = 100.0f;
    float currentHealth = 100.0f;
    bool bIsAlive = true;
    float damageTakenScale = 1.0f;
};
