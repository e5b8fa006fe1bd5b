/*
 * Feeds mouse and touch events to an input manager one frame at a time and checks the taps,
 * swipes, lane steps and hold movement it makes of them. The swipe and tap flags are static and
 * last a single frame, so a test must read them, or hand them to SwipeToMoveInput, right after the
 * frame that set them. A lane step then runs over later frames, during which isMoving turns
 * further swipes away. Hold movement is separate: it returns a position and leaves it to the
 * caller to assign it.
 */
#include "support/EngineFixture.h"

#include "game/toolkit/InputManagerExample.h"

#include <cstdint>
#include <string>

using Talvik::InputSystem::InputManagerExample;
using testsupport::EngineTest;
using volley::SceneNode;
using volley::Vec2;
using volley::Vec3;

namespace {

enum class Source { Mouse, Finger };

const char* SourceName(Source source) {
    return source == Source::Mouse ? "mouse" : "finger";
}

/// The swipe flags set after the last frame, as one word ("" for none, "many" if several).
std::string SwipeSeen() {
    // Adding the flags counts how many are set, so two at once show up as "many" instead of being
    // hidden by the first match below.
    const int count = InputManagerExample::SwipeLeft + InputManagerExample::SwipeRight + InputManagerExample::SwipeUp +
                      InputManagerExample::SwipeDown;
    if (count > 1) return "many";
    if (InputManagerExample::SwipeLeft) return "left";
    if (InputManagerExample::SwipeRight) return "right";
    if (InputManagerExample::SwipeUp) return "up";
    if (InputManagerExample::SwipeDown) return "down";
    return "";
}

class InputManagerExampleTest : public EngineTest {
protected:
    // The middle of the 540 by 960 screen set in SetUp. The swipe threshold is in pixels, so the
    // offsets in these tests are pixels too.
    static constexpr Vec2 CENTRE{270, 480};

    void SetUp() override {
        EngineTest::SetUp();
        engine->GetInput().SetScreenSize(540, 960);
        manager = &engine->CreateNode("Input").AddComponent<InputManagerExample>();
        player = &engine->CreateNode("Player");
        Frames(1);
    }

    // Each queues one event and runs the frame that sees it.
    void Down(Vec2 at, Source source = Source::Mouse) {
        // Both paths must give the same result, so tests can run the same gesture through either.
        // Touches use finger 0 throughout, which lets a later move or release find the press it
        // belongs to.
        if (source == Source::Mouse)
            engine->GetInput().QueuePointerDown(at);
        else
            engine->GetInput().QueueTouchDown(0, at);
        Frames(1);
    }
    void Move(Vec2 at, Source source = Source::Mouse) {
        if (source == Source::Mouse)
            engine->GetInput().QueuePointerMove(at);
        else
            engine->GetInput().QueueTouchMove(0, at);
        Frames(1);
    }
    void Up(Vec2 at, Source source = Source::Mouse) {
        if (source == Source::Mouse)
            engine->GetInput().QueuePointerUp(at);
        else
            engine->GetInput().QueueTouchUp(0, at);
        Frames(1);
    }

    /// A press, a drag of `offset` and a release; what the manager recognised at the drag frame.
    std::string Drag(Vec2 offset, Source source = Source::Mouse) {
        Down(CENTRE, source);
        Move(CENTRE + offset, source);
        // Read before the release, because Up runs another frame and the flag would be gone by
        // then.
        const std::string seen = SwipeSeen();
        Up(CENTRE + offset, source);
        return seen;
    }

    /// A swipe handed to SwipeToMoveInput in the frame it is recognised, as a player script
    /// would, then enough frames for the step to finish.
    void SwipeLane(float dx, int32_t left = 2, int32_t right = 2, float duration = 0.2f) {
        Down(CENTRE);
        Move(CENTRE + Vec2{dx, 0});
        // Has to come between the drag frame and the release: it acts on the swipe flag, which the
        // next frame clears. The default step of 0.2 s takes about 12 frames, so the 20 below
        // leave it finished.
        manager->SwipeToMoveInput(*player, 3.0f, duration, left, right);
        Up(CENTRE + Vec2{dx, 0});
        Frames(20);
    }

