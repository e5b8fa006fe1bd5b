#include "support/EngineFixture.h"

#include "game/core/EventManager.h"
#include "game/crowd/CrowdCharacter.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/JoystickMovement.h"
#include "game/crowd/PlayerPawn.h"
#include "game/enemies/HealthComponent.h"
#include "game/enemies/Projectile.h"

#include "engine/data/BuildSettings.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/Scene.h"

#include <gmock/gmock.h>

#include <algorithm>

using Talvik::InputSystem::JoystickMovement;
using testing::ElementsAre;
using testsupport::EngineTest;

namespace {

// The first level, as shipped: leader, crowd of one, neutral spawner, joystick canvas.
class CrowdTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeEngine(VOLLEY_SOURCE_ASSETS);
        engine->LoadScene(2);
        // Subscribed after the level has loaded, so anything raised during loading is not
        // recorded. The frame number in each entry is there for failure messages; the tests
        // compare only the first word.
        stops = EventManager::OnPlayerStopMoving.Add([this](bool stopped) {
            events.push_back(std::string(stopped ? "stop" : "go") + " at " + std::to_string(engine->GetTime().frameCount));
        });
    }
    void TearDown() override {
        // The signal is static and the handler captures this fixture, so it has to go before the
        // fixture does.
        EventManager::OnPlayerStopMoving.Remove(stops);
        EngineTest::TearDown();
    }
    CrowdController& Controller() { return *engine->FindFirst<CrowdController>(); }
    volley::SceneNode& Crowd() { return *Controller().Crowd(); }
    // Bypasses touch handling; the direction holds until a test sets another.
    void Stick(Vec2 direction) { JoystickMovement::Instance->joystickVector = direction; }
    int ProjectileCount() { return static_cast<int>(engine->FindAll<Projectile>().size()); }
    // Places the archer as a root node, outside the crowd, so it starts out neutral.
    CrowdCharacter& SpawnArcher(Vec3 at) {
        return *engine->Instantiate(engine->Assets().LoadTemplate("Archer"), at, Quat::Identity()).GetComponent<CrowdCharacter>();
    }

    std::vector<std::string> events;
    volley::SignalToken stops;
};

TEST_F(CrowdTest, UntouchedLeaderStandsStillAndStopsOnceADelayAfterTheFirstStep) {
    Frames(150);
    // Frame 1 runs the first physics step; 1 s of steps later the timer fires.
    ASSERT_EQ(events.size(), 1u);
    // The leader goes on standing after the timer fires, and the single entry shows that the stop
    // is not raised again.
    EXPECT_THAT(events[0], testing::StartsWith("stop"));
    EXPECT_EQ(engine->ActiveScene().Find("Player")->GetComponent<volley::Rigidbody>()->Velocity(), Vec3::Zero());
    EXPECT_TRUE(log->Contains("Player Stopped"));
}

TEST_F(CrowdTest, MovingAgainRaisesGoOnceAndAnOldTimerMayStopAgainLater) {
    Frames(30); // timer running, no stop yet
    Stick({1, 0});
    Frames(2);
    EXPECT_THAT(events, ElementsAre(testing::StartsWith("go"))) << "go without a stop before it";
    const float speed = engine->ActiveScene().Find("Player")->GetComponent<PlayerPawn>()->movementSpeed;
    EXPECT_EQ(engine->ActiveScene().Find("Player")->GetComponent<volley::Rigidbody>()->Velocity(), (Vec3{speed, 0, 0}));
    Stick({0, 0});
    Frames(100);
    // The first timer fires 1 s after its start while the leader stands: a stop; the second timer a
    // little later: another stop.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_THAT(events[1], testing::StartsWith("stop"));
    EXPECT_THAT(events[2], testing::StartsWith("stop"));
}

