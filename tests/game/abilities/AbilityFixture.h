#pragma once
// A small level made in a temporary assets folder: a crowd controller with its two markers, a
// crowd of one archer that has no animator (so it shoots only when a test calls Attack), a
// game manager, and the explosive ability asset "Boom" (3 seconds, no effects, no model).

#include "support/EngineFixture.h"

#include "game/abilities/CrowdAbilitySO.h"
#include "game/core/EventManager.h"
#include "game/crowd/CrowdCharacter.h"
#include "game/crowd/CrowdController.h"

#include "engine/data/AssetStore.h"

#include <string>

namespace abilitytest {

class AbilityLevelTest : public testsupport::EngineTest {
protected:
    static constexpr float BOOM_SECONDS = 3.0f;

    void SetUp() override {
        EngineTest::SetUp();
        // The list is static; each test starts from an empty one.
        CrowdCharacter::abilitiesList.clear();
        WriteAssets();
        MakeEngine(temp.Path() / "assets");
        engine->LoadScene(0);
        // The leader stands still (there is no joystick in this level), as it would while shooting.
        EventManager::PlayerStopMoving(true);
        Frames(12); // the controller takes its first archer 0.1 s in
    }
    void TearDown() override {
        CrowdCharacter::abilitiesList.clear();
        EngineTest::TearDown();
    }

    void WriteAssets() {
        const std::string dir = "assets/";
        temp.Write(dir + "build.json", R"({"scenes": ["scenes/Field.json"],
            "layers": ["Default", "Neutral", "Crowd", "Projectile", "CrowdProjectile", "EnemyProjectile", "EnemyPawn", "UI"]})");
        temp.Write(dir + "physics.json", R"({"gravity": [0, -9.81, 0],
            "ignore": [["Crowd", "CrowdProjectile"], ["Neutral", "CrowdProjectile"], ["CrowdProjectile", "CrowdProjectile"]]})");
        temp.Write(dir + "data/ArcherType.json", R"({"type": "CharacterTypeDefaults", "charType": "Range",
            "maxHealth": 10, "attackRange": 10, "attackPower": 10, "attackRate": 0.5, "attackObject": null,
            "movementSpeed": 0, "rotationSpeed": 0})");
        temp.Write(dir + "data/Boom.json", R"({"type": "CrowdAbilitySO", "abilityName": "CrowAbility_ExplosiveArrow",
            "abilityDuration": 3, "abilityEffectArea": 4, "abilityDamage": 25, "abilityParticleDataArray": [],
            "layerMask": 64, "abilityModelPrefab": null})");
        temp.Write(dir + "templates/Indicator.json", R"({"name": "Indicator"})");
        temp.Write(dir + "templates/Arrow.json", R"({"name": "Arrow", "components": [
            {"type": "Rigidbody", "mass": 0.1}, {"type": "SphereCollider", "radius": 0.1, "bIsTrigger": true},
            {"type": "ProjectileMovement"}, {"type": "Projectile", "targetIndicator": "Indicator"}]})");
        temp.Write(dir + "templates/Archer.json", R"({"name": "Archer", "components": [
            {"type": "Rigidbody", "bUseGravity": false},
            {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
            {"type": "HealthComponent", "maxHealth": 10},
            {"type": "CrowdCharacter", "characterTypeSO": "ArcherType", "arrowSpawnPoint": "ArrowSpawn", "arrowPrefab": "Arrow"}],
            "children": [{"name": "ArrowSpawn", "position": [0, 1.4, 0.6]}]})");
        temp.Write(dir + "scenes/Field.json", R"({"name": "Field", "nodes": [
            {"name": "Leader", "components": [{"type": "CrowdController", "crowd": "Crowd",
                "rangeHelper": "RangeHelper", "crowdAreaHelper": "AreaHelper"}]},
            {"name": "RangeHelper", "position": [0, 0.05, 10], "components": [{"type": "MeshRenderer"}],
             "children": [{"name": "Idle effect", "active": false}, {"name": "Ability effect", "active": false}]},
            {"name": "AreaHelper", "components": [{"type": "MeshRenderer"}],
             "children": [{"name": "Ability effect", "active": false}]},
            {"name": "Crowd", "children": [{"template": "Archer", "name": "Archer"}]},
            {"name": "GameManager", "components": [{"type": "GameManager", "playerCrowd": "Crowd"}]}]})");
    }

    CrowdController& Controller() { return *engine->FindFirst<CrowdController>(); }
    CrowdCharacter& Archer() { return *Controller().Crowd()->Child(0).GetComponent<CrowdCharacter>(); }
    CrowdAbilitySO& Boom() { return engine->Assets().Load<CrowdAbilitySO>("Boom"); }
    SceneNode& Find(const char* path) { return *engine->ActiveScene().Find(path); }
    /// Runs frames until `seconds` of game time have passed since `from`.
    void RunUntil(float from, float seconds) {
        while (Time::GameTime() < from + seconds) engine->Frame(FRAME);
    }
};

} // namespace abilitytest
