#include "support/CanvasFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>

using testing::ElementsAre;
using volley::Canvas;
using volley::Image;
using volley::Rect;
using volley::RectTransform;
using volley::SceneNode;
using volley::Vec2;
using volley::Vec3;

namespace {

using CanvasTest = testsupport::CanvasFixture;

TEST_F(CanvasTest, LayoutScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // The reference is 1080 x 1920; match 0 follows the width and match 1 the height. In between,
    // the two ratios blend geometrically: 1080 x 480 gives 1 and 0.25, and at 0.5 that is sqrt(1 *
    // 0.25) = 0.5, where a plain average would give 0.625. A 0 x 0 screen counts as 1 x 1, so the
    // scale is sqrt(1/1080 * 1/1920) = 1/1440 and stays above zero.
    const Case cases[] = {{540, 960, 0.5f, 0.5f}, {1080, 1920, 0.0f, 1.0f}, {1080, 960, 0.0f, 1.0f},
                          {1080, 960, 1.0f, 0.5f}, {1080, 480, 0.5f, 0.5f}, {0, 0, 0.5f, 1.0f / 1440.0f}};
    for (const Case& c : cases) {
        engine->GetInput().SetScreenSize(c.width, c.height);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-6f) << c.width << "x" << c.height << " match " << c.match;
        EXPECT_TRUE(std::isfinite(canvas->LocalRect().width)) << "a minimised window must not poison the layout";
    }
}

// Found on a phone-shaped screen (444 x 960): the HUD's top row, laid out for 1080 x 1920,
// ran off the sides. Expand keeps the whole reference layout on a narrow or a wide screen.
TEST_F(CanvasTest, ExpandFitsTheReferenceResolutionBothWays) {
    struct Case {
        int width, height;
        float scale;
    };
    const Case cases[] = {{540, 960, 0.5f}, {444, 960, 444.0f / 1080.0f}, {960, 960, 0.5f}, {2160, 1920, 1.0f}};
    canvas->SetScreenMatchMode(volley::CanvasScreenMatchMode::CSM_Expand);
    for (const Case& c : cases) {
        engine->GetInput().SetScreenSize(c.width, c.height);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-6f) << c.width << "x" << c.height;
        EXPECT_GE(canvas->LocalRect().width, 1080.0f - 1e-3f) << "the reference width fits";
        EXPECT_GE(canvas->LocalRect().height, 1920.0f - 1e-3f) << "the reference height fits";
    }
    engine->GetInput().SetScreenSize(0, 0);
    EXPECT_TRUE(std::isfinite(canvas->LocalRect().width)) << "a minimised window must not poison the layout";
}

TEST_F(CanvasTest, AnchoredElementsLandOnScreenPixels) {
    SceneNode& bottomCenter = engine->CreateNode("ring", canvasNode);
    auto& ring = bottomCenter.AddComponent<RectTransform>();
    ring.SetAnchors({0.5f, 0}, {0.5f, 0});
    ring.SetSizeDelta({300, 300});
    ring.SetAnchoredPosition({0, 400});
    // The anchor is at half of 1080, so the centre is (540, 400) units, or (270, 200) px at scale
    // 0.5. The 300 unit width becomes 150 px, which puts the left edge at 270 - 75 = 195.
    EXPECT_EQ(bottomCenter.Position(), (Vec3{270, 200, 0}));
    const Rect onScreen = ring.ScreenRect();
    EXPECT_NEAR(onScreen.width, 150, 1e-3f);
    EXPECT_NEAR(onScreen.x, 195, 1e-3f);

    SceneNode& fill = engine->CreateNode("fill", canvasNode);
    auto& stretched = fill.AddComponent<RectTransform>();
    stretched.SetAnchors({0, 0}, {1, 1});
    // With the anchors apart, the size delta is added to the span between them: 1080 - 100 = 980
    // units.
    stretched.SetSizeDelta({-100, 0});
    EXPECT_NEAR(stretched.LocalRect().width, 980, 1e-3f);

    // A screen resize moves the elements with the screen at the next frame.
    engine->GetInput().SetScreenSize(1080, 1920);
    Frames(1);
    EXPECT_EQ(bottomCenter.Position(), (Vec3{540, 400, 0}));
}

