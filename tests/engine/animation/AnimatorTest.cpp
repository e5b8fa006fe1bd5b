/*
 * Steps an animator through the states of a small controller and checks which state it is in and
 * which clip events reached the node's components, in what order. A trigger picks a transition,
 * the frame's time then runs through the clip, and events passed on the way call registered
 * methods by name; EventLog notes each call. The fixture registers those methods and writes the
 * JSON before it makes the engine, and MakeCharacter puts the parts on a node. Frame lengths such
 * as 0.125 and 0.25 are exact in binary, so clip ends can be hit precisely.
 */
#include "support/EngineFixture.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/data/DataError.h"

#include <gmock/gmock.h>

#include <stdexcept>

using testing::ElementsAre;
using testing::HasSubstr;
using volley::Animator;
using volley::AnimatorController;
using volley::LogChannel;

namespace {

// Idle loops with events at its start and middle; Attack plays once and returns to Idle;
// Dead plays once and holds.
const char* CONTROLLER = R"({"type": "AnimatorController", "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 1.0, "loop": true,
     "events": [{"time": 0.5, "function": "Half"}, {"time": 0.0, "function": "Start"}]},
    {"name": "Attack", "length": 0.5, "next": "Idle",
     "events": [{"time": 0.25, "function": "AnimAttack"}, {"time": 0.5, "function": "AttackEnd"}]},
    {"name": "Dead", "length": 0.5, "events": [{"time": 0.5, "function": "AnimDead"}]}],
  "transitions": [
    {"trigger": "Attack", "from": "Idle", "to": "Attack"},
    {"trigger": "Dead", "to": "Dead"}]})";

// Receives the clip events. Each handler adds its own name, so calls holds the order of delivery,
// repeats included.
class EventLog : public volley::Component {
public:
    void Start() { calls.push_back("Start"); }
    void Half() { calls.push_back("Half"); }
    void AnimAttack() {
        calls.push_back("AnimAttack");
        if (bDeactivateOnAttack) Node().SetActive(false);
    }
    void AttackEnd() { calls.push_back("AttackEnd"); }
    void AnimDead() { calls.push_back("AnimDead"); }
    std::vector<std::string> calls;
    bool bDeactivateOnAttack = false;
};

class Thrower : public volley::Component {
public:
    void AnimAttack() { throw std::runtime_error("bow string snapped"); }
};

class AnimatorTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        registry.RegisterComponent<EventLog>("EventLog");
        registry.RegisterMethod<EventLog>("Start", &EventLog::Start);
        registry.RegisterMethod<EventLog>("Half", &EventLog::Half);
        registry.RegisterMethod<EventLog>("AnimAttack", &EventLog::AnimAttack);
        registry.RegisterMethod<EventLog>("AttackEnd", &EventLog::AttackEnd);
        registry.RegisterMethod<EventLog>("AnimDead", &EventLog::AnimDead);
        registry.RegisterMethod<Thrower>("AnimAttack", &Thrower::AnimAttack);
        assets.Write("build.json", R"({"scenes": []})");
        assets.Write("data/animators/test.json", CONTROLLER);
        MakeEngine(assets.Path());
    }

    /// A character node: optional thrower first, then the event log, then the animator.
    Animator& MakeCharacter(bool withThrower = false) {
        volley::SceneNode& node = engine->CreateNode("Archer");
        node.SetActive(false);
        // Receivers are called in the order they were added, so the thrower has to come before the
        // log to show that its exception does not cost the log its call.
        if (withThrower) node.AddComponent<Thrower>();
        events = &node.AddComponent<EventLog>();
        Animator& animator = node.AddComponent<Animator>();
        animator.SetController(&engine->Assets().Load<AnimatorController>("animators/test"));
        node.SetActive(true);
        return animator;
    }

    testsupport::TempDir assets;
    // Points at the log of the latest MakeCharacter. It belongs to the engine of that moment, so a
    // new MakeEngine needs a new MakeCharacter before events is used.
    EventLog* events = nullptr;
};

