#include "support/EngineFixture.h"

#include "game/core/EventManager.h"
#include "game/crowd/CrowdCharacter.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/JoystickMovement.h"

#include "engine/data/BuildSettings.h"
#include "engine/scene/Scene.h"

#include <algorithm>

using Talvik::InputSystem::JoystickMovement;
using testsupport::EngineTest;

namespace {

class RecruitTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeEngine(VOLLEY_SOURCE_ASSETS);
        engine->LoadScene(2);
    }
    CrowdController& Controller() { return *engine->FindFirst<CrowdController>(); }
    volley::SceneNode& Crowd() { return *Controller().Crowd(); }
    void Stick(Vec2 direction) { JoystickMovement::Instance->joystickVector = direction; }
    CrowdCharacter& SpawnArcher(Vec3 at) {
        return *engine->Instantiate(engine->Assets().LoadTemplate("Archer"), at, Quat::Identity()).GetComponent<CrowdCharacter>();
    }
};

// Found by playing: grey archers standing against the side of the crowd were not taken; only
// walking the leader straight over one was. Any member whose figure meets a neutral archer's
// takes it, whether the crowd stands or walks past.
TEST_F(RecruitTest, AnyMemberWhoseFigureMeetsANeutralArcherTakesIt) {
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

} // namespace