TEST_F(CanvasTest, MovingTheNodeDirectlyIsKeptAsTheAnchoredPosition) {
    SceneNode& box = Box("box", {100, 100}, {50, 50});
    box.SetPosition(Vec3{200, 300, 0}); // screen pixels: (400, 600) canvas units
    Frames(1);
    EXPECT_EQ(box.Position(), (Vec3{200, 300, 0})) << "the layout pass must not snap it back";
    EXPECT_EQ(box.GetComponent<RectTransform>()->AnchoredPosition(), (Vec2{400, 600}));
    // At scale 1 the kept (400, 600) units are the same number of pixels. Had the move been kept
    // in pixels, the box would still be at (200, 300).
    engine->GetInput().SetScreenSize(1080, 1920);
    Frames(1);
    EXPECT_EQ(box.Position(), (Vec3{400, 600, 0}));
}

TEST_F(CanvasTest, DownDragAndUpGoToThePressedElementWhereverThePointerGoes) {
    SceneNode& a = Box("a", {200, 200}, {200, 200});
    SceneNode& b = Box("b", {800, 200}, {200, 200});
    Probe(a, "a");
    Probe(b, "b");
    Frames(1);

    Down({100, 100}); // canvas (200, 200): inside a
    Move({400, 100}); // over b now
    Up({400, 100});
    EXPECT_THAT(journal, ElementsAre("a:Down@100,100", "a:Drag@400,100", "a:Up@400,100"));

    journal.clear();
    // In units this is (540, 1400), clear of both boxes. A press that starts on nothing stays
    // without a target, so sliding onto a afterwards sends it no events.
    Down({270, 700}); // over nothing
    Move({100, 100});
    Up({100, 100});
    EXPECT_TRUE(journal.empty());
}

TEST_F(CanvasTest, TopMostElementTakesTheDownAndHitsBubbleToHandlers) {
    SceneNode& back = Box("back", {540, 960}, {1080, 1920});
    Probe(back, "back");
    SceneNode& front = Box("front", {200, 200}, {200, 200});
    Probe(front, "front");
    // A graphic without handlers passes the press to the nearest handler above it.
    SceneNode& icon = Box("icon", {0, 0}, {40, 40}, &front);
    // Centred on front, the icon covers 90..110 px, so the press at (100, 100) hits the icon
    // first. It has no handler, and the event climbs to its parent front, not to back, which is
    // merely drawn behind it.
    icon.GetComponent<RectTransform>()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    Frames(1);

    Down({100, 100});
    Up({100, 100});
    Down({400, 400});
    Up({400, 400});
    EXPECT_THAT(journal, ElementsAre("front:Down@100,100", "front:Up@100,100", "back:Down@400,400", "back:Up@400,400"));

    journal.clear();
    // Both ways to hit front have to go: its own graphic stops taking hits, and the icon, whose
    // hits would still climb to front, is switched off.
    front.GetComponent<Image>()->SetRaycastTarget(false);
    icon.SetActive(false);
    Down({100, 100});
    Up({100, 100});
    EXPECT_THAT(journal, ElementsAre("back:Down@100,100", "back:Up@100,100")) << "nothing left to hit on front";
}

TEST_F(CanvasTest, ButtonClicksOnlyWhenReleasedOverItself) {
    SceneNode& node = Box("button", {200, 200}, {200, 200});
    auto& button = node.AddComponent<volley::Button>();
    int clicks = 0;
    button.OnClick().Add([&] { ++clicks; });
    Frames(1);

    struct Case {
        Vec2 down, up;
        int clicks;
    };
    const Case cases[] = {{{100, 100}, {100, 100}, 1},   // tap
                          {{100, 100}, {140, 60}, 1},    // slid but still inside
                          {{100, 100}, {400, 400}, 0},   // released outside
                          {{400, 400}, {100, 100}, 0}};  // pressed outside, released inside
    for (const Case& c : cases) {
        clicks = 0;
        Down(c.down);
        Move(c.up);
        Up(c.up);
        EXPECT_EQ(clicks, c.clicks) << "down " << c.down << " up " << c.up;
    }

    clicks = 0;
    // Both events are queued before the frame runs, so one update has to handle the down and the
    // up together, in that order.
    engine->GetInput().QueuePointerDown({100, 100});
    engine->GetInput().QueuePointerUp({100, 100});
    Frames(1);
    EXPECT_EQ(clicks, 1) << "a tap shorter than a frame still clicks";
}