TEST_F(CrowdTest, ScriptedDragRecruitsNeutralArchersThenTheCrowdStopsAndShoots) {
    // A tap clears the pre-game screen (that press never reaches the joystick); then a drag up
    // and to the right from the joystick's rest position, hold, then release.
    volley::ScriptedInput script = volley::ScriptedInput::Parse(R"({"events": [
        {"t": 1.0, "down": [270, 600]}, {"t": 1.05, "up": [270, 600]},
        {"t": 1.5, "down": [270, 150]}, {"t": 1.6, "move": [330, 260]},
        {"t": 4.0, "move": [200, 260]}, {"t": 6.0, "up": [200, 260]}]})", "drag.json");
    int maxCrowd = 0;
    bool stoppedAfterRelease = false;
    for (int frame = 0; frame < 9 * 60; ++frame) {
        // The clock still shows the previous frame, so one frame is added to deliver the events
        // due in the frame about to run.
        script.Feed(engine->GetInput(), volley::Time::UnscaledTime() + FRAME);
        engine->Frame(FRAME);
        // The peak is kept because the crowd may have lost members by the end of the run.
        maxCrowd = std::max(maxCrowd, Controller().GetCrowdSize());
        // Only a stop after the release at 6 s counts. The empty check must come before back(),
        // and rfind from position 0 tests for a prefix.
        if (volley::Time::UnscaledTime() > 6.0f && !events.empty() && events.back().rfind("stop", 0) == 0)
            stoppedAfterRelease = true;
    }
    EXPECT_GT(maxCrowd, 1) << "the drag led the crowd over neutral archers";
    EXPECT_TRUE(stoppedAfterRelease);
    EXPECT_GT(ProjectileCount(), 0) << "stopped archers loose arrows";
    // Covers recruits as well as the first member: whoever is under the crowd node must have
    // changed layer and be ready to shoot.
    for (size_t i = 0; i < Crowd().ChildCount(); ++i) {
        CrowdCharacter* archer = Crowd().Child(i).GetComponent<CrowdCharacter>();
        ASSERT_NE(archer, nullptr);
        EXPECT_TRUE(archer->CanAttack());
        EXPECT_EQ(Crowd().Child(i).Layer(), engine->Build().NameToLayer("Crowd"));
    }
}

TEST_F(CrowdTest, ANeutralArcherJoinsInTheCrowdsCurrentState) {
    Frames(10); // first member taken, leader still moving by default
    CrowdCharacter& first = *Crowd().Child(0).GetComponent<CrowdCharacter>();
    EXPECT_TRUE(first.CanAttack()) << "the first member starts shooting";
    CrowdCharacter& walker = SpawnArcher({6, 0, 0});
    // A frame lets the new archer start up before its layer is read and it is taken.
    Frames(1);
    EXPECT_EQ(walker.Node().Layer(), engine->Build().NameToLayer("Neutral"));
    EventManager::PlayerStopMoving(false);
    // The third argument is the crowd's stopped state: false makes the recruit walk with the
    // crowd, true further down makes it shoot at once.
    walker.OnTaken(Controller().Node(), Crowd(), false, Controller());
    EXPECT_TRUE(walker.CanMoveNow());
    EXPECT_FALSE(walker.CanAttack());
    CrowdCharacter& shooter = SpawnArcher({-6, 0, 0});
    Frames(1);
    shooter.OnTaken(Controller().Node(), Crowd(), true, Controller());
    EXPECT_TRUE(shooter.CanAttack());
    EXPECT_EQ(shooter.Node().Forward(), Vec3::Forward());
    // The first member plus the walker and the shooter.
    EXPECT_EQ(Controller().GetCrowdSize(), 3);
}

// Found by playing: grey archers standing against the side of the crowd were not taken; only
// walking the leader straight over one was. Any member whose figure meets a neutral archer's
// takes it, whether the crowd stands or walks past.
TEST_F(CrowdTest, AnyMemberWhoseFigureMeetsANeutralArcherTakesIt) {
    Frames(10);
    for (int i = 0; i < 12; ++i) {
        CrowdCharacter& archer = SpawnArcher(Vec3{static_cast<float>(i % 4) * 0.2f, 0, -5.0f + static_cast<float>(i / 4) * 0.2f});
        Frames(1);
        archer.OnTaken(Controller().Node(), Crowd(), true, Controller());
    }
    Frames(120); // the crowd spreads out and stands
    const auto outermost = [this](float sign) {
        volley::SceneNode* best = &Crowd().Child(0);
        for (size_t i = 0; i < Crowd().ChildCount(); ++i)
            if (sign * Crowd().Child(i).Position().x > sign * best->Position().x) best = &Crowd().Child(i);
        return best->Position();
    };
    const int crowdLayer = engine->Build().NameToLayer("Crowd");
    const int before = Controller().GetCrowdSize();

    // Beside the right-most member, figures touching but the bodies 0.8 apart.
    CrowdCharacter& beside = SpawnArcher(outermost(1) + Vec3{0.8f, 0, 0});
    // Well clear of the left-most one: stays neutral.
    CrowdCharacter& apart = SpawnArcher(outermost(-1) + Vec3{-1.8f, 0, 0});
    Frames(5);
    EXPECT_EQ(beside.Node().Layer(), crowdLayer) << "a standing crowd takes an archer its side touches";
    EXPECT_NE(apart.Node().Layer(), crowdLayer);
    EXPECT_EQ(Controller().GetCrowdSize(), before + 1);

    // Walking right, the crowd brushes past one standing just off its upper edge.
    Stick({1, 0});
    Frames(30);
    float top = -1e9f, front = -1e9f;
    for (size_t i = 0; i < Crowd().ChildCount(); ++i) {
        top = std::max(top, Crowd().Child(i).Position().z);
        front = std::max(front, Crowd().Child(i).Position().x);
    }
    CrowdCharacter& passed = SpawnArcher(Vec3{front + 4.0f, 0, top + 0.75f});
    Frames(90);
    Stick({0, 0});
    Frames(5);
    EXPECT_EQ(passed.Node().Layer(), crowdLayer) << "a member at the crowd's edge takes what it brushes";
}

