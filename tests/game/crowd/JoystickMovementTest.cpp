#include "support/EngineFixture.h"

#include <algorithm>

#include "game/core/VeskUtility.h"
#include "game/crowd/JoystickMovement.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using Talvik::InputSystem::JoystickMovement;
using testsupport::EngineTest;
using volley::RectTransform;
using volley::SceneNode;
using volley::Vec2;
using volley::Vec3;

namespace {

constexpr const char* NO_JOYSTICK = "JoystickMovement is not assigned in inspector in Joystick prefab!! Please assign it";

class JoystickMovementTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->GetInput().SetScreenSize(540, 960);
        SceneNode& canvasNode = engine->CreateNode("Canvas");
        canvasNode.AddComponent<volley::Canvas>();

        // Touch area: the lower half of the screen.
        SceneNode& area = engine->CreateNode("Joystick", &canvasNode);
        // With a size delta of zero the rectangle equals its anchors: the full width of 540 pixels
        // and the lower 480 of 960.
        area.AddComponent<RectTransform>().SetAnchors({0, 0}, {1, 0.5f});
        area.GetComponent<RectTransform>()->SetSizeDelta({0, 0});
        // The image is invisible but still receives the touches for the area.
        area.AddComponent<volley::Image>().SetColor(volley::Color::Clear());
        outer = &Circle(area, "Outer", 300);
        inner = &Circle(area, "Inner", 120);
        joystick = &area.AddComponent<JoystickMovement>();
        // Both circles must be assigned before the first frame, which measures the rest position
        // and radius from them.
        joystick->outerJoystick = outer;
        joystick->innerJoystick = inner;
        Frames(1); // first frame: rest position and radius
    }

    /// Ring or knob: `size` canvas units wide, 400 units above the bottom centre.
    SceneNode& Circle(SceneNode& parent, const std::string& name, float size) {
        SceneNode& node = engine->CreateNode(name, &parent);
        auto& rect = node.AddComponent<RectTransform>();
        rect.SetAnchors({0.5f, 0}, {0.5f, 0});
        rect.SetSizeDelta({size, size});
        rect.SetAnchoredPosition({0, 400});
        // Ring and knob lie over the touch area, so they must let touches through to it.
        node.AddComponent<volley::Image>().SetRaycastTarget(false);
        return node;
    }

    void Down(Vec2 at) { engine->GetInput().QueuePointerDown(at); Frames(1); }
    void Move(Vec2 at) { engine->GetInput().QueuePointerMove(at); Frames(1); }
    void Up(Vec2 at) { engine->GetInput().QueuePointerUp(at); Frames(1); }
    // Drops z, so positions compare directly with pointer coordinates in pixels.
    static Vec2 Flat(const SceneNode& node) { return {node.Position().x, node.Position().y}; }

    // Rest: canvas units (540, 400) are pixels (270, 200). Radius 300 * 1 * 0.5 = 150, so the
    // knob stays within 75 px of the touch point.
    static constexpr Vec2 REST{270, 200};

    // Not owned here: the nodes and the component belong to the scene.
    SceneNode* outer = nullptr;
    SceneNode* inner = nullptr;
    JoystickMovement* joystick = nullptr;
};

TEST_F(JoystickMovementTest, KnobFollowsTheFingerUpToHalfTheRadius) {
    const Vec2 touch{200, 150};
    Down(touch);
    EXPECT_EQ(Flat(*outer), touch) << "ring and knob come under the finger";
    EXPECT_EQ(Flat(*inner), touch);
    EXPECT_FALSE(joystick->IsMoving()) << "a touch without a drag changes nothing";

    struct Case {
        Vec2 finger;
        Vec2 knob;
    };
    const Case cases[] = {
        {{230, 190}, {230, 190}},   // 50 px along (0.6, 0.8): under the finger
        {{320, 310}, {245, 210}},   // 200 px: on the 75 px circle
        {{200, 150}, {200, 150}},   // back on the touch point
    };
    for (const Case& c : cases) {
        Move(c.finger);
        // For the finger at (320, 310) the offset from the touch is (120, 160), 200 long. Cut to
        // 75 it becomes (45, 60), which puts the knob at (245, 210).
        EXPECT_EQ(Flat(*inner), c.knob) << "finger " << c.finger;
        EXPECT_EQ(Flat(*outer), touch) << "the ring stays where the touch began";
    }
    EXPECT_EQ(joystick->joystickVector, Vec2::Zero()) << "a drag ending on the touch point has no direction";
    EXPECT_FALSE(joystick->IsMoving());
}