TEST_F(CanvasTest, DeactivatedPressTargetGetsNoMoreOfThePress) {
    SceneNode& a = Box("a", {200, 200}, {200, 200});
    Probe(a, "a");
    Frames(1);
    Down({100, 100});
    // The press is dropped together with its target: neither the drag nor the up is delivered, and
    // the journal ends at the down.
    a.SetActive(false);
    Move({110, 100});
    Up({110, 100});
    EXPECT_THAT(journal, ElementsAre("a:Down@100,100"));
}

TEST_F(CanvasTest, HigherSortingOrderCanvasTakesTheDown) {
    SceneNode& a = Box("a", {200, 200}, {200, 200});
    Probe(a, "first");
    SceneNode& laterNode = engine->CreateNode("Later");
    laterNode.AddComponent<Canvas>();
    SceneNode& b = Box("b", {200, 200}, {200, 200}, &laterNode);
    Probe(b, "later");
    Frames(1);
    Down({100, 100});
    Up({100, 100});
    canvas->SetSortingOrder(5);
    Down({100, 100});
    Up({100, 100});
    EXPECT_THAT(journal, ElementsAre("later:Down@100,100", "later:Up@100,100", "first:Down@100,100", "first:Up@100,100"))
        << "equal orders: the later canvas is on top; then the higher order wins";
}

TEST_F(CanvasTest, APressOnAButtonNeverReachesTheHandlerBelowIt) {
    // The joystick's touch area: the whole lower half, with down, drag and up handlers.
    auto joystickArea = [&](SceneNode* parent) -> SceneNode& {
        // This covers 0..540 by 0..480 px. It starts at the lower-left corner of the canvas, so a
        // button placed at (200, 200) lands on the same pixels whether its parent is the canvas or
        // this area.
        SceneNode& area = Box("joystick", {540, 480}, {1080, 960}, parent);
        Probe(area, "joystick");
        return area;
    };
    int clicks = 0;
    auto button = [&](SceneNode* parent) -> volley::Button& {
        auto& made = Box("button", {200, 200}, {200, 200}, parent).AddComponent<volley::Button>();
        made.OnClick().Add([&] { ++clicks; });
        return made;
    };
    auto tapAndDrag = [&](Vec2 at) {
        Down(at);
        // Ten pixels stay within the button's 50..150 px, so the release still clicks, while the
        // move would show up as a drag if the joystick had the press.
        Move(at + Vec2{10, 0});
        Up(at + Vec2{10, 0});
    };

    struct Case {
        const char* what;
        std::function<volley::Button&()> build;
    };
    SceneNode* lower = nullptr;
    const Case cases[] = {
        {"drawn above on the same canvas", [&]() -> volley::Button& { joystickArea(nullptr); return button(nullptr); }},
        {"a child of the touch area", [&]() -> volley::Button& { return button(&joystickArea(nullptr)); }},
        {"on a canvas of higher sortingOrder, earlier in the scene", [&]() -> volley::Button& {
             // The button's canvas comes first in the scene, and with equal orders the later one
             // would be on top. Order 1 lifts it above the joystick's canvas.
             canvas->SetSortingOrder(1);
             lower = &engine->CreateNode("Lower");
             lower->AddComponent<Canvas>();
             joystickArea(lower);
             return button(nullptr);
         }},
    };
    for (const Case& c : cases) {
        // Going from the last child down keeps the remaining indices valid even if a destroyed
        // child leaves the list at once. The test is made before the decrement, so the unsigned
        // index stops at zero.
        for (size_t i = canvasNode->ChildCount(); i-- > 0;) engine->Destroy(canvasNode->Child(i));
        if (lower) engine->Destroy(*lower);
        // Just the last case builds this node, so the pointer is cleared to keep a later turn from
        // destroying it twice.
        lower = nullptr;
        canvas->SetSortingOrder(0);
        Frames(1);
        volley::Button& made = c.build();
        Frames(1);
        journal.clear();
        clicks = 0;

        tapAndDrag({100, 100}); // on the button
        EXPECT_EQ(clicks, 1) << c.what;
        EXPECT_TRUE(journal.empty()) << c.what << ": the joystick got " << testing::PrintToString(journal);

        made.SetInteractable(false);
        tapAndDrag({100, 100});
        // The count is still the 1 from the first tap, as it is not reset in between.
        EXPECT_EQ(clicks, 1) << c.what;
        EXPECT_TRUE(journal.empty()) << c.what << ": a disabled button still covers what is below it";

        tapAndDrag({400, 300}); // beside the button: the joystick works
        EXPECT_THAT(journal, ElementsAre("joystick:Down@400,300", "joystick:Drag@410,300", "joystick:Up@410,300"))
            << c.what;
    }
}

