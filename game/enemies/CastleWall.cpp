#include "game/enemies/CastleWall.h"

#include "game/core/EventManager.h"
#include "game/enemies/HealthComponent.h"

void CastleWall::OnCreate() {
    healthComponent = GetComponent<HealthComponent>();
    // Wall and health live and die together, so the handlers are never removed.
    healthComponent->OnHealthChanged.Add(this, &CastleWall::HealthChanged);
    healthComponent->OnDead.Add(this, &CastleWall::WallBreached);
}

void CastleWall::HealthChanged(Pair<float, float> health) {
    EventManager::WallHealthChangedEvent(health);
}

void CastleWall::WallBreached() {
    EventManager::LoseEvent();
}
