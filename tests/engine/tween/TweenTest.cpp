/*
 * Checks single tweens from creation to their end: values over time, loops, delays, the two
 * clocks, killing, handles and callbacks. Most tests make a tween, run whole frames of a quarter
 * second and compare exact values worked out from the linear ease. Two points of order matter
 * throughout: within a frame component updates come before the tween update, and destroyed nodes
 * go after it. The fixture's one float is shared by the tweens made with FloatTween, so their
 * values are best read while just one of them is running.
 */
#include "engine/tween/Tween.h"

#include "engine/math/Quat.h"
#include "engine/scene/SceneNode.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace volley;
using testing::ElementsAre;

namespace {

class TweenTest : public testsupport::EngineTest {
protected:
    // A step that adds up exactly in binary, so "after 1 second" is exact.
    static constexpr float STEP = 0.25f;

    // Expects multiples of STEP and rounds other times to the nearest whole frame.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / STEP)), STEP); }

    /// A Float tween over `value`, linear unless told otherwise.
    Tween FloatTween(float to, float duration) {
        // Both functions capture the fixture and work on its one value field, so two such tweens
        // running together overwrite each other.
        return Tween::Float([this] { return value; }, [this](float v) { value = v; }, to, duration)
            .SetEase(Ease::E_Linear);
    }

    /// Runs `action` inside the next frame's component updates, then that frame's tweens.
    void DuringFrame(std::function<void()> action) {
        testsupport::Recorder& runner = AddRecorder("runner");
        // The callback owns the moved action and its own done flag, which is why the lambda is
        // mutable. The flag makes the action run once, whatever further calls the recorder
        // receives.
        runner.onCall = [this, action = std::move(action), done = false](testsupport::Recorder& self,
                                                                          const char* call) mutable {
            // Comparing through std::string compares the text; comparing the two char pointers
            // would compare addresses.
            if (done || std::string(call) != "OnUpdate") return;
            done = true;
            action();
            // The runner has done its work, so it is gone after this frame and takes no part in
            // later ones.
            engine->Destroy(self.Node());
        };
        engine->Frame(STEP);
    }

