#include "game/enemies/KillReward.h"

#include "game/enemies/HealthComponent.h"

#include <stdexcept>

void KillReward::Describe(FieldVisitor& v) {
    v.Field("coins", coins, Required);
    v.Field("coinsPerKill", coinsPerKill, Range{0, 1000000});
}

void KillReward::OnCreate() {
    health = GetComponent<HealthComponent>();
    if (!health) throw std::logic_error("KillReward on " + Node().Path() + " needs a HealthComponent on its node");
    health->OnDead.Add(this, &KillReward::Pay);
}

void KillReward::OnDestroy() {
    // health is still empty if OnCreate threw, so the pointer is tested before use.
    if (HealthComponent* found = health.UnsafeGet()) found->OnDead.Remove(this, &KillReward::Pay);
}

void KillReward::Pay() {
    coins->Increase(coinsPerKill);
}
