/*
 * Checks how a Sequence lays tweens, waits and other sequences on one timeline and drives them as
 * a single top-level tween. Most tests animate plain floats through Step, advance time in
 * quarter-second frames and compare both the values and the order of the journaled completions.
 * The rest cover looping, killing, targets that die midway and building calls that must be
 * refused. A sequence is built before its first frame, as adding steps once it plays is an error.
 */
#include "engine/tween/Sequence.h"

#include "engine/math/Quat.h"
#include "engine/scene/SceneNode.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

using namespace volley;
using testing::ElementsAre;

namespace {

class SequenceTest : public testsupport::EngineTest {
protected:
    static constexpr float STEP = 0.25f;

    // Runs whole frames of STEP, so times should be multiples of 0.25; others are rounded to the
    // nearest frame. Rounding also absorbs small errors when the argument is a difference of two
    // times.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / STEP)), STEP); }

    /// A linear Float tween over `target` that journals its completion as `name`.
    Tween Step(float& target, float to, float duration, std::string name) {
        // The target is captured by reference and must outlive the tween. The getter supplies the
        // start value, so a step placed late in a sequence starts from what the target holds by
        // then.
        return Tween::Float([&target] { return target; }, [&target](float v) { target = v; }, to, duration)
            .SetEase(Ease::E_Linear)
            .OnComplete([this, name] { events.push_back(name); });
    }