TEST_F(CrowdTest, AFullCrowdEnrolsNobodyOnContact) {
    Frames(10);
    Stick({1, 0});
    // Up to the level's limit (the first level allows more than the default 50).
    while (Controller().CanEnrollToCrowd()) Crowd().CreateChild("placeholder");
    const int full = Controller().GetCrowdSize();
    CrowdCharacter& member = *Crowd().Child(0).GetComponent<CrowdCharacter>();
    CrowdCharacter& neutral = SpawnArcher(member.Node().Position() + Vec3{0.3f, 0, 0});
    Frames(5);
    EXPECT_EQ(neutral.Node().Layer(), engine->Build().NameToLayer("Neutral"));
    EXPECT_EQ(Controller().GetCrowdSize(), full);
    engine->Destroy(Crowd().Child(static_cast<size_t>(full - 1)));
    Frames(1);
    CrowdCharacter& second = SpawnArcher(member.Node().Position() + Vec3{-0.3f, 0, 0});
    Frames(5);
    EXPECT_EQ(second.Node().Layer(), engine->Build().NameToLayer("Crowd")) << "one below the limit a touch enrols";
}

TEST_F(CrowdTest, ShootingFollowsTheStopAndAnAttackAfterGoFiresNothing) {
    Frames(10);
    CrowdCharacter& archer = *Crowd().Child(0).GetComponent<CrowdCharacter>();
    EventManager::PlayerStopMoving(false);
    // Counted after the go, since the first member may already have shot during the opening
    // frames. No frame runs from here on, so the timing of regular shots cannot disturb the
    // counts.
    const int before = ProjectileCount();
    archer.Attack();
    EXPECT_EQ(ProjectileCount(), before);
    EventManager::PlayerStopMoving(true);
    archer.Attack();
    EXPECT_EQ(ProjectileCount(), before + 1);
}

TEST_F(CrowdTest, OnlyTheLastMembersDeathLosesTheLevel) {
    int losses = 0;
    volley::SignalToken lost = EventManager::OnLose.Add([&] { ++losses; });
    Frames(10);
    CrowdController& controller = Controller();
    CrowdCharacter& second = SpawnArcher({2, 0, 0});
    Frames(1);
    second.OnTaken(controller.Node(), Crowd(), true, controller);
    ASSERT_EQ(controller.GetCrowdSize(), 2);

    Crowd().Child(0).GetComponent<HealthComponent>()->ApplyDamage(1000);
    EXPECT_EQ(controller.GetCrowdSize(), 1);
    ASSERT_EQ(losses, 0) << "one archer still stands";
    EXPECT_TRUE(controller.Node().ActiveSelf());

    Crowd().Child(0).GetComponent<HealthComponent>()->ApplyDamage(1000);
    EXPECT_EQ(controller.GetCrowdSize(), 0) << "the dead archer left the crowd first";
    EXPECT_EQ(losses, 1);
    EXPECT_TRUE(log->Contains("EVERYONE IS DEAD::GAME OVER"));
    EXPECT_FALSE(controller.Node().ActiveSelf());
    EventManager::OnLose.Remove(lost);
}