TEST_F(AnimatorTest, TriggerSetTwiceBeforeItIsConsumedCountsOnce) {
    Animator& animator = MakeCharacter();
    animator.SetTrigger("Attack");
    animator.SetTrigger("Attack");
    Frames(1, 0.125f);
    EXPECT_TRUE(animator.IsInState("Attack"));
    EXPECT_FALSE(animator.IsTriggerSet("Attack"));
    // That makes 0.625 s since the trigger: 0.5 s ends the clip and 0.125 s goes to Idle. A second
    // stored trigger would start Attack again in the two frames that follow.
    Frames(4, 0.125f); // the clip ends and hands over to Idle
    EXPECT_TRUE(animator.IsInState("Idle"));
    Frames(2, 0.125f);
    EXPECT_TRUE(animator.IsInState("Idle")) << "the second SetTrigger must not replay the attack";

    animator.SetTrigger("Attack");
    animator.ResetTrigger("Attack");
    Frames(1, 0.125f);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, TriggerWithoutATransitionFromTheCurrentStateWaits) {
    Animator& animator = MakeCharacter();
    animator.SetTrigger("Dead");
    Frames(1, 0.125f);
    ASSERT_TRUE(animator.IsInState("Dead"));
    animator.SetTrigger("Attack"); // Attack leaves only from Idle
    // A full second on top of the first 0.125 s, more than twice the 0.5 s clip, yet normalized
    // time stops at 1 instead of reaching 2.25.
    Frames(8, 0.125f);
    EXPECT_TRUE(animator.IsInState("Dead"));
    EXPECT_TRUE(animator.IsTriggerSet("Attack"));
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1.0f) << "a clip without a next state holds its last frame";
}

TEST_F(AnimatorTest, ClipThatDoesNotLoopHandsItsLeftoverTimeToTheNextState) {
    Animator& animator = MakeCharacter();
    animator.SetTrigger("Attack");
    Frames(1, 0.75f); // 0.5 s of Attack, then 0.25 s into Idle
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.25f);
    // Idle was left before it played, so its start event comes only on re-entry.
    EXPECT_THAT(events->calls, ElementsAre("AnimAttack", "AttackEnd", "Start"));
}

TEST_F(AnimatorTest, LoopingEventsFireOncePerPassInOrderWhateverTheFrameLength) {
    struct Case {
        float dt;
        int frames;
    };
    // 2.75 s each: passes start at 0, 1 and 2; middles at 0.5, 1.5 and 2.5.
    const Case cases[] = {{0.125f, 22}, {0.25f, 11}, {0.275f, 10}, {1.375f, 2}, {2.75f, 1}};
    // In the file Half is listed before Start, so the expected order also shows that events run by
    // time. With 1.375 s frames the first covers 0, 0.5 and 1 and the second 1.5, 2 and 2.5; the
    // single 2.75 s frame covers all six.
    for (Case c : cases) {
        MakeEngine(assets.Path());
        MakeCharacter();
        Frames(c.frames, c.dt);
        EXPECT_THAT(events->calls, ElementsAre("Start", "Half", "Start", "Half", "Start", "Half")) << "dt " << c.dt;
    }
}

TEST_F(AnimatorTest, EventAtTheEndOfALoopFiresOnceAcrossTheWrap) {
    // The end at 0.5 is also the start of the next pass, the place where an event could be lost or
    // sent twice. defaultState and transitions are left out, and the only state plays.
    assets.Write("data/animators/edge.json", R"({"type": "AnimatorController",
        "states": [{"name": "Run", "length": 0.5, "loop": true, "events": [{"time": 0.5, "function": "Half"}]}]})");
    volley::SceneNode& node = engine->CreateNode("Runner");
    EventLog& runner = node.AddComponent<EventLog>();
    node.AddComponent<Animator>().SetController(&engine->Assets().Load<AnimatorController>("animators/edge"));
    Frames(4, 0.25f); // reaches the end exactly twice
    EXPECT_THAT(runner.calls, ElementsAre("Half", "Half"));
    Frames(1, 0.25f);
    EXPECT_EQ(runner.calls.size(), 2u);
}

TEST_F(AnimatorTest, EventsReachEveryReceiverOnTheNodeAndAThrowingOneIsLogged) {
    MakeCharacter(true);
    Animator& animator = *events->Node().GetComponent<Animator>();
    animator.SetTrigger("Attack");
    // Exactly the length of Attack: nothing is left over for Idle, so its Start is not among the
    // calls.
    Frames(1, 0.5f);
    EXPECT_THAT(events->calls, ElementsAre("AnimAttack", "AttackEnd"))
        << "the thrower ran first; the log and the later event still got theirs";
    EXPECT_TRUE(log->Contains(LogChannel::LC_Error, "bow string snapped"));
}

