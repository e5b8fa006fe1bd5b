#pragma once
// StoreManager: the level's side of the shop. When the level scene is made it reads the ranks
// of the upgrades bought so far (`upgrades`) and keeps what they come to for the whole level:
// the crowd controller, its archers and the castle wall read LevelEffects() as they start, so
// a purchase made while the level runs (on its win screen) counts from the next level on. The
// shop's panel itself lives in the interface (ShopPanel under the UI manager's store nodes).
//
// Its node stays at the world origin with the identity local rotation.

#include "game/core/EngineTypes.h"
#include "game/shop/UpgradeEffects.h"

class Upgrades;

class StoreManager : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    /// The level's store manager; cleared when it is destroyed.
    static inline Ref<StoreManager> instance;

    /// The upgrades whose ranks the level plays with. A scene that names none plays with the
    /// game's, the data asset named DEFAULT_UPGRADES, so that every level scene shops alike.
    Ref<Upgrades> upgrades;
    static constexpr const char* DEFAULT_UPGRADES = "Upgrades";

    /// What the upgrades come to in this level: the ranks as they were when it was made.
    const UpgradeEffects& Effects() const { return effects; }
    /// The registered manager's effects, or none bought (scenes without a store manager).
    static UpgradeEffects LevelEffects();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    UpgradeEffects effects;
};