TEST_F(CrowdTest, TheRangeMarkerStandsTheAttackRangeAheadOfTheCrowd) {
    Frames(10);
    CrowdController& controller = Controller();
    const float range = controller.CrowdAttackRange();
    EXPECT_GT(range, 1.0f) << "the archers' range, read from their type";
    const volley::SceneNode& marker = *engine->ActiveScene().Find("RangeHelper");
    // Walk somewhere else, then stand (the marker follows while the crowd counts as moving).
    Stick({1, 0});
    Frames(40);
    Stick({0, 0});
    Frames(20);
    ASSERT_EQ(controller.GetCrowdSize(), 1);
    const Vec3 centre = controller.CrowdBounds().center;
    EXPECT_GT(centre.x, 1.0f) << "the crowd walked";
    EXPECT_LT(Vec3::Distance(centre, Crowd().Child(0).Position()), 0.2f) << "a crowd of one is where its archer is";
    EXPECT_NEAR(marker.Position().x, centre.x, 1e-4f);
    EXPECT_NEAR(marker.Position().z, centre.z + range, 1e-4f);
    EXPECT_FLOAT_EQ(marker.Position().y, controller.RangeHelperInitPos().y) << "kept on the ground";
}

class ArrowFlightTest : public EngineTest {};

TEST_F(ArrowFlightTest, ArrowsPassThroughTheirTargetPoints) {
    MakeEngine(VOLLEY_SOURCE_ASSETS);
    engine->NewScene("empty field");
    const Vec3 gravity = engine->Physics().Gravity();
    struct Case {
        Vec3 from, target;
        float angle;
    };
    const Case cases[] = {{{0, 1.4f, 0}, {0, 0.05f, 14}, 45}, {{2, 1.4f, -3}, {-1, 0.05f, 11}, 45}, {{0, 3, 0}, {4, 0, 8}, 60}};
    for (const Case& c : cases) {
        volley::SceneNode& arrow = engine->Instantiate(engine->Assets().LoadTemplate("Arrow"), c.from, Quat::Identity());
        arrow.GetComponent<Projectile>()->Init(c.target, c.angle, "CrowdProjectile", 10);
        auto* body = arrow.GetComponent<volley::Rigidbody>();
        float closest = 1e9f;
        // 400 steps of 0.02 s are 8 s of flight time.
        for (int step = 0; step < 400; ++step) {
            // Between two steps the body is on its parabola; sample it finely.
            const Vec3 p = arrow.Position(), v = body->Velocity();
            for (int i = 0; i <= 40; ++i) {
                const float t = 0.02f * static_cast<float>(i) / 40.0f;
                // Positions at the steps alone are too coarse: at 10 units per second an arrow
                // moves 0.2 units per step, four times the tolerance of 0.05.
                closest = std::min(closest, Vec3::Distance(p + v * t + gravity * (0.5f * t * t), c.target));
            }
            engine->Frame(0.02f);
        }
        EXPECT_LT(closest, 0.05f) << "to " << c.target;
        // The arrow is removed and a frame run, so the next case starts with an empty field.
        engine->Destroy(arrow);
        engine->Frame(0.02f);
    }
}

TEST_F(ArrowFlightTest, ContactDamagesWhatHasHealthAndRemovesArrowAndIndicator) {
    MakeEngine(VOLLEY_SOURCE_ASSETS);
    engine->NewScene("range");
    volley::SceneNode& target = engine->CreateNode("target");
    // Inactive until body, collider, health and layer are all set, so that it enters the scene
    // complete.
    target.SetActive(false);
    target.SetPosition({0, 0, 6});
    target.AddComponent<volley::Rigidbody>().SetKinematic(true);
    auto& capsule = target.AddComponent<volley::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(2.0f);
    HealthComponent& health = target.AddComponent<HealthComponent>();
    target.SetLayer(engine->Build().NameToLayer("EnemyPawn"));
    target.SetActive(true);
    volley::SceneNode& arrow = engine->Instantiate(engine->Assets().LoadTemplate("Arrow"), {0, 1, 0}, Quat::Identity());
    Projectile& projectile = *arrow.GetComponent<Projectile>();
    projectile.Init({0, 0.5f, 6}, 45, "CrowdProjectile", 25);
    volley::Ref<volley::SceneNode> indicator = projectile.SpawnedTargetIndicator();
    // A Ref turns false once its node is destroyed, which both ends the loop below and proves the
    // hit. A plain reference would dangle.
    volley::Ref<volley::SceneNode> shot(&arrow);
    ASSERT_TRUE(indicator);
    for (int i = 0; i < 200 && shot; ++i) engine->Frame(0.02f);
    EXPECT_FALSE(shot) << "the arrow hit the capsule at its target";
    EXPECT_TRUE(!indicator || !indicator->ActiveInHierarchy()) << "its indicator went with it (back to the scene's pool)";
    // One hit of 25 from a starting health of 100; a second hit by the same arrow would give 50.
    EXPECT_FLOAT_EQ(health.CurrentHealth(), 75.0f);
}

} // namespace
