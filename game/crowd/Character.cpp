#include "game/crowd/Character.h"

#include "game/enemies/HealthComponent.h"

void Character::OnCreate() {
    Pawn::OnCreate();
    // Never removed: health and character live and die with the same node.
    if (HealthComponent* health = GetComponent<HealthComponent>()) health->OnDead.Add(this, &Character::DeadRelay);
    else volley::Log::Warning(DisplayName() + " has no HealthComponent; it cannot die");
}

void Character::OnDeadHandler() {
    Engine::Current().Destroy(Node());
}