TEST_F(JoystickMovementTest, ShortAndLongDragsGiveTheSameDirection) {
    Down({200, 150});
    Move({230, 190});
    const Vec2 shortDrag = joystick->joystickVector;
    Move({320, 310});
    // The offset (30, 40) divided by its length of 50. The longer drag, (120, 160) over 200, gives
    // the same, so drag length does not affect speed.
    EXPECT_EQ(shortDrag, (Vec2{0.6f, 0.8f}));
    EXPECT_EQ(joystick->joystickVector, shortDrag);
    EXPECT_TRUE(joystick->IsMoving());
}

TEST_F(JoystickMovementTest, ReleasePutsRingAndKnobBackAtRest) {
    // A height of 400 is inside the touch area, which ends at 480.
    Down({60, 400});
    Move({90, 420});
    Move({500, 900}); // leaving the touch area keeps the drag
    EXPECT_TRUE(joystick->IsMoving());
    Up({500, 900});
    EXPECT_EQ(Flat(*outer), REST);
    EXPECT_EQ(Flat(*inner), REST);
    // Without this reset the leader would keep walking after the finger is lifted.
    EXPECT_EQ(joystick->joystickVector, Vec2::Zero());

    Down({500, 700}); // above the touch area: not the joystick's
    EXPECT_EQ(Flat(*outer), REST);
}

TEST_F(JoystickMovementTest, InputIsTurnedByTheCameraHeading) {
    SceneNode& cameraNode = engine->CreateNode("Main Camera");
    cameraNode.SetTag("MainCamera");
    cameraNode.AddComponent<volley::Camera>();
    SceneNode& player = engine->CreateNode("Player");

    struct Case {
        float heading;
        Vec2 drag;
        // The second component is world z, not height. With the camera turned 90 degrees to face
        // positive x, a drag straight up, (0, 1), becomes (1, 0).
        Vec2 ground;
    };
    const Case cases[] = {{0, {1, 0}, {1, 0}},  {0, {0, 1}, {0, 1}},   {90, {0, 1}, {1, 0}},
                          {90, {1, 0}, {0, -1}}, {-90, {0, 1}, {-1, 0}}, {180, {0, 1}, {0, -1}}};
    for (const Case& c : cases) {
        cameraNode.SetRotation(volley::Quat::Euler(0, c.heading, 0));
        joystick->joystickVector = c.drag;
        const Vec2 ground = VeskUtility::VeskJoystickInput(player, true);
        EXPECT_NEAR(ground.x, c.ground.x, 1e-5f) << "heading " << c.heading << " drag " << c.drag;
        EXPECT_NEAR(ground.y, c.ground.y, 1e-5f) << "heading " << c.heading << " drag " << c.drag;
        // The call also turns the player, so its forward vector must match the returned direction.
        EXPECT_NEAR(Vec3::Distance(player.Forward(), Vec3{c.ground.x, 0, c.ground.y}), 0, 1e-5f);
    }

    // Kept to show that a zero direction leaves the last facing alone; the comparison is exact, so
    // even a tiny turn fails.
    const volley::Quat facing = player.Rotation();
    joystick->joystickVector = Vec2::Zero();
    EXPECT_EQ(VeskUtility::VeskJoystickInput(player, true), Vec2::Zero());
    EXPECT_TRUE(volley::Quat::ExactlyEquals(player.Rotation(), facing)) << "no direction, no turn";
}

