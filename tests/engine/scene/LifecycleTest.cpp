/*
 * Pins down the order in which components receive their callbacks, from creation to engine
 * shutdown. Recorder components write "label:callback" into a shared journal, and the tests clear
 * it between phases so that each comparison covers one phase only. Creation and enabling happen
 * inside the call that makes or activates an object, while the first-frame callback waits for the
 * next frame. Within a frame come first-frame callbacks, physics steps, updates and finally the
 * pending destructions.
 */
#include "support/EngineFixture.h"

#include "engine/data/Template.h"
#include "engine/scene/Scene.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

using testing::ElementsAre;
using testsupport::EngineTest;
using testsupport::Recorder;

namespace {

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, SceneObjectsAreCreatedAndEnabledNodeByNodeBeforeAnyFirstFrame) {
    testsupport::TempDir assets;
    assets.Write("build.json", R"({"scenes": ["a.json", "b.json"]})");
    assets.Write("a.json", R"({"nodes": [
        {"name": "A", "components": [{"type": "Recorder", "label": "a1"}, {"type": "Recorder", "label": "a2"}],
         "children": [{"name": "A child", "components": [{"type": "Recorder", "label": "a3"}]}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Recorder", "label": "hidden"}]}]})");
    assets.Write("b.json", R"({"nodes": [{"name": "B", "components": [{"type": "Recorder", "label": "b"}]}]})");
    MakeEngine(assets.Path());
    // Physics callbacks are only journaled on request, as their number depends on frame length and
    // would clutter the other tests.
    Recorder::recordPhysics = true;

    engine->LoadScene(0);
    // Each component is created and enabled before the next one is touched, parents ahead of
    // children. The inactive node's recorder leaves no entry.
    EXPECT_THAT(journal, ElementsAre("a1:OnCreate", "a1:OnEnable", "a2:OnCreate", "a2:OnEnable", "a3:OnCreate",
                                     "a3:OnEnable"));
    journal.clear();
    // A frame of 0.02 s is exactly one physics step, so each recorder gets a single OnPhysicsStep
    // between its first-frame callback and its update.
    engine->Frame(0.02f);
    EXPECT_THAT(journal, ElementsAre("a1:OnFirstFrame", "a2:OnFirstFrame", "a3:OnFirstFrame", "a1:OnPhysicsStep",
                                     "a2:OnPhysicsStep", "a3:OnPhysicsStep", "a1:OnUpdate", "a2:OnUpdate", "a3:OnUpdate"));
    journal.clear();
    engine->LoadScene(1);
    // The old scene is disabled and destroyed before the new one is created; the inactive
    // node never got OnCreate, so it gets no OnDestroy either.
    EXPECT_THAT(journal, ElementsAre("a1:OnDisable", "a2:OnDisable", "a3:OnDisable", "a1:OnDestroy", "a2:OnDestroy",
                                     "a3:OnDestroy", "b:OnCreate", "b:OnEnable"));
}

TEST_F(LifecycleTest, InactiveNodeGetsNothingUntilActivated) {
    volley::SceneNode& node = engine->CreateNode("n");
    // Deactivated before the component is added, so the label is in place by the time any callback
    // is journaled.
    node.SetActive(false);
    Recorder& recorder = node.AddComponent<Recorder>();
    recorder.label = "n";
    Frames(3);
    EXPECT_TRUE(journal.empty());
    node.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("n:OnCreate", "n:OnEnable"));
    journal.clear();
    node.SetActive(false);
    node.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("n:OnDisable", "n:OnEnable")) << "created only once";
    journal.clear();
    engine->Frame(0.01f);
    // Switching the node off and on before a frame ran does not use up or repeat the first-frame
    // callback.
    EXPECT_THAT(journal, ElementsAre("n:OnFirstFrame", "n:OnUpdate"));
}