TEST_F(CanvasTest, ACameraFacingWorldCanvasIsSeenFaceOnWhateverItsRotation) {
    // A health bar over a character that was spawned turned 90 degrees: edge-on to the camera
    // it would be a line; facing the camera it keeps its width and height on screen.
    SceneNode& cameraNode = engine->CreateNode("Camera");
    cameraNode.SetPosition({0, 10, -10});
    cameraNode.SetRotation(volley::Quat::Euler(45, 0, 0));
    cameraNode.SetTag("MainCamera");
    cameraNode.AddComponent<volley::Camera>();
    struct Case {
        bool faceCamera;
        float minWidth, maxWidth;
    };
    // The same bar is tried both ways. Without facing the camera, its quarter turn leaves at most
    // 3 px of width; with it, at least 20 px must show, so the two ranges cannot both accept one
    // result.
    for (Case c : {Case{false, 0.0f, 3.0f}, Case{true, 20.0f, 1000.0f}}) {
        SceneNode& barNode = engine->CreateNode("Bar");
        Canvas& bar = barNode.AddComponent<Canvas>();
        bar.SetRenderMode(volley::CanvasRenderMode::CRM_WorldSpace);
        bar.SetReferenceResolution({1.6f, 0.26f});
        bar.SetFaceCamera(c.faceCamera);
        // Placed after the mode is set: a new canvas starts as a screen-space one.
        barNode.SetPosition({0, 2, 0});
        barNode.SetRotation(volley::Quat::Euler(0, 90, 0));
        barNode.SetLocalScale({1, 1, 1});
        SceneNode& fill = engine->CreateNode("Fill", &barNode);
        auto& rect = fill.AddComponent<RectTransform>();
        // Anchored to all corners with no size delta, the fill matches the whole canvas, so its
        // screen rectangle measures the bar itself.
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        Frames(1);
        const Rect screen = rect.ScreenRect();
        EXPECT_GE(screen.width, c.minWidth) << "faceCamera " << c.faceCamera;
        EXPECT_LE(screen.width, c.maxWidth) << "faceCamera " << c.faceCamera;
        if (c.faceCamera) {
            const Vec3 centre = engine->FindFirst<volley::Camera>()->WorldToScreenPoint(barNode.Position());
            EXPECT_NEAR(screen.Center().x, centre.x, 0.5f) << "it stays where the bar is";
            EXPECT_NEAR(screen.Center().y, centre.y, 0.5f);
            // The bar is 1.6 by 0.26, a ratio of about 6.2, so 4 leaves room for perspective.
            EXPECT_GT(screen.width, screen.height * 4.0f) << "seen face-on, wide and flat";
        }
        engine->Destroy(barNode);
        Frames(1);
    }
}

TEST(ImageTest, FillAmountStaysWithinZeroToOne) {
    Image image;
    // NaN needs its own case: it compares false with both limits, so a plain clamp could let it
    // through. It has to become 0, while infinity is cut to 1.
    const float cases[][2] = {{0.25f, 0.25f}, {-1.0f, 0.0f}, {3.0f, 1.0f},
                              {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                              {std::numeric_limits<float>::infinity(), 1.0f}};
    for (const auto& c : cases) {
        image.SetFillAmount(c[0]);
        EXPECT_EQ(image.FillAmount(), c[1]) << c[0];
    }
}

} // namespace