    InputManagerExample* manager = nullptr;
    SceneNode* player = nullptr;
};

TEST_F(InputManagerExampleTest, SwipesAreRecognisedPastOneHundredPixelsByTheLongerAxis) {
    struct Case {
        Vec2 drag;
        const char* seen;
    };
    // The length of the drag decides whether it is a swipe, and the longer axis decides which.
    // {80, 80} is about 113 px long and counts although neither axis passes 100, {90, -60} is
    // about 108 px and goes right, and {70, 70} stops at about 99 px.
    const Case cases[] = {
        {{100, 0}, ""},        // exactly the threshold: not yet
        {{101, 0}, "right"},
        {{-101, 0}, "left"},
        {{0, 101}, "up"},      // y grows upwards on screen
        {{0, -101}, "down"},
        {{0, -100}, ""},
        {{80, 80}, "up"},      // |x| == |y| counts as vertical
        {{-80, -80}, "down"},
        {{90, -60}, "right"},
        {{-60, 90}, "up"},
        {{70, 70}, ""},        // 99 px along the diagonal
    };
    for (Source source : {Source::Mouse, Source::Finger})
        for (const Case& c : cases)
            EXPECT_EQ(Drag(c.drag, source), c.seen) << SourceName(source) << " drag " << c.drag;
}

TEST_F(InputManagerExampleTest, FlagsLastOneFrameAndOnePressGivesOneSwipe) {
    for (Source source : {Source::Mouse, Source::Finger}) {
        SCOPED_TRACE(SourceName(source));
        Down(CENTRE, source);
        EXPECT_TRUE(InputManagerExample::Tap);
        EXPECT_TRUE(manager->IsDragging());
        EXPECT_EQ(manager->StartTouch(), CENTRE);
        Move(CENTRE + Vec2{40, 0}, source);
        EXPECT_FALSE(InputManagerExample::Tap) << "a tap is the press frame only";
        EXPECT_EQ(manager->SwipeDelta(), (Vec2{40, 0}));
        Move(CENTRE + Vec2{150, 0}, source);
        EXPECT_EQ(SwipeSeen(), "right");
        EXPECT_FALSE(manager->IsDragging());
        // A recognised swipe ends the drag and clears its start, which is why the moves below, far
        // past the threshold, give nothing until the pointer is pressed anew.
        EXPECT_EQ(manager->StartTouch(), Vec2::Zero());
        Move(CENTRE + Vec2{400, 0}, source);
        EXPECT_EQ(SwipeSeen(), "") << "the flag is gone the next frame";
        Move(CENTRE + Vec2{-300, 0}, source);
        EXPECT_EQ(SwipeSeen(), "") << "the same press never swipes twice";
        // Drag makes a press of its own, so the current one has to be released first.
        Up(CENTRE, source);
        EXPECT_EQ(Drag({0, 200}, source), "up") << "a new press swipes again";
    }
}

TEST_F(InputManagerExampleTest, ReleaseOrCancelEndsTheDrag) {
    Down(CENTRE);
    Up(CENTRE);
    EXPECT_FALSE(manager->IsDragging());
    Move(CENTRE + Vec2{300, 0});
    EXPECT_EQ(SwipeSeen(), "") << "moving without a press is no swipe";

    Down(CENTRE, Source::Finger);
    Move(CENTRE + Vec2{50, 0}, Source::Finger);
    // A cancelled touch must clear the drag as a release does, or its 50 px would still stand in
    // SwipeDelta.
    engine->GetInput().QueueTouchCancel(0);
    Frames(1);
    EXPECT_FALSE(manager->IsDragging());
    EXPECT_EQ(manager->SwipeDelta(), Vec2::Zero());

    // Press and release inside one frame: a tap, and nothing to drag.
    engine->GetInput().QueuePointerDown(CENTRE);
    engine->GetInput().QueuePointerUp(CENTRE);
    Frames(1);
    EXPECT_TRUE(InputManagerExample::Tap);
    EXPECT_EQ(manager->SwipeDelta(), Vec2::Zero());
}

TEST_F(InputManagerExampleTest, SwipesStepBetweenLanesWithinTheLimits) {
    struct Step {
        float dx;
        int32_t count; // lane after the swipe
    };
    // With a limit of 2 the lane runs from -2 to 2. The third swipe right stays at 2 and the
    // eighth swipe, to the left, stays at -2; the last one shows that a swipe back from the limit
    // still works.
    const Step steps[] = {{150, 1}, {150, 2}, {150, 2}, {-150, 1}, {-150, 0},
                          {-150, -1}, {-150, -2}, {-150, -2}, {150, -1}};
    // Negative limits act like their absolute values.
    for (int32_t limit : {2, -2}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        player->SetPosition({0, 1, 5});
        Frames(1);
        // A new manager starts the count at 0 for the second limit. The frame after Destroy lets
        // the old one go first, so that two managers do not handle the same input.
        engine->Destroy(manager->Node());
        Frames(1);
        manager = &engine->CreateNode("Input").AddComponent<InputManagerExample>();
        for (const Step& step : steps) {
            const int32_t before = manager->SwipeCount();
            const float x = player->Position().x;
            SwipeLane(step.dx, limit, limit);
            EXPECT_EQ(manager->SwipeCount(), step.count) << "swipe " << step.dx << " from " << before;
            if (step.count == before)
                EXPECT_EQ(player->Position().x, x) << "a swipe past the limit does not move";
            else
                EXPECT_GT((player->Position().x - x) * step.dx, 2.0f) << "moved the swipe's way";
            EXPECT_FALSE(manager->isMoving);
        }
        EXPECT_EQ(player->Position().y, 1.0f);
        EXPECT_EQ(player->Position().z, 5.0f);
    }
}

TEST_F(InputManagerExampleTest, StepEndsShortOfItsLaneByAtMostOneFrame) {
    log->Clear();
    SwipeLane(150);
    const float x = player->Position().x;
    // 0.2 s at 60 frames a second: the last step written is for the last elapsed time below 0.2.
    EXPECT_LT(x, 3.0f);
    // One frame's share of the step is 3 * (1/60) / 0.2 = 0.25, so the player ends somewhere from
    // 2.75 up to just under 3; the small extra term allows for rounding.
    EXPECT_GE(x, 3.0f - 3.0f * FRAME / 0.2f - 1e-4f);
    EXPECT_TRUE(log->Contains(volley::LogChannel::LC_Info, "target X : 0"));
    EXPECT_GE(log->Count(volley::LogChannel::LC_Info), 12) << "one line per step";
}

TEST_F(InputManagerExampleTest, SwipeDuringAStepIsIgnored) {
    Down(CENTRE);
    Move(CENTRE + Vec2{150, 0});
    manager->SwipeToMoveInput(*player, 3.0f, 0.2f, 2, 2);
    Up(CENTRE);
    EXPECT_TRUE(manager->isMoving);
    Down(CENTRE);
    Move(CENTRE + Vec2{150, 0});
    ASSERT_EQ(SwipeSeen(), "right");
    // Only three frames of the twelve or so have passed since the first step began, so it is still
    // running and this call must change neither the count nor the target.
    manager->SwipeToMoveInput(*player, 3.0f, 0.2f, 2, 2);
    EXPECT_EQ(manager->SwipeCount(), 1) << "not counted";
    Up(CENTRE);
    Frames(20);
    EXPECT_FALSE(manager->isMoving);
    EXPECT_LT(player->Position().x, 3.0f) << "one step only";
}

TEST_F(InputManagerExampleTest, StepWithoutDurationLandsOnTheLaneAtOnce) {
    for (float duration : {0.0f, -1.0f}) {
        // The manager keeps its count between the two rounds while the player goes back to 0.
        // Landing on 3 both times shows that a step is measured from where the player stands, not
        // from the lane number.
        player->SetPosition(Vec3::Zero());
        SwipeLane(150, 5, 5, duration);
        EXPECT_EQ(player->Position().x, 3.0f) << "duration " << duration;
        EXPECT_FALSE(manager->isMoving);
    }
}

TEST_F(InputManagerExampleTest, StepStopsSafelyWhenThePlayerOrTheManagerGoes) {
    Down(CENTRE);
    Move(CENTRE + Vec2{150, 0});
    manager->SwipeToMoveInput(*player, 3.0f, 0.2f, 5, 5);
    // The running step has to notice that its player is gone and clear isMoving, or the manager
    // would refuse later swipes.
    engine->Destroy(*player);
    Frames(20);
    EXPECT_FALSE(manager->isMoving) << "the player went mid-step";
    Up(CENTRE);

    player = &engine->CreateNode("Player");
    Down(CENTRE);
    Move(CENTRE + Vec2{150, 0});
    manager->SwipeToMoveInput(*player, 3.0f, 0.2f, 5, 5);
    Frames(2);
    ASSERT_TRUE(manager->isMoving);
    manager->Node().SetActive(false);
    // Checked without running a frame: deactivation itself has to clear isMoving, since the step
    // gets no later chance to do so.
    EXPECT_FALSE(manager->isMoving) << "a step cut short must not block every later swipe";
    manager->Node().SetActive(true);
    Up(CENTRE);
    SwipeLane(150, 5, 5);
    // The two steps cut short had already been counted, so this swipe makes three.
    EXPECT_EQ(manager->SwipeCount(), 3) << "swipes work again";

    Down(CENTRE);
    Move(CENTRE + Vec2{150, 0});
    ASSERT_EQ(SwipeSeen(), "right");
    manager->Node().SetActive(false);
    EXPECT_EQ(SwipeSeen(), "") << "no flags from a manager that no longer runs";
    // The flags are static and can be set by others while the manager is inactive, so
    // SwipeToMoveInput has to check the manager's own state as well as the flag.
    InputManagerExample::SwipeRight = true; // as a stray writer might leave it
    manager->SwipeToMoveInput(*player, 3.0f, 0.2f, 5, 5);
    EXPECT_EQ(manager->SwipeCount(), 3) << "an inactive manager takes no step";
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Warning), 0);
}