    float value = 0.0f;
};

// [SECTION] Values over time --------------------------------------------------------------------

TEST_F(TweenTest, FloatTweenMovesFromTheGetterValueAndCompletesOnce) {
    value = 2.0f;
    int completions = 0;
    Tween tween = FloatTween(4.0f, 1.0f).OnComplete([&] { ++completions; });
    EXPECT_EQ(value, 2.0f) << "nothing moves before the first update";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_TRUE(tween.IsActive());
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(value, 4.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    // Time after the end must not bring the completion back, and the finished tween no longer
    // counts as active.
    Seconds(1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine->Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tween::Float([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    Seconds(0.5f);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, where a linear tween would give 0.5.
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, NodeAndRectTweensReachTheirEnds) {
    SceneNode& parent = engine->CreateNode("parent");
    // Turns the parent so that world and local rotation differ. A Rotate that wrote its target as
    // a local rotation would then miss the world rotation checked below.
    parent.SetRotation(Quat::Euler(0, 90, 0));
    SceneNode& node = engine->CreateNode("node", &parent);
    SceneNode& ui = engine->CreateNode("ui");
    auto& rect = ui.AddComponent<RectTransform>();
    rect.SetAnchoredPosition({10, 20});

    Tween::Scale(&node, {2, 3, 4}, 1.0f).SetEase(Ease::E_Linear);
    // Left on the default ease, so it is compared at its end and not half way.
    Tween::Rotate(&node, {0, 0, 90}, 1.0f);
    Tween::AnchoredPosition(&rect, {30, -20}, 1.0f).SetEase(Ease::E_Linear);
    Seconds(0.5f);
    // Half way from a scale of 1 in each axis to 2, 3 and 4. The rect likewise goes from 10 to 30
    // through 20, and from 20 to -20 through 0.
    EXPECT_EQ(node.LocalScale(), (Vec3{1.5f, 2.0f, 2.5f}));
    EXPECT_EQ(rect.AnchoredPosition(), (Vec2{20, 0}));
    Seconds(0.5f);
    EXPECT_EQ(node.LocalScale(), (Vec3{2, 3, 4}));
    EXPECT_EQ(node.Rotation(), Quat::Euler(0, 0, 90)) << "world rotation, whatever the parent's";
    EXPECT_EQ(rect.AnchoredPosition(), (Vec2{30, -20}));

    Tween::LocalRotate(&node, {0, 0, 45}, 1.0f);
    Seconds(1.0f);
    EXPECT_EQ(node.LocalRotation(), Quat::Euler(0, 0, 45));
}

TEST_F(TweenTest, RotateModesTurnTheShortWayOrThroughEveryDegree) {
    struct Case {
        RotateMode mode;
        float toZ;
        float halfwayZ; // Euler z at half time, 0..360
    };
    const Case cases[] = {
        {RotateMode::RM_Fast, 350.0f, 355.0f},         // 10 degrees back, not 350 forward
        {RotateMode::RM_Fast, 90.0f, 45.0f},
        {RotateMode::RM_FastBeyond360, 350.0f, 175.0f}, // the long way, as asked
        {RotateMode::RM_FastBeyond360, 720.0f, 0.0f},   // two whole turns: half way is a whole turn
    };
    for (const Case& c : cases) {
        // A new node per case, so each turn starts from no rotation at all and the half-way angles
        // count from 0.
        SceneNode& node = engine->CreateNode("spinner");
        Tween::LocalRotate(&node, {0, 0, c.toZ}, 1.0f, c.mode).SetEase(Ease::E_Linear);
        Seconds(0.5f);
        // In short-way mode 350 is reached by turning back 10 degrees, so half way is -5, which is
        // 355. With 720 half way is 360, the same rotation as 0.
        EXPECT_EQ(node.LocalRotation(), Quat::Euler(0, 0, c.halfwayZ)) << "to " << c.toZ << " mode " << int(c.mode);
        Seconds(0.5f);
        EXPECT_EQ(node.LocalRotation(), Quat::Euler(0, 0, c.toZ)) << "to " << c.toZ;
    }
}

TEST_F(TweenTest, FromAppliesAtOnceAndRelativeAddsToTheStart) {
    SceneNode& node = engine->CreateNode("n");
    Tween::Scale(&node, {3, 3, 3}, 1.0f).From(Vec3{1, 1, 1} * 0.5f);
    EXPECT_EQ(node.LocalScale(), (Vec3{0.5f, 0.5f, 0.5f})) << "moved before any update";

    value = 10.0f;
    // The 5 is an offset here: starting from 10, the tween ends at 15.
    FloatTween(5.0f, 1.0f).SetRelative();
    Seconds(1.0f);
    EXPECT_EQ(node.LocalScale(), (Vec3{3, 3, 3}));
    EXPECT_FLOAT_EQ(value, 15.0f);

    // A value of the wrong kind is refused without touching the tween.
    Tween::Scale(&node, {1, 1, 1}, 1.0f).From(2.0f);
    // The logged text names the overload that was refused. The scale must still be 3, since the
    // From value was not applied and no frame has run for the new tween.
    EXPECT_TRUE(log->Contains(LogChannel::LC_Error, "From(float)"));
    EXPECT_EQ(node.LocalScale(), (Vec3{3, 3, 3}));
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    Tween tween = FloatTween(10.0f, 1.0f).SetDelay(1.0f);
    Seconds(0.5f);
    value = 4.0f; // changed during the delay: the tween starts from here
    Seconds(0.5f);
    // The delay ends exactly here and the start value is read as 4. Half a second later the tween
    // is half way from 4 to 10, at 7.
    EXPECT_FLOAT_EQ(value, 4.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(value, 7.0f);
    // The duration includes the delay: 1.0 of waiting and 1.0 of movement.
    EXPECT_FLOAT_EQ(tween.Duration(), 2.0f);
    Seconds(0.5f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, TweenMadeDuringAFrameCountsFromThatMoment) {
    // Made in an OnUpdate before the frame's tween update: that update's time was spent
    // before it existed, so it is still at 0 afterwards and ends exactly one second later.
    Tween tween;
    DuringFrame([&] { tween = FloatTween(1.0f, 1.0f); });
    EXPECT_EQ(value, 0.0f);
    // Counted from its creation the tween is now at three quarters. Had the creating frame counted
    // too, it would already be over.
    Seconds(0.75f);
    EXPECT_TRUE(tween.IsActive());
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(tween.IsActive());

    // Made after the frame's tween update (here by a destroy at the end of the frame): the
    // next frame's time is all its own.
    value = 0.0f;
    Tween late;
    testsupport::Recorder& doomed = AddRecorder("doomed");
    // Runs during the end-of-frame destruction, after this frame's tweens have been updated.
    doomed.onCall = [&](testsupport::Recorder&, const char* call) {
        if (std::string(call) == "OnDestroy") late = FloatTween(1.0f, 1.0f);
    };
    engine->Destroy(doomed.Node());
    engine->Frame(STEP);
    // Stops the test here if the destroy callback did not run, as the value below would mean
    // nothing.
    ASSERT_TRUE(late.IsActive());
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

// [SECTION] Loops -------------------------------------------------------------------------------

TEST_F(TweenTest, LoopsRepeatAsTheirTypeSays) {
    struct Case {
        LoopType type;
        int loops;
        float delay;
        std::vector<float> expected; // value after each quarter second
    };
    // A frame landing on the border between two loops shows the start of the next one, hence 0 at
    // 0.5 seconds for Restart. The last loop has no successor and stays at its end, 1. Yoyo ends
    // at the start after an even number of loops and at the far end after an odd one, while
    // Incremental adds 1 per loop.
    const Case cases[] = {
        {LoopType::LT_Restart, 2, 0.0f, {0.5f, 0.0f, 0.5f, 1.0f}}, // second loop starts again at 0
        {LoopType::LT_Yoyo, 2, 0.0f, {0.5f, 1.0f, 0.5f, 0.0f}},    // and plays back to the start
        {LoopType::LT_Incremental, 3, 0.0f, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f}},
        {LoopType::LT_Yoyo, 3, 0.0f, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
        {LoopType::LT_Restart, 2, 0.5f, {0.0f, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f}}, // the delay comes once
    };
    for (const Case& c : cases) {
        // The getter reads this field as the start value, so what the previous case left has to be
        // cleared.
        value = 0.0f;
        int completions = 0;
        Tween tween =
            FloatTween(1.0f, 0.5f).SetLoops(c.loops, c.type).SetDelay(c.delay).OnComplete([&] { ++completions; });
        std::vector<float> seen;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            Seconds(0.25f);
            seen.push_back(value);
        }
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i], c.expected[i], 1e-5f)
                << "type " << int(c.type) << " loops " << c.loops << " delay " << c.delay << " step " << i;
        // The completion belongs to the whole run of loops, so several loops still give one call.
        EXPECT_EQ(completions, 1) << "type " << int(c.type);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    bool bCompleted = false;
    Tween tween = FloatTween(1.0f, 0.5f).SetLoops(-1, LoopType::LT_Yoyo).OnComplete([&] { bCompleted = true; });
    EXPECT_TRUE(std::isinf(tween.Duration()));
    // 100.25 seconds are 200.5 loops of 0.5. After an even 200 loops the tween is moving forward
    // again and half way, so 0.5.
    Seconds(100.25f);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(bCompleted);
}

TEST_F(TweenTest, ZeroAndBadDurationsShowTheEndWithoutHangingOrNaN) {
    float endless = 0.0f;
    // Endless loops of no length could keep a frame busy forever; one frame has to be enough to
    // show the end value.
    Tween::Float([] { return 0.0f; }, [&](float v) { endless = v; }, 5.0f, 0.0f).SetLoops(-1);
    // A duration that is not a number and a negative delay both have to act like zero: the tween
    // is at its end and finished after a single frame.
    Tween nan = FloatTween(3.0f, std::numeric_limits<float>::quiet_NaN()).SetDelay(-1.0f);
    Seconds(0.25f);
    EXPECT_EQ(endless, 5.0f);
    EXPECT_EQ(value, 3.0f);
    EXPECT_FALSE(nan.IsActive());
}

// [SECTION] Time ---------------------------------------------------------------------------------

TEST_F(TweenTest, UnscaledTweensMoveWhileTheGameIsPaused) {
    float scaled = 0.0f;
    Tween::Float([] { return 0.0f; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::E_Linear);
    FloatTween(1.0f, 1.0f).SetUpdate(true);
    float delayed = 0.0f;
    Tween::Float([] { return 0.0f; }, [&](float v) { delayed = v; }, 1.0f, 0.5f)
        .SetEase(Ease::E_Linear)
        .SetDelay(0.25f)
        .SetUpdate(true); // its delay runs on unscaled time too
    // Stops the scaled tween alone; the other two were put on unscaled time when they were made.
    Time::SetTimeScale(0.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    // Of the 0.5 seconds run so far, 0.25 went to the delay, which leaves 0.25 of a 0.5 duration.
    EXPECT_FLOAT_EQ(delayed, 0.5f);
    EXPECT_EQ(scaled, 0.0f);
    Time::SetTimeScale(2.0f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    EXPECT_FLOAT_EQ(delayed, 1.0f);
    // At scale 2 a frame of 0.25 counts as 0.5 here, while the unscaled tween above moved from 0.5
    // to just 0.75.
    EXPECT_FLOAT_EQ(scaled, 0.5f);
}

// [SECTION] Kill and handles ---------------------------------------------------------------------

TEST_F(TweenTest, KillStopsWhereItIsOrCompletes) {
    struct Case {
        bool bComplete;
        int loops;
        float expectedValue;
        int expectedCompletions;
    };
    // The kill comes after a quarter of the way. Without completion the value stays at 0.25 and no
    // callback runs; with it the value jumps to 1 and the callback runs once, even for an endless
    // tween that would never get there by itself.
    const Case cases[] = {{false, 1, 0.25f, 0}, {true, 1, 1.0f, 1}, {true, -1, 1.0f, 1}};
    for (const Case& c : cases) {
        value = 0.0f;
        int completions = 0;
        Tween tween = FloatTween(1.0f, 1.0f).SetLoops(c.loops).OnComplete([&] { ++completions; });
        Seconds(0.25f);
        tween.Kill(c.bComplete);
        EXPECT_FLOAT_EQ(value, c.expectedValue) << "complete " << c.bComplete << " loops " << c.loops;
        EXPECT_EQ(completions, c.expectedCompletions);
        EXPECT_FALSE(tween.IsActive());
        Seconds(0.5f);
        EXPECT_FLOAT_EQ(value, c.expectedValue) << "stays put";
        tween.Kill(true);
        EXPECT_EQ(completions, c.expectedCompletions) << "a dead tween completes no more";
    }
}

TEST_F(TweenTest, StaleHandlesNeverReachANewTween) {
    Tween old = FloatTween(1.0f, 0.25f);
    Seconds(0.25f);
    ASSERT_FALSE(old.IsActive());
    float other = 0.0f;
    Tween fresh = Tween::Float([] { return 0.0f; }, [&](float v) { other = v; }, 1.0f, 1.0f); // may reuse the slot
    // Both calls go through a dead handle and must do nothing. If they reached the new tween, it
    // would be put off by 100 seconds or killed.
    old.SetDelay(100.0f).Kill();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(old.Duration(), 0.0f);
    EXPECT_FALSE(Tween().IsActive());
    Seconds(1.0f);
    // Arriving after exactly one second also shows that the long delay did not stick to the new
    // tween.
    EXPECT_EQ(other, 1.0f);

    // A handle kept past its engine reads dead in the next one.
    Tween kept = FloatTween(1.0f, 10.0f);
    // Replaces the fixture's engine, so the handle now belongs to one that is gone.
    MakeEngine();
    EXPECT_FALSE(kept.IsActive());
}

TEST_F(TweenTest, KillAllEndsTheTweensOfOneTarget) {
    SceneNode& a = engine->CreateNode("a");
    SceneNode& b = engine->CreateNode("b");
    Tween scaleA = Tween::Scale(&a, {2, 2, 2}, 1.0f);
    Tween rotateA = Tween::LocalRotate(&a, {0, 90, 0}, 1.0f);
    // A float tween has no node of its own. SetTarget ties it to one, which makes it the third
    // tween that KillAll finds for this node.
    Tween floatA = FloatTween(1.0f, 1.0f).SetTarget(a);
    Tween scaleB = Tween::Scale(&b, {2, 2, 2}, 1.0f);
    EXPECT_EQ(engine->Tweens().KillAll(a), 3);
    EXPECT_FALSE(scaleA.IsActive() || rotateA.IsActive() || floatA.IsActive());
    EXPECT_TRUE(scaleB.IsActive());
    Seconds(1.0f);
    // Killed before its first update and without completion, so the scale never moved from one.
    EXPECT_EQ(a.LocalScale(), Vec3::One());
    EXPECT_EQ(b.LocalScale(), (Vec3{2, 2, 2}));
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenQuietly) {
    SceneNode& node = engine->CreateNode("doomed");
    bool bCalled = false;
    Tween scale = Tween::Scale(&node, {2, 2, 2}, 1.0f).OnUpdate([&] { bCalled = true; });
    SceneNode& owner = engine->CreateNode("owner");
    // This tween writes to the fixture and could go on after the node's death; the link alone has
    // to end it.
    Tween linked = FloatTween(1.0f, 1.0f).SetTarget(owner).OnComplete([&] { bCalled = true; });
    // Still waiting out its delay when the node dies, so it covers a tween that has never touched
    // its target.
    Tween neverStarted = Tween::Scale(&node, {3, 3, 3}, 1.0f).SetDelay(5.0f);
    Tween completedLate = Tween::Scale(&node, {4, 4, 4}, 1.0f).OnComplete([&] { bCalled = true; });
    engine->Destroy(node);
    engine->Destroy(owner);
    Seconds(0.25f); // both die at the end of this frame, after the tween update
    // The tween update of the last frame ran before the nodes died, so OnUpdate was called
    // rightly. Clearing the flag makes the checks below about later calls alone.
    bCalled = false;
    // Dead before any update has noticed: completing would write to the freed node.
    completedLate.Kill(true);
    // The fourth tween was ended by the call above, so three are left. They are asked to complete,
    // but with their targets gone neither a value nor a callback may follow.
    EXPECT_EQ(engine->Tweens().KillAll(true), 3);
    EXPECT_FALSE(bCalled);
    const float before = value;
    // Longer than the tweens on the dead targets would have needed, so one still running would
    // show in the value or the flag.
    Seconds(2.0f);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_FALSE(neverStarted.IsActive());
    EXPECT_FALSE(bCalled);
    EXPECT_EQ(value, before);
    EXPECT_EQ(log->Count(LogChannel::LC_Error), 0);
    linked.Kill(true); // no callback on a tween that has ended
    EXPECT_FALSE(bCalled);
}

TEST_F(TweenTest, ASceneSwitchFreesTheTweensOfTheOldSceneAtOnce) {
    // A level must not hand its tweens to the next one, not even until the next update: the
    // next level's start would count them, and an endless one tied to nothing would stay.
    SceneNode& spinner = engine->CreateNode("spinner");
    // Endless, so if the scene switch did not free it, it would never end by running out of time.
    Tween::LocalRotate(&spinner, {0, 90, 0}, 1.0f).SetLoops(-1);
    SceneNode& owner = engine->CreateNode("owner");
    FloatTween(1.0f, 5.0f).SetTarget(owner);
    Tween survivor = FloatTween(1.0f, 5.0f); // tied to nothing: outlives the scene
    Seconds(0.5f);
    ASSERT_EQ(engine->Tweens().ActiveCount(), 3u);
    int calls = 0;
    // Adds a fourth tween, tied to no node. The action runs in a component update of the old
    // scene, yet the tween must outlive that scene just like the survivor.
    DuringFrame([&] { FloatTween(2.0f, 1.0f).OnComplete([&] { ++calls; }); });
    engine->NewScene("next");
    // No frame is run between the switch and these counts, so they show that the freeing happens
    // within NewScene: of four tweens the two tied to old nodes are gone.
    EXPECT_EQ(engine->Tweens().ActiveCount(), 2u) << "the survivor and the tween made during the frame";
    EXPECT_EQ(engine->Tweens().RecordCount(), 2u) << "the records of the old scene's tweens are freed";
    EXPECT_TRUE(survivor.IsActive());
    // Long enough for both remaining tweens to finish, after which no record may be left over.
    Seconds(5.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine->Tweens().RecordCount(), 0u);
}

// [SECTION] Callbacks -------------------------------------------------------------------------

TEST_F(TweenTest, ThrowingCallbacksAreLoggedAndTheOthersGoOn) {
    Tween throwing = FloatTween(1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("update went wrong"); });
    float other = 0.0f;
    Tween::Float([] { return 0.0f; }, [&](float v) { other = v; }, 1.0f, 1.0f)
        .SetEase(Ease::E_Linear)
        .OnComplete([] { throw std::logic_error("complete went wrong"); });
    float afterSetter = 0.0f;
    Tween badSetter = Tween::Float([] { return 0.0f; }, [](float) { throw std::out_of_range("setter went wrong"); },
                                   1.0f, 1.0f);
    // Made after the tween with the bad setter, to show that the update goes on to later tweens
    // once that one has failed.
    Tween::Float([] { return 0.0f; }, [&](float v) { afterSetter = v; }, 1.0f, 1.0f);

    Seconds(0.5f);
    EXPECT_TRUE(log->Contains(LogChannel::LC_Error, "runtime_error: update went wrong"));
    EXPECT_TRUE(log->Contains(LogChannel::LC_Error, "out_of_range: setter went wrong"));
    EXPECT_TRUE(throwing.IsActive()) << "a throwing OnUpdate does not end its tween";
    // The setter had already written the value when OnUpdate threw, so the movement itself is not
    // lost.
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FALSE(badSetter.IsActive()) << "a setter that throws would throw every frame";
    EXPECT_GT(afterSetter, 0.0f);
    Seconds(0.5f);
    EXPECT_TRUE(log->Contains(LogChannel::LC_Error, "logic_error: complete went wrong"));
    // Likewise the end value is written before OnComplete runs, so its exception cannot keep the
    // tween from arriving.
    EXPECT_FLOAT_EQ(other, 1.0f);
    int setterErrors = 0;
    // Adds 1 for a line that has the text and 0 for others. Both half seconds are covered, so a
    // tween still calling its setter in the second would raise the total.
    for (const TestLogSink::Line& line : log->Lines()) setterErrors += line.text.find("setter went wrong") != std::string::npos;
    EXPECT_EQ(setterErrors, 1) << "the setter's error is logged once";
}

TEST_F(TweenTest, CallbacksMayMakeAndKillTweens) {
    std::vector<std::string> events;
    Tween victim = FloatTween(1.0f, 1.0f).OnComplete([&] { events.push_back("victim completed"); });
    // Declared before the callbacks that use them: the lambdas capture these handles by reference
    // and read them later, when they have been assigned.
    Tween second;
    Tween self;
    self = FloatTween(1.0f, 0.5f)
               .OnUpdate([&] {
                   // True once, because the kill below ends the victim and later updates find it
                   // inactive.
                   if (victim.IsActive()) {
                       // Journaled before the kill, since Kill(true) runs the victim's completion
                       // before it returns.
                       events.push_back("killing victim");
                       victim.Kill(true);
                   }
               })
               .OnComplete([&] {
                   events.push_back("first completed");
                   // Chained: starts at the next update, not inside this one.
                   second = Tween::Float([] { return 0.0f; }, [&](float v) { events.push_back("second " + std::to_string(v)); },
                                         1.0f, 0.25f)
                                .OnComplete([&] { self.Kill(true); events.push_back("second completed"); });
               });
    Seconds(0.5f);
    // No entry from the second tween yet: it was made in the last of these frames and has not been
    // updated.
    EXPECT_THAT(events, ElementsAre("killing victim", "victim completed", "first completed"));
    events.clear();
    Seconds(0.25f);
    // The second tween lasts one frame, so its setter is called once, with the end value. Its
    // completion then kills the first tween again, which is already over, and "first completed"
    // must not come back.
    EXPECT_THAT(events, ElementsAre("second 1.000000", "second completed"));
    EXPECT_EQ(engine->Tweens().ActiveCount(), 0u);

    // A tween that kills itself, with completion, from its own update runs its completion once.
    int completions = 0;
    Tween looped;
    // The kill happens inside the tween's own update. It completes the tween there and then, and
    // the update must not complete it a second time when the callback returns.
    looped = FloatTween(1.0f, 1.0f).OnUpdate([&] { looped.Kill(true); }).OnComplete([&] { ++completions; });
    Seconds(0.25f);
    EXPECT_EQ(completions, 1);
    // One frame alone would have brought the value to 0.25; the completing kill took it to the
    // end.
    EXPECT_FLOAT_EQ(value, 1.0f);
}

} // namespace
