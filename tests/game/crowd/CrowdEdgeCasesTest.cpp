// The crowd where the data or the physics strays from the usual: two neutral archers touching,
// and a level that starts with no archer at all.

#include "support/EngineFixture.h"

#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/crowd/CrowdCharacter.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/JoystickMovement.h"
#include "game/enemies/HealthComponent.h"

#include "engine/data/BuildSettings.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"

using Talvik::InputSystem::JoystickMovement;
using testsupport::EngineTest;

namespace {

// The first level, as shipped.
class CrowdEdgeCasesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeEngine(VOLLEY_SOURCE_ASSETS);
        engine->LoadScene(2);
    }
    CrowdController& Controller() { return *engine->FindFirst<CrowdController>(); }
    volley::SceneNode& Crowd() { return *Controller().Crowd(); }
    /// Under a parent, as the neutral archer spawner places them.
    CrowdCharacter& SpawnArcher(Vec3 at, volley::SceneNode& parent) {
        return *engine->Instantiate(engine->Assets().LoadTemplate("Archer"), at, Quat::Identity(), &parent)
                    .GetComponent<CrowdCharacter>();
    }
    int Neutral() const { return engine->Build().NameToLayer("Neutral"); }
};

TEST_F(CrowdEdgeCasesTest, TwoNeutralArchersTouchingEnrolNobody) {
    Frames(10); // the controller has taken its first member and is recorded
    const int size = Controller().GetCrowdSize();
    volley::SceneNode& field = engine->CreateNode("Neutrals");
    CrowdCharacter& a = SpawnArcher({20, 0, 20}, field);
    CrowdCharacter& b = SpawnArcher({20.3f, 0, 20}, field);
    Frames(1);
    // The layers keep neutral archers from meeting in play; a contact reported anyway (a
    // changed layer table) must still recruit nobody.
    engine->DispatchTriggerEnter(a.Node(), *b.Node().GetComponent<volley::Collider>());
    engine->DispatchTriggerEnter(b.Node(), *a.Node().GetComponent<volley::Collider>());
    Frames(5);
    EXPECT_EQ(a.Node().Layer(), Neutral());
    EXPECT_EQ(b.Node().Layer(), Neutral());
    EXPECT_EQ(a.Node().Parent(), &field);
    EXPECT_EQ(b.Node().Parent(), &field);
    EXPECT_EQ(Controller().GetCrowdSize(), size);
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

TEST_F(CrowdEdgeCasesTest, ALevelStartingWithoutArchersRunsAndCanStillBeLost) {
    // Gone at the end of the first frame, before the controller looks 0.1 s in.
    for (size_t i = 0; i < Crowd().ChildCount(); ++i) engine->Destroy(Crowd().Child(i));
    int losses = 0;
    volley::SignalToken lost = EventManager::OnLose.Add([&] { ++losses; });
    JoystickMovement::Instance->joystickVector = {1, 0};
    Frames(120);
    JoystickMovement::Instance->joystickVector = {0, 0};
    Frames(120);
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 1);
    EXPECT_TRUE(log->Contains(volley::LogChannel::LC_Error, "the crowd node holds no archer at level start"));
    EXPECT_EQ(Controller().GetCrowdSize(), 0);

    volley::SceneNode* wall = engine->FindWithTag("CastleWall");
    ASSERT_NE(wall, nullptr);
    wall->GetComponent<HealthComponent>()->ApplyDamage(1e6f);
    Frames(5);
    EXPECT_EQ(losses, 1);
    EXPECT_FALSE(GameManager::instance->didWin);
    EventManager::OnLose.Remove(lost);
}

} // namespace
