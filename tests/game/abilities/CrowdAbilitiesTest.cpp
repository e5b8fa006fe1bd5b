/*
 * Follows a crowd ability from pickup to end in the fixture's small level. AddAbility puts an
 * entry in the static CrowdCharacter::abilitiesList, the next attack arms its arrow from that list
 * and starts a timer under the ability's name, and the timer's end takes one entry out and turns
 * the markers back. The tests drive these steps by calling AddAbility and Attack themselves and
 * running frames up to a chosen game time. As the list outlives levels and engines, they also
 * check what happens to entries left in it.
 */
#include "game/abilities/AbilityFixture.h"

#include "game/abilities/AbilityRegistry.h"
#include "game/abilities/CrowAbility_ExplosiveArrow.h"
#include "game/core/EventManager.h"
#include "game/enemies/Projectile.h"

#include "engine/render/MeshRenderer.h"

#include <memory>
#include <vector>

using abilitytest::AbilityLevelTest;

namespace {

class CrowdAbilitiesTest : public AbilityLevelTest {
protected:
    std::vector<Projectile*> Arrows() { return engine->FindAll<Projectile>(); }
    /// The arrow the archer has just fired.
    SceneNode& Shoot() {
        const size_t before = Arrows().size();
        Archer().Attack();
        EXPECT_EQ(Arrows().size(), before + 1) << "the archer fired";
        // The last projectile found is taken to be the new one, so this relies on FindAll listing
        // the newest last.
        return Arrows().back()->Node();
    }
    // A null result means a plain arrow. Otherwise the pointer is compared by identity, so a test
    // can tell which asset armed the arrow and not just that one did.
    const CrowdAbilitySO* Carried(SceneNode& arrow) {
        const auto* ability = arrow.GetComponent<CrowAbility_ExplosiveArrow>();
        return ability ? ability->CrowdAbilitySO().UnsafeGet() : nullptr;
    }
    /// The markers' ability look: range child 1 and area child 0 on, the area's own mesh off.
    void ExpectAbilityLook(bool bOn, const char* when) {
        EXPECT_EQ(Find("RangeHelper/Ability effect").ActiveSelf(), bOn) << when;
        // The idle child is expected to be off in both looks, so bOn plays no part here.
        EXPECT_FALSE(Find("RangeHelper/Idle effect").ActiveSelf()) << when;
        EXPECT_EQ(Find("AreaHelper/Ability effect").ActiveSelf(), bOn) << when;
        EXPECT_EQ(Find("AreaHelper").GetComponent<volley::MeshRenderer>()->Enabled(), !bOn) << when;
    }
    int CountEnds() {
        int count = 0;
        for (const auto& line : log->Lines())
            if (line.channel == volley::LogChannel::LC_Warning && line.text == "ABILITY END") ++count;
        return count;
    }
};

TEST_F(CrowdAbilitiesTest, APickupWaitsForTheFirstShotAndTheAbilityEndsItsDurationAfterIt) {
    ASSERT_TRUE(Archer().CanAttack()) << "the first member starts in the shooting state";
    Controller().AddAbility(Boom());
    ASSERT_EQ(CrowdCharacter::abilitiesList.size(), 1u);
    EXPECT_FALSE(Controller().HasAbilityTimer("CrowAbility_ExplosiveArrow")) << "a pickup starts no timer";
    ExpectAbilityLook(true, "after the pickup");

    Frames(120); // nobody shoots for two seconds: the ability waits
    ASSERT_EQ(CrowdCharacter::abilitiesList.size(), 1u);

    SceneNode& first = Shoot();
    // Read straight after the shot with no frame between, so this is the game time at which the
    // timer started.
    const float shot = Time::GameTime();
    EXPECT_EQ(Carried(first), &Boom()) << "the arrow carries the listed ability";
    EXPECT_TRUE(Controller().HasAbilityTimer("CrowAbility_ExplosiveArrow"));

    // The checks stand two frames before and two frames after the 3 seconds, which leaves room for
    // the end to fall on a frame and still pins it to the shot and not to the pickup two seconds
    // earlier.
    RunUntil(shot, BOOM_SECONDS - 2 * FRAME);
    EXPECT_EQ(CrowdCharacter::abilitiesList.size(), 1u) << "still on just before its duration";
    EXPECT_EQ(CountEnds(), 0);
    RunUntil(shot, BOOM_SECONDS + 2 * FRAME);
    EXPECT_TRUE(CrowdCharacter::abilitiesList.empty());
    EXPECT_EQ(CountEnds(), 1);
    EXPECT_FALSE(Controller().HasAbilityTimer("CrowAbility_ExplosiveArrow"));
    ExpectAbilityLook(false, "after the end");
    EXPECT_EQ(Carried(Shoot()), nullptr) << "plain arrows again";
}

TEST_F(CrowdAbilitiesTest, TwoPickupsListItTwiceAndEachTimerRunsAFullDurationFromItsOwnShot) {
    Controller().AddAbility(Boom());
    Shoot();
    const float firstShot = Time::GameTime();
    Frames(30);
    Controller().AddAbility(Boom()); // picked up again while the first timer runs
    ASSERT_EQ(CrowdCharacter::abilitiesList.size(), 2u);
    Shoot(); // the timer runs already: neither restarted nor extended
    // The first timer ends 3 seconds after the first shot, although a second pickup and a second
    // shot came about half a second into it. It takes out one of the two entries and leaves the
    // other without a timer until the next shot.
    RunUntil(firstShot, BOOM_SECONDS + 2 * FRAME);
    ASSERT_EQ(CrowdCharacter::abilitiesList.size(), 1u) << "one entry left";
    EXPECT_EQ(CountEnds(), 1);
    ExpectAbilityLook(false, "one timer ended though the ability stays listed");

    Frames(60);
    EXPECT_EQ(Carried(Shoot()), &Boom()) << "arrows stay explosive";
    const float secondShot = Time::GameTime();
    RunUntil(secondShot, BOOM_SECONDS - 2 * FRAME);
    EXPECT_EQ(CrowdCharacter::abilitiesList.size(), 1u) << "the second timer counts from its own shot";
    RunUntil(secondShot, BOOM_SECONDS + 2 * FRAME);
    EXPECT_TRUE(CrowdCharacter::abilitiesList.empty());
    EXPECT_EQ(CountEnds(), 2);
}

TEST_F(CrowdAbilitiesTest, RemoveAbilityTakesTheFirstExactMatchOnly) {
    CrowdAbilitySO other;
    other.abilityName = "crowability_explosivearrow";
    // The lower-case entry comes first, so a comparison that ignored case would take it. The right
    // removal passes over it and takes one of the two Boom entries, leaving two in the list.
    CrowdCharacter::abilitiesList = {&other, &Boom(), &Boom()};
    Controller().RemoveAbility("CrowAbility_ExplosiveArrow");
    ASSERT_EQ(CrowdCharacter::abilitiesList.size(), 2u);
    EXPECT_EQ(CrowdCharacter::abilitiesList[0].UnsafeGet(), &other) << "the comparison is case-sensitive";
    EXPECT_EQ(CrowdCharacter::abilitiesList[1].UnsafeGet(), &Boom());
    Controller().RemoveAbility("Nothing listed");
    EXPECT_EQ(CrowdCharacter::abilitiesList.size(), 2u);
}

TEST_F(CrowdAbilitiesTest, AnUnknownAbilityNameArmsNoArrowButTheAttackGoesOn) {
    CrowdAbilitySO unknown;
    unknown.abilityName = "CrowAbility_Lightning";
    unknown.abilityDuration = 1.0f;
    Controller().AddAbility(unknown);
    SceneNode& arrow = Shoot();
    EXPECT_EQ(arrow.GetComponent<CrowdAbilityBase>(), nullptr);
    // The spawned marker shows that the launch ran to its end even though no ability component was
    // added.
    EXPECT_NE(arrow.GetComponent<Projectile>()->SpawnedTargetIndicator().UnsafeGet(), nullptr) << "launched as usual";
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

TEST_F(CrowdAbilitiesTest, TheListEndsWithItsLevelAndTheNextLevelStartsWithout) {
    Controller().AddAbility(Boom());
    Shoot();
    // About one of the ability's three seconds has passed, so its timer is still running when the
    // scene is replaced.
    Frames(60);
    engine->NewScene("Between levels"); // the level ends with the ability still on
    EXPECT_TRUE(CrowdCharacter::abilitiesList.empty()) << "gone with the level's crowd";
    // The end of the level has already emptied the list, so a new entry is needed to show that
    // loading a level clears it as well.
    CrowdCharacter::abilitiesList.push_back(&Boom()); // left there by something outside a level
    engine->LoadScene(0);
    EXPECT_TRUE(CrowdCharacter::abilitiesList.empty()) << "a level starts without";
    // The loaded level has a new controller and archer, so the stop event and the short wait from
    // the fixture's SetUp have to be repeated before anyone can shoot.
    EventManager::PlayerStopMoving(true);
    Frames(12);
    EXPECT_EQ(Carried(Shoot()), nullptr) << "plain arrows, as in a level entered fresh";
    EXPECT_FALSE(Controller().HasAbilityTimer("CrowAbility_ExplosiveArrow"));
}

TEST_F(CrowdAbilitiesTest, AnEntryWhoseAssetIsGoneIsDroppedAndTheNextOneArmsTheArrow) {
    // What an earlier engine's asset store leaves behind in the static list when it goes.
    auto unloaded = std::make_unique<CrowdAbilitySO>();
    unloaded->abilityName = "CrowAbility_ExplosiveArrow";
    CrowdCharacter::abilitiesList = {unloaded.get(), &Boom()};
    // The asset is destroyed while its entry stays at the front of the list. The shot has to
    // notice the dead entry, drop it and go on to Boom, which is why one entry is left afterwards.
    unloaded.reset();
    EXPECT_EQ(Carried(Shoot()), &Boom());
    ASSERT_EQ(CrowdCharacter::abilitiesList.size(), 1u);
    EXPECT_TRUE(Controller().HasAbilityTimer("CrowAbility_ExplosiveArrow"));
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

TEST_F(CrowdAbilitiesTest, AttackWithAnAbilityArmsOneArrowWithoutListOrTimer) {
    EventManager::PlayerStopMoving(false);
    ASSERT_FALSE(Archer().CanAttack());
    const size_t before = Arrows().size();
    // The list is empty here, so the arrow can have its ability only from the argument.
    Archer().Attack(Boom());
    ASSERT_EQ(Arrows().size(), before + 1) << "fires whatever the archer's state";
    EXPECT_EQ(Carried(Arrows().back()->Node()), &Boom());
    EXPECT_TRUE(CrowdCharacter::abilitiesList.empty());
    EXPECT_FALSE(Controller().HasAbilityTimer("CrowAbility_ExplosiveArrow"));
}

TEST_F(CrowdAbilitiesTest, TheTargetMarkerTakesTheBlastSizeOnlyWhenArmedBeforeLaunch) {
    Controller().AddAbility(Boom());
    SceneNode& afterInit = Shoot();
    EXPECT_EQ(afterInit.GetComponent<Projectile>()->SpawnedTargetIndicator()->LocalScale(), Vec3::One())
        << "the archer arms its arrows after Init";

    SceneNode& early = engine->Instantiate(engine->Assets().LoadTemplate("Arrow"), {0, 2, 0}, Quat::Identity());
    // Here the arrow is armed first, and Init then makes the marker at scale 4, the
    // abilityEffectArea of Boom. In the archer's own order, checked above, the marker keeps scale
    // 1.
    AbilityRegistry::Arm(early, Boom());
    early.GetComponent<Projectile>()->Init({0, 0, 10}, 45.0f, "CrowdProjectile", 1.0f);
    EXPECT_EQ(early.GetComponent<Projectile>()->SpawnedTargetIndicator()->LocalScale(), (Vec3{4, 4, 4}));
}

} // namespace
