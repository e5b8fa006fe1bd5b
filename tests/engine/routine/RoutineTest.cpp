/*
 * Checks how routines are started, resumed and ended by the engine's frames. A routine belongs to
 * the component that starts it; it runs inside StartRoutine up to its first wait, and later frames
 * resume it once that wait is over. The tests record progress in a shared list of steps, or in the
 * journal when the order against component callbacks matters, and compare the whole list after a
 * known number of frames.
 */
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testsupport::EngineTest;
using testsupport::Recorder;

namespace {

class RoutineTest : public EngineTest {
protected:
    std::vector<std::string> steps;

    volley::Routine CO_Seconds(float seconds) {
        steps.push_back("start");
        co_await volley::WaitForSeconds{seconds};
        steps.push_back("done");
    }
    // Never finishes by itself, so it only ends when something stops it. The counter lives in each
    // coroutine, so two running at once both begin at tick 0.
    volley::Routine CO_Forever() {
        for (int i = 0;; ++i) {
            steps.push_back("tick " + std::to_string(i));
            co_await volley::NextFrame{};
        }
    }
};

TEST_F(RoutineTest, RunsSynchronouslyUpToItsFirstWait) {
    Recorder& owner = AddRecorder("owner");
    volley::RoutineHandle handle = owner.StartRoutine(CO_Seconds(1.0f));
    EXPECT_THAT(steps, ElementsAre("start"));
    EXPECT_TRUE(handle);
}

TEST_F(RoutineTest, SecondsAreScaledGameTime) {
    Recorder& owner = AddRecorder("owner");
    owner.StartRoutine(CO_Seconds(0.5f));
    // 29 frames of 1/60 s make about 0.483 s, just short of the half second asked for.
    Frames(29);
    EXPECT_THAT(steps, ElementsAre("start"));
    volley::Time::SetTimeScale(0.0f);
    Frames(120);
    EXPECT_THAT(steps, ElementsAre("start")) << "time scale 0 freezes the wait";
    volley::Time::SetTimeScale(1.0f);
    Frames(1); // 30 frames of 1/60 s: exactly 0.5 s
    EXPECT_THAT(steps, ElementsAre("start", "done"));
}

TEST_F(RoutineTest, ZeroSecondWaitStillWaitsForTheNextFrame) {
    Recorder& owner = AddRecorder("owner");
    engine->Frame(FRAME);
    owner.StartRoutine(CO_Seconds(0.0f));
    // A wait of zero does not complete inside StartRoutine; it still gives up control until a
    // later frame.
    EXPECT_THAT(steps, ElementsAre("start"));
    engine->Frame(FRAME);
    EXPECT_THAT(steps, ElementsAre("start", "done"));
}

TEST_F(RoutineTest, ConditionsAreTestedOncePerFrameFromTheNextFrame) {
    Recorder& owner = AddRecorder("owner");
    int tests = 0;
    bool open = false;
    auto routine = [&]() -> volley::Routine {
        co_await volley::WaitUntil{[&] {
            ++tests;
            return open;
        }};
        steps.push_back("through");
    };
    owner.StartRoutine(routine());
    // Starting the routine reaches the wait without calling the condition. Each of the next three
    // frames then tests it once, and the fourth finds it open and goes on in that same frame.
    EXPECT_EQ(tests, 0);
    Frames(3);
    EXPECT_EQ(tests, 3);
    open = true;
    Frames(1);
    EXPECT_THAT(steps, ElementsAre("through"));
    EXPECT_EQ(tests, 4);
}

struct CountdownCondition {
    int* left;
    // Counts down on every call, so from 3 the calls leave 2, 1 and 0, and the third returns false
    // and ends the wait. It therefore also shows that a frame makes exactly one call.
    bool KeepWaiting() { return --*left > 0; }
};

TEST_F(RoutineTest, AnyKeepWaitingObjectCanBeAwaited) {
    Recorder& owner = AddRecorder("owner");
    int left = 3;
    auto routine = [&]() -> volley::Routine {
        co_await CountdownCondition{&left};
        steps.push_back("through");
    };
    owner.StartRoutine(routine());
    Frames(2);
    EXPECT_TRUE(steps.empty());
    Frames(1);
    EXPECT_THAT(steps, ElementsAre("through"));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterUpdatesOfTheSameFrame) {
    Recorder& owner = AddRecorder("owner");
    // Uses up the creation and first-frame callbacks so that the journal holds only updates from
    // here on.
    Frames(1);
    journal.clear();
    // Named, so the closure outlives the coroutine that reads its captures.
    auto routine = [&]() -> volley::Routine {
        co_await volley::EndOfFrame{};
        journal.push_back("end of frame");
        co_await volley::EndOfFrame{};
        journal.push_back("end of next frame");
    };
    bool started = false;
    owner.onCall = [&](Recorder& self, const char* call) {
        // Starts the routine from inside the first update and only once; without the flag the
        // second frame would start another.
        if (std::string(call) != "OnUpdate" || started) return;
        started = true;
        self.StartRoutine(routine());
    };
    Frames(2);
    // The second EndOfFrame is awaited at the end of a frame and waits for the end of the next
    // one, not the current one.
    EXPECT_THAT(journal, ElementsAre("owner:OnUpdate", "end of frame", "owner:OnUpdate", "end of next frame"));
}

TEST_F(RoutineTest, StoppedRoutinesAreNeverResumed) {
    Recorder& owner = AddRecorder("owner");
    volley::RoutineHandle first = owner.StartRoutine(CO_Forever());
    Frames(1);
    owner.StopRoutine(first);
    Frames(3);
    // Tick 0 comes from StartRoutine and tick 1 from the single frame before the stop.
    EXPECT_THAT(steps, ElementsAre("tick 0", "tick 1"));
    steps.clear();
    owner.StartRoutine(CO_Forever());
    owner.StartRoutine(CO_Forever());
    owner.StopAllRoutines();
    Frames(2);
    // Both routines ran to their first wait before being stopped, hence two first ticks and
    // nothing after.
    EXPECT_THAT(steps, ElementsAre("tick 0", "tick 0"));
}

TEST_F(RoutineTest, ARoutineStoppingItselfEndsAtItsNextWait) {
    Recorder& owner = AddRecorder("owner");
    volley::RoutineHandle self;
    auto routine = [&]() -> volley::Routine {
        // This wait lets StartRoutine return and fill in the handle before the routine uses it to
        // stop itself.
        co_await volley::NextFrame{};
        owner.StopRoutine(self);
        steps.push_back("after stop");
        co_await volley::NextFrame{};
        steps.push_back("never");
    };
    self = owner.StartRoutine(routine());
    Frames(3);
    EXPECT_THAT(steps, ElementsAre("after stop"));
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
    Recorder& a = AddRecorder("a");
    Recorder& b = AddRecorder("b");
    a.StartRoutine(CO_Forever());
    b.StartRoutine(CO_Forever());
    a.Node().SetActive(false);
    engine->Destroy(b.Node());
    Frames(3);
    a.Node().SetActive(true);
    Frames(2);
    // The first two ticks come from starting a and b. Deactivating a stops its routine at once,
    // but destruction waits for the end of the frame, so b gets one more tick. Activating a again
    // does not bring its routine back.
    EXPECT_THAT(steps, ElementsAre("tick 0", "tick 0", "tick 1"));
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DisablingOnlyTheComponentKeepsItsRoutines) {
    Recorder& owner = AddRecorder("owner");
    owner.StartRoutine(CO_Forever());
    owner.SetEnabled(false);
    Frames(2);
    EXPECT_THAT(steps, ElementsAre("tick 0", "tick 1", "tick 2"));
}

TEST_F(RoutineTest, InactiveOwnerCannotStartRoutines) {
    Recorder& owner = AddRecorder("owner");
    owner.Node().SetActive(false);
    // The returned handle is empty and the body does not run even to its first wait.
    EXPECT_FALSE(owner.StartRoutine(CO_Forever()));
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(log->Contains("cannot start a routine"));
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndEnds) {
    Recorder& owner = AddRecorder("owner");
    auto routine = [&]() -> volley::Routine {
        co_await volley::NextFrame{};
        throw std::logic_error("bad step");
    };
    owner.StartRoutine(routine());
    owner.StartRoutine(CO_Forever());
    Frames(2);
    EXPECT_TRUE(log->Contains("logic_error: bad step"));
    // The routine that throws was started first, yet the other one is still resumed in the same
    // frame and in the next.
    EXPECT_THAT(steps, ElementsAre("tick 0", "tick 1", "tick 2"));
    EXPECT_EQ(engine->Routines().RunningCount(), 1u);
}

} // namespace
