#include "game/enemies/CastleWall.h"

#include "game/core/EventManager.h"
#include "game/core/StoreManager.h"
#include "game/enemies/HealthComponent.h"

#include "engine/render/BlockWall.h"

void CastleWall::OnCreate() {
    healthComponent = GetComponent<HealthComponent>();
    // Wall and health live and die together, so the handlers are never removed.
    healthComponent->OnHealthChanged.Add(this, &CastleWall::HealthChanged);
    healthComponent->OnDead.Add(this, &CastleWall::WallBreached);
}

void CastleWall::OnFirstFrame() {
    healthComponent->SetDamageTakenScale(StoreManager::LevelEffects().wallDamageTakenScale);
}

void CastleWall::HealthChanged(Pair<float, float> health) {
    // (max, current): the drawn wall follows its health.
    if (auto* look = GetComponent<volley::BlockWall>(); look && health.first > 0.0f) look->SetDamage(1.0f - health.second / health.first);
    EventManager::WallHealthChangedEvent(health);
}

void CastleWall::WallBreached() {
    EventManager::LoseEvent();
}