TEST_F(AnimatorTest, EventThatDeactivatesTheNodeEndsThatUpdateAndResumesAfterIt) {
    MakeCharacter();
    events->bDeactivateOnAttack = true;
    volley::SceneNode& node = events->Node();
    Animator& animator = *node.GetComponent<Animator>();
    animator.SetTrigger("Attack");
    // Long enough for Attack, a whole pass of Idle and more, but the node goes inactive at 0.25 s
    // and the rest of the frame is dropped.
    Frames(1, 2.0f);
    EXPECT_THAT(events->calls, ElementsAre("AnimAttack"));
    Frames(3, 0.5f);
    EXPECT_EQ(events->calls.size(), 1u) << "an inactive animator is not advanced";
    events->bDeactivateOnAttack = false;
    node.SetActive(true);
    // 0.25 s reaches the end of Attack and the other 0.125 s goes to Idle, which sends Start.
    // AnimAttack is not sent twice.
    Frames(1, 0.375f); // from the attack event on: its end, then into Idle
    EXPECT_THAT(events->calls, ElementsAre("AnimAttack", "AttackEnd", "Start"));
}

TEST_F(AnimatorTest, UnknownNamesAreWarnedOncePerName) {
    Animator& animator = MakeCharacter();
    for (int i = 0; i < 3; ++i) animator.SetTrigger("Jump");
    animator.SetTrigger("Fly");
    Frames(1, 0.125f);
    // An unknown trigger is not stored, and three calls for Jump plus one for Fly make two
    // warnings.
    EXPECT_FALSE(animator.IsTriggerSet("Jump"));
    EXPECT_EQ(log->Count(LogChannel::LC_Warning), 2);
    EXPECT_TRUE(log->Contains(LogChannel::LC_Warning, "\"Jump\""));

    volley::SceneNode& bare = engine->CreateNode("Bare");
    bare.AddComponent<Animator>().SetController(&engine->Assets().Load<AnimatorController>("animators/test"));
    // Drops the two earlier warnings so the count covers only the node without receivers; the
    // first character is still playing but its log takes both events.
    log->Clear();
    Frames(8, 0.25f);
    EXPECT_EQ(log->Count(LogChannel::LC_Warning), 2) << "one warning each for Start and Half without receivers";
}

TEST_F(AnimatorTest, BrokenControllerIsRejectedNamingTheFault) {
    struct Case {
        // JSON arrays spliced into a controller, each broken in one place. From the third case on
        // length is left out, so a state without it is valid and only the listed fault remains.
        const char* states;
        const char* transitions;
        const char* fault;
    };
    const Case cases[] = {
        {R"([])", R"([])", "at least one state"},
        {R"([{"name": "A", "length": 0}])", R"([])", "states[0].length"},
        {R"([{"name": "A"}, {"name": "A"}])", R"([])", "used twice"},
        {R"([{"name": "A", "next": "B"}])", R"([])", "unknown state \"B\""},
        {R"([{"name": "A", "events": [{"time": 2, "function": "F"}]}])", R"([])", "outside the clip"},
        {R"([{"name": "A"}])", R"([{"trigger": "T", "to": "Nowhere"}])", "transitions[0].to"},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = "animators/bad" + std::to_string(index++);
        assets.Write("data/" + name + ".json", std::string(R"({"type": "AnimatorController", "states": )") + c.states +
                                                   R"(, "transitions": )" + c.transitions + "}");
        try {
            engine->Assets().Load<AnimatorController>(name);
            ADD_FAILURE() << c.fault << " was accepted";
        } catch (const volley::DataError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.fault));
            EXPECT_THAT(error.File(), HasSubstr(name));
        }
    }
}

TEST_F(AnimatorTest, GameControllersLoadWithTheTriggersCharactersSet) {
    MakeEngine(VOLLEY_SOURCE_ASSETS);
    struct Case {
        const char* controller;
        std::vector<std::string> triggers;
    };
    const Case cases[] = {{"animators/archer", {"Run", "Attack", "Dead"}},
                          {"animators/enemy", {"Idle", "Run", "Attack", "AttackMelee", "Dead"}}};
    for (const Case& c : cases) {
        const AnimatorController& controller = engine->Assets().Load<AnimatorController>(c.controller);
        // SetTrigger only warns about an unknown name, so a trigger missing from a shipped
        // controller would otherwise leave a character in its old state without failing.
        for (const std::string& trigger : c.triggers)
            EXPECT_TRUE(controller.HasTrigger(trigger)) << c.controller << " " << trigger;
    }
}

} // namespace