TEST_F(JoystickMovementTest, FirstLiveJoystickIsTheInstance) {
    EXPECT_EQ(JoystickMovement::Instance, joystick);
    SceneNode& second = engine->CreateNode("Second joystick");
    auto& other = second.AddComponent<JoystickMovement>();
    // A later joystick does not replace one that is still alive.
    EXPECT_EQ(JoystickMovement::Instance, joystick);

    engine->Destroy(joystick->Node());
    engine->Destroy(second);
    // The frame lets both removals take effect; until then the first joystick would still hold the
    // instance.
    Frames(1);
    SceneNode& third = engine->CreateNode("Third joystick");
    auto& next = third.AddComponent<JoystickMovement>();
    EXPECT_EQ(JoystickMovement::Instance, &next) << "a destroyed instance makes room";
    (void)other;
}

TEST_F(EngineTest, JoystickInputWithoutAJoystickLogsAndReadsZero) {
    // The instance is static, so this also checks that no joystick from an earlier test is left in
    // it.
    ASSERT_FALSE(JoystickMovement::Instance);
    // Reading twice shows that the error is logged again and not just the first time.
    for (int read = 1; read <= 2; ++read) {
        EXPECT_EQ(VeskUtility::VeskJoystickInput(), Vec2::Zero());
        EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), read) << "one error line per read";
    }
    EXPECT_TRUE(log->Contains(volley::LogChannel::LC_Error, NO_JOYSTICK));
}

} // namespace

namespace {

TEST_F(EngineTest, JoystickCanvasTemplateHoldsAWorkingJoystick) {
    MakeEngine(VOLLEY_SOURCE_ASSETS);
    // Set after MakeEngine, since the size belongs to the engine's input and has to be set on the
    // one in use.
    engine->GetInput().SetScreenSize(540, 960);
    engine->Instantiate(engine->Assets().LoadTemplate("JoystickCanvas"), Vec3::Zero(), volley::Quat::Identity());
    Frames(1);
    JoystickMovement* joystick = JoystickMovement::Instance.UnsafeGet();
    ASSERT_NE(joystick, nullptr);
    // Taken before any touch, as the position the knob must return to after the release.
    const Vec3 rest = joystick->outerJoystick->Position();
    EXPECT_NEAR(rest.x, 270, 1e-3f) << "centred at the bottom";

    engine->GetInput().QueuePointerDown({100, 150});
    Frames(1);
    // A drag of 100 pixels straight up, so the direction is exactly (0, 1).
    engine->GetInput().QueuePointerMove({100, 250});
    Frames(1);
    EXPECT_EQ(VeskUtility::VeskJoystickInput(), (Vec2{0, 1})) << "no camera: screen up is world forward";
    engine->GetInput().QueuePointerUp({100, 250});
    Frames(1);
    EXPECT_EQ(joystick->innerJoystick->Position(), rest);
}

// The rest place follows the layout whatever the screen turns into: a release after a rotation
// puts the ring where that screen's layout has it, and turning back needs no touch to set it
// right. The template's canvas expands: 380 reference units above the bottom centre, scaled by
// the smaller of the two screen ratios.
TEST_F(EngineTest, TheJoystickRestsInPlaceAfterRotationsAndResizes) {
    MakeEngine(VOLLEY_SOURCE_ASSETS);
    auto& input = engine->GetInput();
    engine->Instantiate(engine->Assets().LoadTemplate("JoystickCanvas"), Vec3::Zero(), volley::Quat::Identity());
    const Vec2 screens[] = {{390, 844}, {844, 390}, {390, 844}, {1170, 2532}, {2532, 1170}, {700, 700}, {390, 844}};
    bool bFirst = true;
    for (const Vec2 screen : screens) {
        input.SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        Frames(1);
        JoystickMovement* joystick = JoystickMovement::Instance.UnsafeGet();
        ASSERT_NE(joystick, nullptr);
        const auto drawn = [](const SceneNode& node) { return node.GetComponent<RectTransform>()->ScreenRect().Center(); };
        const float scale = std::min(screen.x / 1080, screen.y / 1920);
        const Vec2 rest{screen.x * 0.5f, 380 * scale};
        const auto near = [](Vec2 a, Vec2 b) { return Vec2::Distance(a, b) < 0.01f; };
        if (!bFirst) {
            EXPECT_TRUE(near(drawn(*joystick->outerJoystick), rest)) << "untouched after the turn to " << screen << ": "
                                                                      << drawn(*joystick->outerJoystick);
        }
        bFirst = false;

        const Vec2 touch{screen.x * 0.8f, screen.y * 0.1f};
        input.QueuePointerDown(touch);
        Frames(1);
        EXPECT_TRUE(near(drawn(*joystick->outerJoystick), touch)) << "screen " << screen;
        input.QueuePointerMove(touch + Vec2{-40, 30});
        Frames(1);
        input.QueuePointerUp(touch + Vec2{-40, 30});
        Frames(1);
        EXPECT_TRUE(near(drawn(*joystick->outerJoystick), rest)) << "released on " << screen << ": " << drawn(*joystick->outerJoystick);
        EXPECT_TRUE(near(drawn(*joystick->innerJoystick), rest)) << "released on " << screen << ": " << drawn(*joystick->innerJoystick);
    }
}

} // namespace

