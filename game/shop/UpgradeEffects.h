#pragma once
// What the bought upgrades do to a level, worked out once when the level starts
// (StoreManager) and read by the crowd, its archers and the wall. Every value is the
// identity when nothing is bought, so a level without upgrades plays bit for bit as before.

#include "engine/data/FieldVisitor.h"

#include <span>

/// Which part of the fight an upgrade improves, and how its per-rank amount reads.
enum class EUpgradeEffect : int {
    UE_StartingArchers = 0, // whole archers more in the crowd at the start, per rank
    UE_ArrowDamage = 1,     // arrow damage, as a share of the archers' own per rank (0.2: +20 %)
    UE_WallStrength = 2,    // wall toughness, a share per rank: hits count 1 / (1 + share x rank)
    UE_AttackRate = 3,      // archers' attack rate, a share per rank: pauses last 1 / (1 + share x rank)
};

inline std::span<const volley::EnumName> DescribeEnum(EUpgradeEffect) {
    static constexpr volley::EnumName names[] = {
        {"StartingArchers", 0}, {"ArrowDamage", 1}, {"WallStrength", 2}, {"AttackRate", 3}};
    return names;
}

struct UpgradeEffects {
    /// Archers added to the crowd at the level's start (still within the crowd's limit).
    int extraArchers = 0;
    /// Times the archers' authored attack power.
    float arrowDamageScale = 1.0f;
    /// Times each hit the wall takes (HealthComponent::SetDamageTakenScale).
    float wallDamageTakenScale = 1.0f;
    /// Times the archers' authored pause between attacks.
    float attackPauseScale = 1.0f;
};
