#include "engine/physics/Ragdoll.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneNode.h"
#include "support/EngineFixture.h"

#include <limits>

using namespace volley;

namespace {

class RagdollTest : public testsupport::EngineTest {
protected:
    /// A node with an authored body (kinematic, no gravity, as an animated enemy has) and a ragdoll.
    SceneNode& AddCharacter(const std::string& name, Vec3 position = {0, 5, 0}) {
        SceneNode& node = engine->CreateNode(name);
        node.SetPosition(position);
        auto& body = node.AddComponent<Rigidbody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        node.AddComponent<Ragdoll>();
        return node;
    }
    static Rigidbody& Body(SceneNode& node) { return *node.GetComponent<Rigidbody>(); }
    static Ragdoll& Doll(SceneNode& node) { return *node.GetComponent<Ragdoll>(); }
    void Steps(int count) { Frames(count, Time::FIXED_DELTA_TIME); }
};

TEST_F(RagdollTest, MuscleWeightSwitchesTheBodyAndWeightsStayWithinZeroToOne) {
    SceneNode& node = AddCharacter("enemy");
    Steps(1);
    EXPECT_TRUE(Body(node).IsKinematic()) << "left as authored until a weight is set";
    EXPECT_FALSE(Body(node).UseGravity());

    struct Case {
        float set;
        float stored;
        bool bKinematic;
    };
    const Case cases[] = {{0.5f, 0.5f, false}, {1.0f, 1.0f, true}, {-3.0f, 0.0f, false},
                          {7.0f, 1.0f, true},  {0.99f, 0.99f, false}, {std::numeric_limits<float>::quiet_NaN(), 0.0f, false}};
    for (const Case& c : cases) {
        Doll(node).SetMuscleWeight(c.set);
        Doll(node).SetMappingWeight(c.set);
        EXPECT_EQ(Doll(node).MuscleWeight(), c.stored) << "set " << c.set;
        EXPECT_EQ(Doll(node).MappingWeight(), c.stored) << "set " << c.set;
        EXPECT_EQ(Body(node).IsKinematic(), c.bKinematic) << "set " << c.set;
        EXPECT_TRUE(c.bKinematic || Body(node).UseGravity()) << "set " << c.set;
    }
}

TEST_F(RagdollTest, LimpBodyFallsAndAStiffOneStops) {
    SceneNode& node = AddCharacter("enemy");
    Steps(10);
    EXPECT_FLOAT_EQ(node.Position().y, 5.0f);
    Doll(node).SetMuscleWeight(0.5f);
    Steps(25); // half a second: 9.81 / 2 * 0.5^2 = 1.226 down
    EXPECT_NEAR(node.Position().y, 5.0f - 1.226f, 0.01f);
    Doll(node).SetMuscleWeight(1.0f);
    EXPECT_EQ(Body(node).Velocity(), Vec3::Zero());
    const float stopped = node.Position().y;
    Steps(10);
    EXPECT_FLOAT_EQ(node.Position().y, stopped);
}

TEST_F(RagdollTest, ThrownBodiesTumble) {
    // Off centre: pushing the right side up rolls +x towards +y.
    SceneNode& hit = AddCharacter("hit");
    Doll(hit).SetMuscleWeight(0.0f);
    Doll(hit).AddImpulse({0, 1, 0}, hit.Position() + Vec3{0.5f, 0, 0});
    EXPECT_GT(Body(hit).AngularVelocity().z, 0.0f);
    EXPECT_GT(Body(hit).Velocity().y, 0.0f);
    Steps(2);
    EXPECT_GT(hit.Right().y, 0.0f);

    // Through the centre, as an explosion's push on the body: no spin at once, then head over
    // heels along the flight.
    SceneNode& thrown = AddCharacter("thrown", {10, 5, 0});
    Doll(thrown).SetMuscleWeight(0.5f);
    Body(thrown).AddImpulse(Vec3{0, 50, 0} + Vec3{0, 0, 20});
    EXPECT_EQ(Body(thrown).AngularVelocity(), Vec3::Zero());
    Steps(3);
    EXPECT_GT(Body(thrown).AngularVelocity().x, 0.0f);
    EXPECT_LT(thrown.Forward().y, 0.0f) << "the face turns down towards where it flies";

    // A stiff body takes no push from the ragdoll.
    SceneNode& stiff = AddCharacter("stiff", {20, 5, 0});
    Doll(stiff).SetMuscleWeight(1.0f);
    Doll(stiff).AddImpulse({0, 10, 0}, stiff.Position() + Vec3{1, 0, 0});
    EXPECT_EQ(Body(stiff).Velocity(), Vec3::Zero());
    EXPECT_EQ(Body(stiff).AngularVelocity(), Vec3::Zero());
}

TEST_F(RagdollTest, MappingPicksTheRootWhoseBodyMoves) {
    SceneNode& character = engine->CreateNode("character");
    auto& body = character.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    SceneNode& model = engine->CreateNode("model", &character);
    auto& ragdoll = model.AddComponent<Ragdoll>();
    EXPECT_EQ(&ragdoll.Root(), &model);
    ragdoll.SetMuscleWeight(0.0f);
    EXPECT_TRUE(body.IsKinematic()) << "no body on the ragdoll's own node: nothing to do";
    ragdoll.SetRoot(&character);
    ragdoll.SetMuscleWeight(0.0f);
    EXPECT_FALSE(body.IsKinematic());
    Steps(5);
    EXPECT_LT(character.Position().y, 0.0f);
}

} // namespace