    std::vector<std::string> events;
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceStepsOnOneTimeline) {
    float a = 0, b = 0, c = -1, d = 0;
    Sequence sequence = Sequence::Create();
    sequence.AppendInterval(0.5f)
        .Append(Step(a, 1, 1.0f, "a"))  // 0.5 .. 1.5
        .Join(Step(b, 1, 0.5f, "b"))    // 0.5 .. 1.0
        .Append(Step(c, 1, 0.5f, "c"))  // 1.5 .. 2.0, from wherever c is then
        .Insert(0.0f, Step(d, 1, 0.25f, "d"));
    // Added after the steps, yet it must come last in the journal, behind the completion of c,
    // which ends at the same moment.
    sequence.OnComplete([this] { events.push_back("sequence"); });
    EXPECT_FLOAT_EQ(sequence.LoopLength(), 2.0f);
    EXPECT_EQ(engine->Tweens().ActiveCount(), 1u) << "the steps are driven by the sequence";

    struct Sample {
        float a, b, c, d;
    };
    // At 0.75 both a and b have run for 0.25: that is a quarter of a's second but half of b's 0.5.
    // At 1.75 c is half way from -1 to 1, which is 0.
    const Sample expected[] = {
        {0, 0, -1, 1},        // 0.25
        {0, 0, -1, 1},        // 0.5: a and b start here at 0
        {0.25f, 0.5f, -1, 1}, // 0.75
        {0.5f, 1, -1, 1},     // 1.0
        {0.75f, 1, -1, 1},    // 1.25
        {1, 1, -1, 1},        // 1.5: c starts, from -1
        {1, 1, 0, 1},         // 1.75
        {1, 1, 1, 1},         // 2.0
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        Seconds(0.25f);
        const Sample& e = expected[i];
        EXPECT_FLOAT_EQ(a, e.a) << "at " << 0.25f * (i + 1);
        EXPECT_FLOAT_EQ(b, e.b) << "at " << 0.25f * (i + 1);
        EXPECT_FLOAT_EQ(c, e.c) << "at " << 0.25f * (i + 1);
        EXPECT_FLOAT_EQ(d, e.d) << "at " << 0.25f * (i + 1);
    }
    EXPECT_THAT(events, ElementsAre("d", "b", "a", "c", "sequence"));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, EndlessRestartWaitsTurnsAndGoesBackToRest) {
    // A pickup's turn: wait, turn the model 10 degrees, start again from its rest rotation.
    SceneNode& model = engine->CreateNode("model");
    int turnsDone = 0;
    Sequence turn = Sequence::Create();
    turn.AppendInterval(1.0f).Append(Tween::LocalRotate(&model, {0, 0, 10}, 0.5f, RotateMode::RM_FastBeyond360)
                                         .SetEase(Ease::E_Linear)
                                         .OnComplete([&] { ++turnsDone; }));
    turn.SetLoops(-1);
    struct Sample {
        float seconds; // since the start; a loop lasts 1.5
        float z;
        int turnsDone;
    };
    // The loop is a wait of 1.0 and a turn of 0.5. At 1.25 the turn is half done, so 5 degrees; at
    // 1.75 the second loop is 0.25 into its wait, back at 0 with one turn counted.
    const Sample samples[] = {{0.75f, 0, 0}, {1.25f, 5, 0}, {1.75f, 0, 1}, {2.75f, 5, 1}, {3.25f, 0, 2}, {4.25f, 5, 2}};
    float now = 0.0f;
    for (const Sample& s : samples) {
        // Sample times are absolute, so just the time since the previous sample is run.
        Seconds(s.seconds - now);
        now = s.seconds;
        EXPECT_EQ(model.LocalRotation(), Quat::Euler(0, 0, s.z)) << "at " << s.seconds;
        EXPECT_EQ(turnsDone, s.turnsDone) << "each turn ends before the next loop rewinds it, at " << s.seconds;
    }
    EXPECT_TRUE(turn.IsActive());
    turn.Kill();
    Seconds(1.0f);
    EXPECT_EQ(model.LocalRotation(), Quat::Euler(0, 0, 5)) << "killed without completing: stays where it was";
}

TEST_F(SequenceTest, RestartRewindsStepsOnTheSameValueLatestFirst) {
    float scale = 1.0f;
    Sequence pulse = Sequence::Create();
    // Both steps drive the same float: "up" takes it from 1 to 2, and "down" starts from the 2
    // that "up" left behind.
    pulse.Append(Step(scale, 2, 0.5f, "up")).Append(Step(scale, 1, 0.5f, "down"));
    pulse.SetLoops(2, LoopType::LT_Restart);
    std::vector<float> seen;
    // Eight frames of 0.25 cover both loops of one second.
    for (int i = 0; i < 8; ++i) {
        Seconds(0.25f);
        seen.push_back(scale);
    }
    // In the second loop "up" plays from its own start again; "down" going back to its start
    // (2) must not cover it.
    EXPECT_THAT(seen, ElementsAre(1.5f, 2.0f, 1.5f, 1.0f, 1.5f, 2.0f, 1.5f, 1.0f));
    EXPECT_THAT(events, ElementsAre("up", "down", "up", "down"));
}

TEST_F(SequenceTest, YoyoOnUnscaledTimeSwingsJoinedStepsWhilePaused) {
    SceneNode& ui = engine->CreateNode("ui");
    auto& rect = ui.AddComponent<RectTransform>();
    Sequence swing = Sequence::Create();
    // Set on the sequence alone; the joined steps have to follow its clock even though they were
    // never told to use unscaled time.
    swing.SetUpdate(true);
    swing.Join(Tween::AnchoredPosition(&rect, {100, 0}, 1.0f).From(Vec2{0, 0}).SetEase(Ease::E_Linear))
        .Join(Tween::Scale(&ui, {2, 2, 2}, 1.0f).From(Vec3{1, 1, 1}).SetEase(Ease::E_Linear));
    swing.SetLoops(-1, LoopType::LT_Yoyo);
    Time::SetTimeScale(0.0f);
    // Sampled twice per one-second loop: out to 100, back to 0 and out again. The joined scale
    // runs from 1 to 2 in step with it, so x = 50 goes with a scale of 1.5.
    const float xs[] = {50, 100, 50, 0, 50};
    for (float x : xs) {
        Seconds(0.5f);
        EXPECT_EQ(rect.AnchoredPosition(), (Vec2{x, 0}));
        const float s = 1.0f + x / 100.0f;
        EXPECT_EQ(ui.LocalScale(), (Vec3{s, s, s}));
    }
}

TEST_F(SequenceTest, DelayComesOnceBeforeTheFirstLoop) {
    float a = 0;
    Sequence sequence = Sequence::Create();
    sequence.Append(Step(a, 1, 0.5f, "a"));
    sequence.SetDelay(0.5f).SetLoops(2);
    // The delay of 0.5 is counted once and the 0.5 step twice; a delay per loop would give 2.0.
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f);
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        Seconds(0.25f);
        seen.push_back(a);
    }
    EXPECT_THAT(seen, ElementsAre(0.0f, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f)); // a loop's end is the next one's start
    EXPECT_THAT(events, ElementsAre("a", "a"));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, NestedSequencesKeepTheirPlace) {
    float a = 0, b = 0;
    Sequence inner = Sequence::Create();
    inner.AppendInterval(0.25f).Append(Step(b, 1, 0.5f, "b"));
    Sequence outer = Sequence::Create();
    // The inner sequence starts at 0.5 and first waits 0.25, so b moves from 0.75 to 1.25. After
    // one second it is therefore half way.
    outer.Append(Step(a, 1, 0.5f, "a")).Append(inner);
    outer.OnComplete([this] { events.push_back("outer"); });
    EXPECT_FLOAT_EQ(outer.LoopLength(), 1.25f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Seconds(0.25f);
    EXPECT_THAT(events, ElementsAre("a", "b", "outer"));
}

TEST_F(SequenceTest, KillWithCompleteFinishesEveryStep) {
    float a = 0, b = 0;
    Sequence sequence = Sequence::Create();
    sequence.Append(Step(a, 1, 1.0f, "a")).AppendInterval(1.0f).Append(Step(b, 3, 1.0f, "b"));
    sequence.OnComplete([this] { events.push_back("sequence"); });
    Seconds(0.5f);
    // At this point a is half way and b has not begun. Completing must take both to their ends in
    // timeline order, with their callbacks, before the sequence reports its own end.
    sequence.Kill(true);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 3.0f);
    EXPECT_THAT(events, ElementsAre("a", "b", "sequence"));
}

