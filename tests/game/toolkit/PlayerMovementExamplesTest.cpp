/*
 * Drives the hold, swipe and joystick movement examples and the track loop inside a running
 * engine. The tests queue touch or pointer input, step frames, and then read node positions, body
 * velocity and the error log. Positions are in pixels of a 540 by 960 screen, so a drag has a
 * known share of the width. The hold and swipe examples get their input through an
 * InputManagerExample in the scene, so a test either adds one first or checks what is logged
 * without it. Tests that use the source assets make a new engine and set its screen size again.
 */
#include "support/EngineFixture.h"

#include "game/core/VeskUtility.h"
#include "game/crowd/JoystickMovement.h"
#include "game/toolkit/InputManagerExample.h"
#include "game/toolkit/PlayerMovementHoldExample.h"
#include "game/toolkit/PlayerMovementJoystickExample.h"
#include "game/toolkit/PlayerMovementSwipeExample.h"
#include "game/toolkit/TrackLoop.h"

#include "engine/physics/Rigidbody.h"

using Talvik::InputSystem::InputManagerExample;
using testsupport::EngineTest;
using volley::LogChannel;
using volley::SceneNode;
using volley::Vec2;
using volley::Vec3;

namespace {

// Part of the expected error text. The tests look for it as a substring, so a change to the
// wording of the logged message has to be made here too.
constexpr const char* NO_INPUT_MANAGER = "no InputManagerExample in scene";

class PlayerMovementExamplesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->GetInput().SetScreenSize(540, 960);
    }

    // Takes `frames` + 2 frames: one for the press, one for each move and one for the lift. Each
    // point is computed from `from`, so rounding does not add up, and the lift is at the last
    // moved point, so it adds no movement of its own.
    void FingerDrag(Vec2 from, Vec2 step, int frames) {
        engine->GetInput().QueueTouchDown(0, from);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            engine->GetInput().QueueTouchMove(0, from + step * static_cast<float>(i));
            Frames(1);
        }
        engine->GetInput().QueueTouchUp(0, from + step * static_cast<float>(frames));
        Frames(1);
    }
};

TEST_F(PlayerMovementExamplesTest, ShortcutsWithoutAManagerSayItOncePerSceneAndLeaveThePlayer) {
    SceneNode& holder = engine->CreateNode("Holder");
    // A place away from the origin, so that a movement that wrote zeros would show as well.
    holder.SetPosition({1, 0, 2});
    holder.AddComponent<PlayerMovementHoldExample>();
    SceneNode& runner = engine->CreateNode("Runner");
    runner.AddComponent<PlayerMovementSwipeExample>();
    FingerDrag({100, 300}, {60, 0}, 5);
    EXPECT_EQ(log->Count(LogChannel::LC_Error), 1) << "once, not once per frame or per caller";
    EXPECT_TRUE(log->Contains(LogChannel::LC_Error, NO_INPUT_MANAGER));
    EXPECT_TRUE(log->Contains(LogChannel::LC_Error, "VeskUtility::"));
    EXPECT_EQ(holder.Position(), (Vec3{1, 0, 2}));
    // Only x is compared, because this example also moves its node along z without any swipe, as
    // the next test shows.
    EXPECT_EQ(runner.Position().x, 0.0f);

    // The log is not cleared between the steps of this test, so the expected counts add up: 1
    // here, 2 after this scene, 3 after the manager is removed.
    engine->NewScene("Second");
    engine->CreateNode("Holder").AddComponent<PlayerMovementHoldExample>();
    Frames(3);
    EXPECT_EQ(log->Count(LogChannel::LC_Error), 2) << "a new scene without one is told again";
    EXPECT_TRUE(log->Contains(LogChannel::LC_Error, "no InputManagerExample in scene Second: "
                                                    "VeskUtility::HoldToMoveHorizontalInput for Holder"));

    // Added later, it is used at once; taken away again, that is reported again.
    SceneNode& input = engine->CreateNode("Input");
    input.AddComponent<InputManagerExample>();
    Frames(3);
    // Three frames with the manager add no error. Its removal makes the shortcuts report again,
    // and once more only one line comes from three frames.
    engine->Destroy(input);
    Frames(3);
    EXPECT_EQ(log->Count(LogChannel::LC_Error), 3);
}

TEST_F(PlayerMovementExamplesTest, HoldAndSwipeExamplesMoveTheirNodes) {
    engine->CreateNode("Input").AddComponent<InputManagerExample>();
    SceneNode& holder = engine->CreateNode("Holder");
    holder.SetPosition({0, 0.5f, -8});
    holder.AddComponent<PlayerMovementHoldExample>();
    SceneNode& runner = engine->CreateNode("Runner");
    runner.SetPosition({0, 1, 0});
    runner.AddComponent<PlayerMovementSwipeExample>();
    Frames(59); // one second with the first frame below

    // A fifth of the screen per frame: axis 1, 30 units a second, so 0.5 a frame, up to x 3.
    FingerDrag({100, 300}, {108, 0}, 4);
    EXPECT_NEAR(holder.Position().x, 2.0f, 1e-4f);
    EXPECT_EQ(holder.Position().y, 0.5f);
    EXPECT_EQ(holder.Position().z, -8.0f);
    Frames(20); // the runner's lane change ends before the next swipe
    // Four more moves of 0.5 would bring x from 2 to 4, so reading exactly 3 shows the limit at
    // work.
    FingerDrag({100, 300}, {108, 0}, 4);
    EXPECT_EQ(holder.Position().x, 3.0f);

    // The same drags were swipes to the right: two lanes of 3, each ending a frame short.
    Frames(20);
    EXPECT_GT(runner.Position().x, 5.0f);
    EXPECT_LT(runner.Position().x, 6.0f);
    EXPECT_EQ(runner.Position().y, 1.0f);
    EXPECT_NEAR(runner.Position().z, 2.0f * static_cast<float>(volley::Time::GameTime()), 0.05f)
        << "runs on along z at 2 units a second";
}

