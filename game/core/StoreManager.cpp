#include "game/core/StoreManager.h"

#include "game/core/EventManager.h"
#include "game/shop/Upgrades.h"

#include "engine/data/AssetStore.h"
#include "engine/data/DataError.h"
#include "engine/scene/Scene.h"

void StoreManager::Describe(FieldVisitor& v) {
    v.Field("upgrades", upgrades);
}

void StoreManager::OnCreate() {
    if (!instance) instance = this;
    // Created with the scene, before any first frame: everything that reads the effects at its
    // start finds them set.
    if (!upgrades) {
        try {
            upgrades = &Engine::Current().Assets().Load<Upgrades>(DEFAULT_UPGRADES);
        } catch (const volley::DataError& error) {
            const volley::Scene* scene = Node().OwnerScene();
            volley::Log::Warning("StoreManager on " + Node().Path() + " in scene " + (scene ? scene->Name() : "(none)") +
                                 " has no upgrades, so the level plays without them: " + error.what());
        }
    }
    if (const Upgrades* bought = upgrades.UnsafeGet()) effects = bought->Effects();
}

void StoreManager::OnUpdate() {
    EventManager::ResetTransform(Node());
}

void StoreManager::OnDestroy() {
    if (instance == this) instance.Reset();
}

UpgradeEffects StoreManager::LevelEffects() {
    const StoreManager* manager = instance.UnsafeGet();
    return manager ? manager->effects : UpgradeEffects{};
}