TEST_F(SequenceTest, StepWhoseTargetDiesEndsQuietlyAndTheRestPlaysOn) {
    SceneNode& doomed = engine->CreateNode("doomed");
    float a = 0;
    Sequence sequence = Sequence::Create();
    Tween scale = Tween::Scale(&doomed, {2, 2, 2}, 1.0f).OnComplete([this] { events.push_back("scale"); });
    sequence.Join(scale).Join(Step(a, 1, 1.0f, "a"));
    sequence.OnComplete([this] { events.push_back("sequence"); });
    Seconds(0.25f);
    engine->Destroy(doomed);
    // The node goes at the end of the first of these frames. The remaining ones take a past its
    // full second, and the sequence completes although one of its steps never did.
    Seconds(1.0f);
    EXPECT_THAT(events, ElementsAre("a", "sequence"));
    EXPECT_FALSE(scale.IsActive());
    EXPECT_EQ(log->Count(LogChannel::LC_Error), 0);
}

TEST_F(SequenceTest, KilledBeforeItsFirstUpdateFreesItsStepsOnce) {
    // Killed before the pass that takes its steps off the top-level list: the freed steps'
    // slots must not stay on that list, or the next tweens made there would run twice a frame.
    float a = 0;
    SceneNode& node = engine->CreateNode("node");
    Sequence sequence = Sequence::Create();
    Tween scale = Tween::Scale(&node, {2, 2, 2}, 1.0f).OnComplete([this] { events.push_back("scale"); });
    sequence.Append(Step(a, 1, 1.0f, "a")).Append(Step(a, 2, 1.0f, "a2")).Join(scale);
    sequence.Kill();
    // Its steps die with it: no handle reaches them, so nothing completes them later.
    EXPECT_FALSE(scale.IsActive());
    // A count of 0 shows that the freed step is no longer found through its node; completing it
    // would have changed the scale checked next.
    EXPECT_EQ(engine->Tweens().KillAll(node, true), 0);
    EXPECT_EQ(node.LocalScale(), Vec3::One());
    Seconds(0.25f);
    EXPECT_EQ(engine->Tweens().ActiveCount(), 0u);
    float x = 0, y = 0, z = 0;
    // The returned handles are dropped on purpose, as a tween runs on without one.
    Step(x, 1, 1.0f, "x");
    Step(y, 1, 1.0f, "y");
    Step(z, 1, 1.0f, "z");
    Seconds(0.25f);
    // One frame of 0.25 on a one-second linear tween. A tween run twice in that frame would
    // already be at 0.5.
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.25f);
    EXPECT_FLOAT_EQ(z, 0.25f);
    EXPECT_EQ(engine->Tweens().ActiveCount(), 3u);
    Seconds(0.75f);
    EXPECT_THAT(events, ElementsAre("x", "y", "z"));
    EXPECT_FLOAT_EQ(a, 0.0f);
}

TEST_F(SequenceTest, BuildingMistakesAreLoggedAndChangeNothing) {
    float a = 0, b = 0;
    Sequence sequence = Sequence::Create();
    Tween first = Step(a, 1, 1.0f, "a");
    sequence.Append(first);
    sequence.Append(first);     // already in a sequence
    sequence.Append(sequence);  // itself
    Sequence outer = Sequence::Create();
    // This one is valid, and it has to come first so that the next call would close a loop between
    // the two sequences.
    outer.Append(sequence);
    sequence.Append(outer);     // holds it
    Tween dead = Step(b, 1, 0.25f, "dead");
    dead.Kill();
    sequence.Append(dead);
    // One error per refused call: the repeated step, the sequence itself, its own holder and the
    // dead tween. The length below stays at the one second of the first step.
    EXPECT_EQ(log->Count(LogChannel::LC_Error), 4);
    EXPECT_FLOAT_EQ(sequence.LoopLength(), 1.0f);

    // Lets outer start playing, which is what makes the next Append too late.
    Seconds(0.25f);
    Tween late = Step(b, 1, 0.5f, "late");
    outer.Append(late); // playing already: refused, and the tween plays on its own
    EXPECT_EQ(log->Count(LogChannel::LC_Error), 5);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(outer.LoopLength(), 1.0f);
}

} // namespace