TEST_F(PlayerMovementExamplesTest, JoystickExampleDrivesItsBody) {
    MakeEngine(VOLLEY_SOURCE_ASSETS);
    // SetUp gave its screen size to the engine that MakeEngine has just replaced, so the new one
    // needs it too.
    engine->GetInput().SetScreenSize(540, 960);
    engine->Instantiate(engine->Assets().LoadTemplate("JoystickCanvas"), Vec3::Zero(), volley::Quat::Identity());
    SceneNode& ball = engine->CreateNode("Ball");
    auto& body = ball.AddComponent<volley::Rigidbody>();
    // Without gravity nothing else changes the velocity, and it can be compared exactly with (1,
    // 0, 0).
    body.SetUseGravity(false);
    ball.AddComponent<PlayerMovementJoystickExample>();
    // This node has no Rigidbody on purpose. Its error must appear on the first frame and not be
    // repeated while the ball is being driven, which the last count checks.
    SceneNode& loose = engine->CreateNode("Loose");
    loose.AddComponent<PlayerMovementJoystickExample>();
    Frames(1);
    EXPECT_EQ(log->Count(LogChannel::LC_Error), 1);
    EXPECT_TRUE(log->Contains(LogChannel::LC_Error, "PlayerMovementJoystickExample on Loose needs a Rigidbody"));

    engine->GetInput().QueuePointerDown({270, 150});
    Frames(1);
    // The pointer moves 100 pixels along x and not at all along y, so the expected velocity has an
    // x part alone.
    engine->GetInput().QueuePointerMove({370, 150});
    Frames(2);
    EXPECT_EQ(body.Velocity(), (Vec3{1, 0, 0}));
    EXPECT_NEAR(Vec3::Distance(ball.Forward(), Vec3{1, 0, 0}), 0.0f, 1e-5f) << "faces the way it goes";
    engine->GetInput().QueuePointerUp({370, 150});
    Frames(1);
    EXPECT_EQ(body.Velocity(), Vec3::Zero());
    EXPECT_EQ(log->Count(LogChannel::LC_Error), 1) << "the loose one said it once";
}

TEST_F(PlayerMovementExamplesTest, TrackLoopBringsARunnerRoundKeepingItsOvershoot) {
    SceneNode& runner = engine->CreateNode("Runner");
    auto& loop = runner.AddComponent<TrackLoop>();
    loop.startZ = -4;
    loop.endZ = 16;
    struct Case {
        float z, expected;
    };
    // The track is 20 long. At 16 the runner is still on it and stays; 16.5 goes back one length
    // to -3.5; 57 needs three lengths, 57 - 60 = -3, so a single subtraction would not be enough.
    const Case cases[] = {{10, 10}, {16, 16}, {16.5f, -3.5f}, {57, -3}};
    for (const Case& c : cases) {
        runner.SetPosition({2, 1, c.z});
        Frames(1);
        EXPECT_NEAR(runner.Position().z, c.expected, 1e-4f) << "from " << c.z;
        EXPECT_EQ(runner.Position().x, 2.0f);
    }
    // Start and end are now both -4, a length of 0, and no number of such lengths could bring 100
    // back onto the track.
    loop.endZ = loop.startZ;
    runner.SetPosition({0, 0, 100});
    Frames(1);
    EXPECT_EQ(runner.Position().z, 100.0f) << "a track without length leaves it be";
}

TEST_F(PlayerMovementExamplesTest, GesturesDemoPlaysWithTheMouse) {
    MakeEngine(VOLLEY_SOURCE_ASSETS);
    engine->GetInput().SetScreenSize(540, 960);
    ASSERT_TRUE(engine->LoadSceneFile("scenes/demos/Gestures.json"));
    volley::Scene& scene = engine->ActiveScene();
    SceneNode* holder = scene.Find("HoldPlayer");
    SceneNode* runner = scene.Find("SwipeRunner");
    SceneNode* ball = scene.Find("JoystickBall");
    ASSERT_TRUE(holder && runner && ball);
    Frames(30);

    // A drag to the right in the joystick's part of the screen.
    volley::Input& input = engine->GetInput();
    input.QueuePointerDown({200, 300});
    Frames(1);
    // Ten moves of 16 pixels take the pointer from x 200 to 360, which serves as the held drag,
    // the swipe and the joystick deflection at the same time.
    for (int i = 1; i <= 10; ++i) {
        input.QueuePointerMove({200.0f + 16.0f * static_cast<float>(i), 300});
        Frames(1);
    }
    // The pointer stays down and still for these frames, which gives the joystick's ball time to
    // travel before the release.
    Frames(30);
    input.QueuePointerUp({360, 300});
    Frames(20);

    EXPECT_GT(holder->Position().x, 1.0f) << "the held drag";
    EXPECT_GT(runner->Position().x, 2.5f) << "the swipe: one lane right";
    EXPECT_LT(runner->Position().x, 3.0f);
    EXPECT_GT(ball->Position().x, 0.3f) << "the joystick";
    EXPECT_EQ(log->Count(LogChannel::LC_Error), 0);
    EXPECT_EQ(log->Count(LogChannel::LC_Warning), 0);
}

} // namespace