TEST_F(LifecycleTest, ChildUnderInactiveParentWaitsForTheParent) {
    volley::SceneNode& parent = engine->CreateNode("parent");
    parent.SetActive(false);
    // The child's own node is active; the inactive parent alone holds its creation back.
    Recorder& child = AddRecorder("child", &parent);
    (void)child;
    EXPECT_TRUE(journal.empty());
    parent.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("child:OnCreate", "child:OnEnable"));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabledNorUpdated) {
    volley::SceneNode& node = engine->CreateNode("n");
    node.SetActive(false);
    Recorder& recorder = node.AddComponent<Recorder>();
    recorder.label = "n";
    // Must come while the node is still inactive, otherwise the component would have been enabled
    // as it was added.
    recorder.SetEnabled(false);
    node.SetActive(true);
    Frames(2);
    EXPECT_THAT(journal, ElementsAre("n:OnCreate"));
    journal.clear();
    recorder.SetEnabled(true);
    engine->Frame(0.01f);
    // The first-frame callback was held back while the component was disabled, and comes only
    // after OnEnable, not with creation.
    EXPECT_THAT(journal, ElementsAre("n:OnEnable", "n:OnFirstFrame", "n:OnUpdate"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesTheSubtree) {
    Recorder& parent = AddRecorder("parent");
    AddRecorder("child", &parent.Node());
    Frames(1);
    journal.clear();
    engine->Destroy(parent.Node());
    EXPECT_TRUE(journal.empty()) << "nothing happens before the end of the frame";
    engine->Frame(0.01f);
    // Both nodes still get a full update in the frame that destroys them. The whole subtree is
    // then disabled before any of it is destroyed, so an OnDisable can still reach its relatives.
    EXPECT_THAT(journal, ElementsAre("parent:OnUpdate", "child:OnUpdate", "parent:OnDisable", "child:OnDisable",
                                     "parent:OnDestroy", "child:OnDestroy"));
    EXPECT_EQ(engine->ActiveScene().RootCount(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsInScaledTime) {
    Recorder& recorder = AddRecorder("r");
    // The weak handle turns false once the node is gone; the recorder reference must not be used
    // after that.
    volley::Ref<volley::SceneNode> node(&recorder.Node());
    engine->Destroy(recorder.Node(), 0.5f);
    Frames(29); // 0.483 s
    EXPECT_TRUE(node);
    volley::Time::SetTimeScale(0.0f);
    Frames(100);
    EXPECT_TRUE(node) << "game time stands still at time scale 0";
    volley::Time::SetTimeScale(1.0f);
    // Now 31 scaled frames, about 0.517 s. The extra frame keeps the check clear of rounding at
    // exactly 0.5 s.
    Frames(2);
    EXPECT_FALSE(node);
}

TEST_F(LifecycleTest, InstantiateCreatesInsideTheCallAndFirstFrameComesNextFrame) {
    testsupport::TempDir assets;
    assets.Write("build.json", R"({"scenes": []})");
    assets.Write("templates/thing.json", R"({"name": "Thing", "components": [{"type": "Recorder", "label": "t"}]})");
    MakeEngine(assets.Path());
    volley::Template& thing = engine->Assets().LoadTemplate("thing");
    volley::SceneNode& made = engine->Instantiate(thing, volley::Vec3{1, 2, 3}, volley::Quat::Identity());
    // Checked before any frame runs, so both callbacks must have happened within Instantiate.
    EXPECT_THAT(journal, ElementsAre("t:OnCreate", "t:OnEnable"));
    EXPECT_EQ(made.Position(), (volley::Vec3{1, 2, 3}));
    journal.clear();
    engine->Frame(0.01f);
    EXPECT_THAT(journal, ElementsAre("t:OnFirstFrame", "t:OnUpdate"));
}

TEST_F(LifecycleTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    Recorder& failing = AddRecorder("failing");
    AddRecorder("next");
    failing.onCall = [](Recorder&, const char* call) {
        if (std::string(call) == "OnUpdate") throw std::runtime_error("boom");
    };
    journal.clear();
    engine->Frame(0.01f);
    // The failing update is journaled before its hook throws, and the next component still gets
    // its own update in the same frame.
    EXPECT_THAT(journal, ElementsAre("failing:OnFirstFrame", "next:OnFirstFrame", "failing:OnUpdate", "next:OnUpdate"));
    EXPECT_TRUE(log->Contains("runtime_error: boom"));
    // One throw gives one error entry, not one per remaining component.
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 1);
}

TEST_F(LifecycleTest, PhysicsStepsFollowTheScaledAccumulator) {
    Recorder::recordPhysics = true;
    Recorder& recorder = AddRecorder("r");
    (void)recorder;
    engine->Frame(0.01f); // first frame: no whole step yet
    journal.clear();
    engine->Frame(0.05f); // 0.06 accumulated
    // The 0.01 s left from the frame before counts too: 0.01 + 0.05 = 0.06 s, which is three steps
    // of 0.02 s.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:OnPhysicsStep"), 3);
    journal.clear();
    volley::Time::SetTimeScale(0.0f);
    engine->Frame(0.3f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:OnPhysicsStep"), 0);
    // Updates go on at time scale 0; only the time fed to physics stops.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:OnUpdate"), 1);
}

TEST_F(LifecycleTest, ANewSceneStepsPhysicsOnTheSameFramesWhateverRanBefore) {
    Recorder::recordPhysics = true;
    // Physics steps in each of a new scene's first frames, after `before` frames of 1/60 s at
    // time scale `scale` in the scene ahead of it.
    auto stepsAfter = [&](int before, float scale) {
        // A new engine for every run, so the frames counted below are the only thing that differs
        // from the baseline.
        MakeEngine();
        volley::Time::SetTimeScale(scale);
        Frames(before);
        engine->NewScene("level");
        EXPECT_EQ(volley::Time::TimeScale(), 1.0f) << "a scene starts at real time";
        EXPECT_EQ(engine->ActiveScene().StartFrame(), volley::Time::FrameCount()) << "no frame of its own yet";
        AddRecorder("r");
        std::vector<long> steps;
        // Frames of 1/60 s do not line up with 0.02 s steps, which makes any leftover time
        // visible. From zero the first frame (0.0167 s) has no step and the second (0.0333 s) has
        // one; one frame's time carried over from the old scene would already give the first frame
        // a step.
        for (int frame = 0; frame < 7; ++frame) {
            journal.clear();
            engine->Frame(FRAME);
            steps.push_back(std::count(journal.begin(), journal.end(), "r:OnPhysicsStep"));
        }
        EXPECT_EQ(engine->ActiveScene().StartFrame() + 7, volley::Time::FrameCount());
        return steps;
    };
    const std::vector<long> fresh = stepsAfter(0, 1.0f);
    // Different frame counts and scales leave different remainders in the accumulator, and all
    // must give the baseline pattern.
    for (int before = 1; before <= 5; ++before)
        for (float scale : {1.0f, 0.5f})
            EXPECT_EQ(stepsAfter(before, scale), fresh) << before << " frames at time scale " << scale << " before";
}

TEST_F(LifecycleTest, QuitCallsApplicationQuitThenDisablesAndDestroys) {
    AddRecorder("r");
    engine->Frame(0.01f);
    journal.clear();
    // Destroying the engine is what quits: the application-quit callback comes first, while the
    // component is still enabled.
    engine.reset();
    EXPECT_THAT(journal, ElementsAre("r:OnApplicationQuit", "r:OnDisable", "r:OnDestroy"));
}

} // namespace