namespace {

// In a level as it ships: the ring is drawn where the finger went down, not at its rest at the
// bottom centre, and goes back there on release; a press above the touch area (the lower 45 %
// of the screen) is not the joystick's, while a drag that began in it steers wherever it goes.
// On the window's screen, on a high-density one and on a resized, wider window alike.
TEST_F(EngineTest, InALevelTheRingIsDrawnWhereTheFingerWentDown) {
    const Vec2 screens[] = {{540, 960}, {1080, 1920}, {900, 700}};
    for (const Vec2 screen : screens) {
        MakeEngine(VOLLEY_SOURCE_ASSETS);
        auto& input = engine->GetInput();
        input.SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        DuringNextFrame([&] { engine->LoadScene(2); });
        Frames(3);
        JoystickMovement* joystick = JoystickMovement::Instance.UnsafeGet();
        ASSERT_NE(joystick, nullptr);
        const auto drawn = [](const SceneNode& node) { return node.GetComponent<RectTransform>()->ScreenRect().Center(); };
        const auto near = [](Vec2 a, Vec2 b) { return Vec2::Distance(a, b) < 0.01f; };
        const auto at = [&](float x, float y) { return Vec2{screen.x * x, screen.y * y}; };
        const Vec2 rest = drawn(*joystick->outerJoystick);
        EXPECT_NEAR(rest.x, screen.x * 0.5f, 0.01f) << "rest at the bottom centre, screen " << screen;

        input.QueuePointerDown(at(0.5f, 0.7f)); // the first press only clears the pre-game screen
        Frames(1);
        input.QueuePointerUp(at(0.5f, 0.7f));
        Frames(1);

        const Vec2 touch = at(0.2f, 0.25f);
        input.QueuePointerDown(touch);
        Frames(1);
        EXPECT_TRUE(near(drawn(*joystick->outerJoystick), touch)) << drawn(*joystick->outerJoystick) << " screen " << screen;
        EXPECT_TRUE(near(drawn(*joystick->innerJoystick), touch)) << drawn(*joystick->innerJoystick) << " screen " << screen;
        input.QueuePointerMove(Vec2{touch.x, screen.y * 0.8f}); // into the upper half
        Frames(2);
        EXPECT_TRUE(near(drawn(*joystick->outerJoystick), touch)) << "the ring stays where the touch began";
        EXPECT_EQ(joystick->joystickVector, (Vec2{0, 1})) << "screen " << screen;
        input.QueuePointerUp(Vec2{touch.x, screen.y * 0.8f});
        Frames(1);
        EXPECT_TRUE(near(drawn(*joystick->outerJoystick), rest)) << drawn(*joystick->outerJoystick) << " screen " << screen;
        EXPECT_TRUE(near(drawn(*joystick->innerJoystick), rest)) << drawn(*joystick->innerJoystick) << " screen " << screen;

        input.QueuePointerDown(at(0.5f, 0.6f));
        Frames(1);
        input.QueuePointerMove(at(0.7f, 0.6f));
        Frames(1);
        EXPECT_TRUE(near(drawn(*joystick->outerJoystick), rest)) << "a press above the touch area is not the joystick's";
        EXPECT_FALSE(joystick->IsMoving()) << "screen " << screen;
        input.QueuePointerUp(at(0.7f, 0.6f));
        Frames(1);
    }
}

} // namespace
