/*
 * Runs particle effects frame by frame with chosen time steps and checks counts, lifetimes and
 * play state. A system can be emitting, playing or merely alive: emission ends first, and
 * particles already out keep it alive until they expire. Play and Stop called on a parent reach
 * its children unless told otherwise. Emission must depend on elapsed time and not on how it is
 * cut into frames, and a rerun on a new engine must repeat the same particles.
 */
#include "support/EngineFixture.h"

#include "engine/render/ParticleSystem.h"

#include <gmock/gmock.h>

#include <vector>

using volley::MinMaxFloat;
using volley::ParticleSystem;
using volley::SceneNode;

namespace {

class ParticleSystemTest : public testsupport::EngineTest {
protected:
    /// A system that stays idle until played, so each test decides when it starts.
    ParticleSystem& AddSystem(SceneNode& node) {
        // The node is switched off before the component is added because a system added to an
        // active node starts playing at once. Once playOnAwake is cleared, the node can return to
        // its earlier state without starting it.
        const bool wasActive = node.ActiveSelf();
        node.SetActive(false);
        ParticleSystem& system = node.AddComponent<ParticleSystem>();
        system.playOnAwake = false;
        node.SetActive(wasActive);
        return system;
    }
};

TEST_F(ParticleSystemTest, LargestStartLifetimeCoversActiveChildrenAndTheUpperBound) {
    SceneNode& root = engine->CreateNode("Effect");
    AddSystem(root).startLifetime = MinMaxFloat::Constant(1.0f);
    SceneNode& sparks = root.CreateChild("Sparks");
    AddSystem(sparks).startLifetime = MinMaxFloat::Between(2.5f, 0.5f); // bounds authored the wrong way round
    SceneNode& smoke = sparks.CreateChild("Smoke");
    AddSystem(smoke).startLifetime = MinMaxFloat::Constant(1.5f);
    SceneNode& hidden = root.CreateChild("Hidden");
    AddSystem(hidden).startLifetime = MinMaxFloat::Constant(9.0f);
    hidden.SetActive(false);

    // The answer is the larger bound from Sparks, though it was given first. The 9 s of the hidden
    // child does not count because that node is inactive.
    EXPECT_FLOAT_EQ(ParticleSystem::LargestStartLifetime(root), 2.5f);
    // The search goes down from the given node, so the longer lifetime of the parent Sparks has no
    // effect here.
    EXPECT_FLOAT_EQ(ParticleSystem::LargestStartLifetime(smoke), 1.5f);
    // This call looks at its own system and leaves the children out.
    EXPECT_FLOAT_EQ(root.GetComponent<ParticleSystem>()->StartLifetimeMax(), 1.0f);
    // A node without any system gives 0.
    EXPECT_FLOAT_EQ(ParticleSystem::LargestStartLifetime(engine->CreateNode("Empty")), 0.0f);
}

TEST_F(ParticleSystemTest, SystemThatDoesNotLoopPlaysThenFinishesWhenItsParticlesDie) {
    ParticleSystem& system = AddSystem(engine->CreateNode("Puff"));
    system.looping = false;
    system.duration = 0.5f;
    system.burstCount = 3;
    system.rateOverTime = 0.0f;
    system.startLifetime = MinMaxFloat::Constant(1.0f);
    EXPECT_FALSE(system.IsAlive());

    system.Play();
    EXPECT_TRUE(system.IsPlaying());
    // The burst leaves at the start and lives 1 s. At 0.25 s all three particles are out, at 0.75
    // s the 0.5 s cycle has ended but they still fly, and at 1.25 s they are gone.
    Frames(1, 0.25f);
    EXPECT_EQ(system.ParticleCount(), 3);
    Frames(2, 0.25f); // the cycle is over, the burst still flies
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsPlaying());
    Frames(2, 0.25f);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, PlayAndStopWithChildrenDriveTheWholeEffect) {
    SceneNode& root = engine->CreateNode("Effect");
    ParticleSystem& parent = AddSystem(root);
    ParticleSystem& child = AddSystem(root.CreateChild("Child"));
    for (ParticleSystem* system : {&parent, &child}) system->startLifetime = MinMaxFloat::Constant(1.0f);

    // Passing false plays the parent alone. The plain call that follows must start the child even
    // though the parent is already playing.
    parent.Play(false);
    EXPECT_FALSE(child.IsPlaying());
    parent.Play();
    EXPECT_TRUE(child.IsPlaying());
    Frames(1, 0.5f);
    ASSERT_GT(child.ParticleCount(), 0);

    parent.Stop();
    EXPECT_FALSE(parent.IsPlaying());
    EXPECT_FALSE(child.IsPlaying());
    EXPECT_TRUE(parent.IsAlive()) << "particles already out live on after Stop";
    // The oldest particle is at most 0.5 s old here and 0.75 s after the next frame, below its 1 s
    // lifetime. None can expire in between, so an equal count means none were added.
    const int left = child.ParticleCount();
    Frames(1, 0.25f);
    EXPECT_EQ(child.ParticleCount(), left) << "stopped systems emit no more";
    // Another full second outlasts even the youngest particle.
    Frames(4, 0.25f);
    EXPECT_FALSE(parent.IsAlive());
}

