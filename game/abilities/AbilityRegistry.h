#pragma once
// AbilityRegistry: the ability components an arrow can carry, by name. An ability asset names
// its component in `abilityName`; arming an arrow looks that name up here and attaches the
// component. Process-wide; it starts out holding every ability of the game:
//
//   "CrowAbility_ExplosiveArrow"   CrowAbility_ExplosiveArrow
//
// Register more before the first arrow is armed. Main thread only.

#include "game/core/EngineTypes.h"

#include <string>
#include <string_view>

class CrowdAbilityBase;
class CrowdAbilitySO;

class AbilityRegistry {
public:
    AbilityRegistry() = delete;

    /// Attaches a fresh ability component to `node` and returns it.
    using Attacher = CrowdAbilityBase& (*)(SceneNode& node);

    template <class T>
    static void Register(std::string name) {
        Add(std::move(name), [](SceneNode& node) -> CrowdAbilityBase& { return node.AddComponent<T>(); });
    }
    static bool Holds(std::string_view name);

    /// Attaches the component registered under `name` to `node`; null, and nothing attached,
    /// when the name is unknown. Valid within the current call.
    static CrowdAbilityBase* Attach(std::string_view name, SceneNode& node);
    /// Attaches the component `ability` names and hands it `ability`: how an arrow is armed.
    /// Call it after Projectile::Init, before the arrow's first frame. Null for an unknown name.
    static CrowdAbilityBase* Arm(SceneNode& arrow, CrowdAbilitySO& ability);

private:
    static void Add(std::string name, Attacher attach);
};
