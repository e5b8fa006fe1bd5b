/*
 * Maps ability names to functions that attach the matching component to a node. The table is built
 * on first use, already seeded, so a registration made during static initialisation still finds it
 * ready.
 */
#include "game/abilities/AbilityRegistry.h"

#include "game/abilities/CrowAbility_ExplosiveArrow.h"

#include <functional>
#include <map>

namespace {

using Entries = std::map<std::string, AbilityRegistry::Attacher, std::less<>>;

Entries& TheEntries() {
    static Entries entries = [] {
        Entries seeded;
        seeded.emplace("CrowAbility_ExplosiveArrow", [](SceneNode& node) -> CrowdAbilityBase& {
            return node.AddComponent<CrowAbility_ExplosiveArrow>();
        });
        return seeded;
    }();
    return entries;
}

} // namespace

void AbilityRegistry::Add(std::string name, Attacher attach) {
    // Adding a name twice replaces the earlier attacher, including a seeded one.
    TheEntries()[std::move(name)] = attach;
}

bool AbilityRegistry::Holds(std::string_view name) {
    return TheEntries().find(name) != TheEntries().end();
}

CrowdAbilityBase* AbilityRegistry::Attach(std::string_view name, SceneNode& node) {
    const auto found = TheEntries().find(name);
    if (found == TheEntries().end()) return nullptr;
    return &found->second(node);
}

CrowdAbilityBase* AbilityRegistry::Arm(SceneNode& arrow, CrowdAbilitySO& ability) {
    CrowdAbilityBase* component = Attach(ability.AbilityName(), arrow);
    // The component reads its asset on its first frame, so it is handed over right after
    // attaching.
    if (component) component->SetCrowdAbilitySO(&ability);
    return component;
}