TEST_F(ParticleSystemTest, EmissionCountsDoNotDependOnTheFrameLength) {
    struct Case {
        float duration;
        int burst;
        float rate;
        float dt;
        int frames;
        int expected;
    };
    // 1.25 s of a looping system, lifetimes longer than that.
    const Case cases[] = {
        {0.5f, 2, 0.0f, 1.0f / 64.0f, 80, 6}, // bursts at 0, 0.5 and 1.0
        {0.5f, 2, 0.0f, 1.25f, 1, 6},         // the same cycles inside one long frame
        {5.0f, 0, 8.0f, 1.0f / 64.0f, 80, 10},
        {5.0f, 0, 8.0f, 0.625f, 2, 10},
        {0.0f, 1, 0.0f, 0.25f, 5, 25}, // no duration: the shortest cycle, never a hang
    };
    // In the rate rows, 8 per second over 1.25 s gives 10. Without a duration, 25 single bursts in
    // 1.25 s mean a cycle of 0.05 s.
    for (const Case& c : cases) {
        ParticleSystem& system = AddSystem(engine->CreateNode("Fountain"));
        system.duration = c.duration;
        system.burstCount = c.burst;
        system.rateOverTime = c.rate;
        // With a lifetime of 10 s nothing expires during the run, so the particle count equals the
        // number emitted.
        system.startLifetime = MinMaxFloat::Constant(10.0f);
        system.Play();
        Frames(c.frames, c.dt);
        // The steps and durations in the other rows are exact in binary and allow no error. A
        // cycle of 0.05 s is not, so rounding may move one burst across the end.
        EXPECT_NEAR(system.ParticleCount(), c.expected, c.duration == 0.0f ? 1 : 0)
            << "duration " << c.duration << " dt " << c.dt;
        engine->Destroy(system.Node());
    }
}

TEST_F(ParticleSystemTest, SameSeedReplaysTheSameParticles) {
    // Each run makes a new engine, which starts the random sequence again. The particles are
    // copied out because the next run replaces the engine they belong to.
    auto run = [this] {
        MakeEngine();
        ParticleSystem& system = AddSystem(engine->CreateNode("Sparks"));
        system.coneAngle = 60.0f;
        system.gravityModifier = 1.0f;
        system.startLifetime = MinMaxFloat::Between(0.5f, 2.0f);
        system.startSpeed = MinMaxFloat::Between(1.0f, 4.0f);
        system.Play();
        Frames(30);
        std::vector<volley::Particle> out(system.Particles().begin(), system.Particles().end());
        return out;
    };
    const std::vector<volley::Particle> first = run();
    const std::vector<volley::Particle> second = run();
    // Two empty lists would also be equal and prove nothing.
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Positions must match exactly, since the smallest difference would mean the runs had
        // parted.
        EXPECT_TRUE(volley::Vec3::ExactlyEquals(first[i].position, second[i].position)) << i;
        EXPECT_EQ(first[i].lifetime, second[i].lifetime) << i;
    }
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWhenEnabledAndDisablingClears) {
    SceneNode& node = engine->CreateNode("Torch");
    ParticleSystem& system = node.AddComponent<ParticleSystem>();
    // Playing begins as the component is added to an active node, before any frame has run.
    EXPECT_TRUE(system.IsPlaying());
    Frames(10);
    ASSERT_GT(system.ParticleCount(), 0);
    // Switching the node off removes live particles at once, whereas Stop lets them live out their
    // time.
    node.SetActive(false);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
}

} // namespace
