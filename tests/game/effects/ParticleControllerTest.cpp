/*
 * Checks the component that plays an effect's particle systems and removes the node once the
 * particles have died. The tests compare the lifetime it works out with the game time that passes
 * until a Ref to the node turns false.
 */
#include "support/EngineFixture.h"

#include "game/effects/ParticleController.h"

#include "engine/render/ParticleSystem.h"

using testsupport::EngineTest;

namespace {

volley::ParticleSystem& AddSystem(SceneNode& node, volley::MinMaxFloat lifetime) {
    auto& system = node.AddComponent<volley::ParticleSystem>();
    // Without automatic play, a system found playing was started by the controller.
    system.playOnAwake = false;
    system.duration = 5.0f; // emission outlasts the particles: the lifetime alone decides
    system.startLifetime = lifetime;
    return system;
}

class ParticleControllerTest : public EngineTest {
protected:
    /// Runs frames until the node is gone; the game time since its first frame, or -1.
    float SecondsUntilGone(const Ref<SceneNode>& effect, float firstFrame) {
        // The loop gives up after 600 frames, which is 10 s of game time, so an effect that is
        // never removed yields -1 instead of hanging the test.
        for (int i = 0; i < 600 && effect; ++i) engine->Frame(FRAME);
        return effect ? -1.0f : Time::GameTime() - firstFrame;
    }
};

TEST_F(ParticleControllerTest, AnEffectGoesALittleAfterItsLongestStartLifetime) {
    struct Case {
        const char* name;
        volley::MinMaxFloat root;
        volley::MinMaxFloat child;
        bool bChildActive;
        float expected;
    };
    // The range in the second case puts its larger bound first, so taking the second number would
    // give 0.5 instead of 3.
    const Case cases[] = {
        {"a constant on the root", volley::MinMaxFloat::Constant(2.0f), volley::MinMaxFloat::Constant(0.5f), true, 2.0f},
        {"the larger bound of a child's range", volley::MinMaxFloat::Constant(1.0f), volley::MinMaxFloat::Between(3.0f, 0.5f), true, 3.0f},
        {"an inactive child may be switched on later", volley::MinMaxFloat::Constant(1.0f), volley::MinMaxFloat::Constant(2.5f), false, 2.5f},
    };
    for (const Case& c : cases) {
        engine->NewScene(c.name);
        SceneNode& effect = engine->CreateNode("Effect");
        effect.SetActive(false);
        volley::ParticleSystem& root = AddSystem(effect, c.root);
        SceneNode& child = effect.CreateChild("Sparks");
        child.SetActive(c.bChildActive);
        AddSystem(child, c.child);
        auto& controller = effect.AddComponent<ParticleController>();
        effect.SetActive(true);
        EXPECT_FLOAT_EQ(controller.MaxParticleLifetime(), c.expected) << c.name;

        engine->Frame(FRAME); // its first frame
        EXPECT_TRUE(root.IsPlaying()) << c.name;
        if (c.bChildActive) {
            EXPECT_TRUE(child.GetComponent<volley::ParticleSystem>()->IsPlaying()) << c.name << ": children too";
        }
        // The clock is read after the first frame. A lifetime of 2 s must therefore end between
        // 2.1 s and one frame later: the longest lifetime plus a margin of 0.1 s.
        const float gone = SecondsUntilGone(&effect, Time::GameTime());
        EXPECT_GE(gone, c.expected + 0.1f - 1e-4f) << c.name;
        EXPECT_LT(gone, c.expected + 0.1f + FRAME + 1e-4f) << c.name;
    }
}

TEST_F(ParticleControllerTest, AnUnsetParentMeansTheOwnSystemAndASetOneItsOwnSubtree) {
    SceneNode& effect = engine->CreateNode("Effect");
    effect.SetActive(false);
    AddSystem(effect, volley::MinMaxFloat::Constant(4.0f));
    auto& controller = effect.AddComponent<ParticleController>();
    effect.SetActive(true);
    EXPECT_EQ(controller.ParticleParent().UnsafeGet(), effect.GetComponent<volley::ParticleSystem>());

    SceneNode& loaded = engine->CreateNode("Loaded");
    EXPECT_EQ(ParticleController::LargestStartLifetime(loaded), 0.0f) << "no system at all";
    auto& noSystem = loaded.AddComponent<ParticleController>();
    const Ref<SceneNode> bare = &loaded;
    Frames(1);
    EXPECT_EQ(noSystem.MaxParticleLifetime(), 0.0f);
    // With a lifetime of 0 just the 0.1 s margin remains, and 10 frames last about 0.17 s.
    Frames(10);
    EXPECT_FALSE(bare) << "an effect without a system still goes away";
}

} // namespace