TEST_F(InputManagerExampleTest, FirstManagerIsTheInstanceAndTheOnlyOneSettingFlags) {
    EXPECT_EQ(InputManagerExample::Instance, manager);
    Down(CENTRE);
    Move(CENTRE + Vec2{60, 0});
    // A second manager joining mid-drag has no drag of its own; it must not clear the swipe.
    auto& second = engine->CreateNode("Second input").AddComponent<InputManagerExample>();
    EXPECT_EQ(InputManagerExample::Instance, manager);
    Frames(1);
    Move(CENTRE + Vec2{160, 0});
    EXPECT_EQ(SwipeSeen(), "right");
    Up(CENTRE);

    // Both go in the same frame, which leaves no manager behind, so Instance must read as empty
    // before the third one claims it.
    engine->Destroy(manager->Node());
    engine->Destroy(second.Node());
    Frames(1);
    EXPECT_FALSE(InputManagerExample::Instance);
    auto& third = engine->CreateNode("Third input").AddComponent<InputManagerExample>();
    EXPECT_EQ(InputManagerExample::Instance, &third) << "a destroyed instance makes room";
}

TEST_F(InputManagerExampleTest, HoldAxisFollowsTheFirstFingerOrTheHeldMouse) {
    // xSpeed 60 at 60 frames a second: x moves by the axis each frame.
    const auto hold = [&](float minX = -100, float maxX = 100) {
        // Hands back just the new x. The player is not moved between calls, so each expected value
        // is that frame's movement alone, starting from 0.
        return manager->HoldToMoveHorizontalInput(*player, minX, maxX, 60.0f).x;
    };
    player->SetPosition({0, 2, 3});
    Down({100, 300}, Source::Finger);
    EXPECT_EQ(hold(), 0.0f) << "a touch that begins has no axis";
    Frames(1);
    EXPECT_EQ(hold(), 0.0f) << "a touch that stays still has no axis";
    // A fifth of 540 px is 108, and 208 - 100 = 108 gives an axis of 1. The next move, 181 - 208 =
    // -27, gives -27 / 108 = -0.25.
    Move({208, 300}, Source::Finger);
    EXPECT_NEAR(hold(), 1.0f, 1e-5f) << "a fifth of the screen width in a frame reads as 1";
    Move({181, 500}, Source::Finger);
    EXPECT_NEAR(hold(), -0.25f, 1e-5f) << "measured from the last step, vertical movement ignored";
    // The move of 119 px would give about 1.1 and is cut to 0.5; the next, -200 px, would give
    // about -1.85 and is cut to -0.5 even with the bounds swapped.
    Move({300, 500}, Source::Finger);
    EXPECT_EQ(hold(-0.5f, 0.5f), 0.5f) << "clamped";
    Move({100, 500}, Source::Finger);
    EXPECT_EQ(hold(0.5f, -0.5f), -0.5f) << "bounds the wrong way round still clamp";
    // The axis is the movement divided by a share of the screen width, so a width of 0 needs an
    // answer of its own.
    engine->GetInput().SetScreenSize(0, 960);
    Move({400, 500}, Source::Finger);
    EXPECT_EQ(hold(), 0.0f) << "no screen width, no movement";
    engine->GetInput().SetScreenSize(540, 960);
    Up({400, 500}, Source::Finger);

    Down({100, 300});
    Move({130, 300});
    EXPECT_NEAR(hold(), 30 * volley::Input::MOUSE_AXIS_SENSITIVITY, 1e-5f) << "the mouse's own axis";
    Up({130, 300});
    Move({200, 300});
    EXPECT_EQ(hold(), 0.0f) << "a mouse moving without the button is no hold";
    EXPECT_EQ(player->Position(), (Vec3{0, 2, 3})) << "the caller assigns the result";
}

} // namespace
