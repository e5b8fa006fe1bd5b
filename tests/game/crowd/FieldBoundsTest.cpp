// The crowd stays on the field the level camera shows. Found by playing: holding the joystick
// left for 10 s on level 1 left the leader at x -76 with no archer on screen, and 15 s each way
// took it through the castle wall and under the top HUD.

#include "support/EngineFixture.h"

#include "game/core/EventManager.h"
#include "game/crowd/CrowdCharacter.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/FieldBounds.h"
#include "game/crowd/JoystickMovement.h"
#include "game/crowd/PlayerPawn.h"

#include "engine/data/DataError.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/BlockWall.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using Talvik::InputSystem::JoystickMovement;
using testsupport::EngineTest;

namespace {

// Directions through the corners of a screen `width` x `visibleTop` pixels of one `height` tall,
// as the engine's camera casts them.
FieldView ViewOf(Vec3 eye, Quat rotation, float fieldOfView, float width, float height, float visibleTop) {
    const float tanHalf = std::tan(fieldOfView * 0.5f * 3.14159265f / 180.0f);
    FieldView view;
    view.eye = eye;
    const Vec2 corners[4] = {{0, 0}, {width, 0}, {width, visibleTop}, {0, visibleTop}};
    for (size_t i = 0; i < 4; ++i) {
        const float nx = corners[i].x / width * 2.0f - 1.0f, ny = corners[i].y / height * 2.0f - 1.0f;
        view.corners[i] = rotation * Vec3{nx * tanHalf * width / height, ny * tanHalf, 1.0f};
    }
    return view;
}

// Straight down from 10 units up with a 90 degree view of a square screen: the ground is seen
// from -10 to 10 each way, and a plane h units up from -(10 - h) to 10 - h.
FieldView LookingDown() {
    return ViewOf({0, 10, 0}, Quat::Euler(90, 0, 0), 90.0f, 100.0f, 100.0f, 100.0f);
}

float HalfWidth(const FieldBounds& field) {
    float half = 0.0f;
    for (Vec2 corner : field.Corners()) half = std::max(half, std::fabs(corner.x));
    return half;
}

TEST(FieldBoundsTest, TheFieldIsTheTighterOfTheLevelsRectangleAndWhatTheCameraShowsOfAWholeCharacter) {
    struct Case {
        float levelHalf, radius, height, expectedHalf;
        const char* why;
    };
    const Case cases[] = {
        {20, 0, 0, 10, "the view is tighter"},
        {6, 0, 0, 6, "the level is tighter"},
        {20, 1, 0, 9, "a body's radius in from the view's edges"},
        {20, 0, 4, 6, "the head, 4 up, still in view"},
        {20, 1, 4, 5, "both"},
    };
    for (const Case& c : cases) {
        FieldBounds field({-c.levelHalf, -c.levelHalf}, {c.levelHalf, c.levelHalf});
        ASSERT_TRUE(field.CutToView(LookingDown(), 0.0f, c.radius, c.height)) << c.why;
        EXPECT_NEAR(HalfWidth(field), c.expectedHalf, 1e-3f) << c.why;
        EXPECT_TRUE(field.Contains({c.expectedHalf, -c.expectedHalf}, 1e-3f)) << c.why;
        EXPECT_FALSE(field.Contains({c.expectedHalf + 0.01f, 0.0f})) << c.why;
        EXPECT_FALSE(field.Contains({0.0f, -c.expectedHalf - 0.01f})) << c.why;
    }
}

TEST(FieldBoundsTest, AViewThatShowsNothingOfTheGroundKeepsTheLevelsRectangle) {
    FieldBounds field({-5, -5}, {5, 5});
    const FieldView up = ViewOf({0, 10, 0}, Quat::Euler(-90, 0, 0), 60.0f, 100.0f, 100.0f, 100.0f);
    EXPECT_FALSE(field.CutToView(up, 0.0f, 0.5f, 2.0f));
    EXPECT_TRUE(field.Contains({5, 5}));
    EXPECT_EQ(field.Clamp({9, 0}), (Vec2{5, 0}));
}

// The level camera's view in the default 540 x 960 shape, HUD line 195 px down: a field that
// narrows towards the wall, so its sides lean.
class LeaningFieldTest : public ::testing::Test {
protected:
    FieldBounds field{{-12.5f, -7.5f}, {12.5f, 20.0f}};
    void SetUp() override {
        ASSERT_TRUE(field.CutToView(ViewOf({0, 24, -25}, Quat::Euler(46, 0, 0), 64.0f, 540, 960, 765), 0.0f, 1.0f, 4.0f));
    }
    /// The left side's x at depth z.
    float LeftAt(float z) const { return field.Clamp({-100.0f, z}).x; }
};

TEST_F(LeaningFieldTest, AMoveIntoAnEdgeKeepsItsPartAlongTheEdge) {
    const float z = -3.0f;
    const Vec2 onLeft{LeftAt(z), z};
    ASSERT_GT(LeftAt(-7.0f), LeftAt(5.0f)) << "the left side leans out away from the camera";
    struct Case {
        Vec2 step;
        Vec2 expected;
        const char* why;
    };
    const Case cases[] = {
        {{-0.1f, 0.1f}, {LeftAt(z + 0.1f), z + 0.1f}, "up and left: slides up along the side"},
        {{-0.1f, -0.1f}, {LeftAt(z - 0.1f), z - 0.1f}, "down and left: slides down, the side coming in"},
        {{-0.1f, 0.0f}, onLeft, "straight left: stops, does not creep up the leaning side"},
        {{0.1f, 0.1f}, {onLeft.x + 0.1f, z + 0.1f}, "away from the side: free"},
    };
    for (const Case& c : cases) {
        const Vec2 kept = field.Clamp(onLeft + c.step);
        EXPECT_NEAR(kept.x, c.expected.x, 1e-4f) << c.why;
        EXPECT_NEAR(kept.y, c.expected.y, 1e-4f) << c.why;
        EXPECT_TRUE(field.Contains(kept, 1e-4f)) << c.why;
    }
    const Vec2 far = field.Clamp({-100.0f, 100.0f});
    EXPECT_NEAR(far.x, -12.5f, 1e-4f) << "the far corner";
    EXPECT_LT(far.y, 20.0f) << "below the HUD before the level's own far edge";
    EXPECT_NEAR(field.Clamp({3.0f, -100.0f}).y, -7.5f, 1e-4f) << "the level's near edge, in front of the wall";
}

// The first level as shipped.
class PlayerOnFieldTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeEngine(VOLLEY_SOURCE_ASSETS);
        engine->LoadScene(2);
        stops = EventManager::OnPlayerStopMoving.Add([this](bool stopped) { events.push_back(stopped ? "stop" : "go"); });
    }
    void TearDown() override {
        EventManager::OnPlayerStopMoving.Remove(stops);
        EngineTest::TearDown();
    }
    PlayerPawn& Pawn() { return *engine->FindFirst<PlayerPawn>(); }
    Vec3 At() { return Pawn().Node().Position(); }
    void Hold(Vec2 direction, float seconds) {
        JoystickMovement::Instance->joystickVector = direction;
        Frames(static_cast<int>(seconds * 60.0f));
    }

    std::vector<std::string> events;
    volley::SignalToken stops;
};

TEST_F(PlayerOnFieldTest, ADiagonalDragIntoTheSideSlidesAlongItAndHoldingThereStillCountsAsMoving) {
    Frames(70); // the start's stop
    Hold({-1, 0}, 3.0f);
    const Vec3 onSide = At();
    ASSERT_GT(onSide.x, -12.5f) << "stopped by the view's side, inside the level's own";
    ASSERT_LT(onSide.x, -5.0f);
    EXPECT_NEAR(onSide.z, -5.0f, 1e-3f) << "straight left never creeps along the side";

    const float diagonal = std::sqrt(0.5f);
    Hold({-diagonal, diagonal}, 1.0f);
    const Vec3 slid = At();
    EXPECT_NEAR(slid.z - onSide.z, Pawn().movementSpeed * diagonal, 0.2f) << "the along-edge part of the drag is kept";
    EXPECT_LT(slid.x, onSide.x) << "the side leans out, and the leader follows it";
    EXPECT_TRUE(Pawn().Field().Contains({slid.x, slid.z}, 1e-3f));

    Hold({-1, 0}, 1.0f);
    EXPECT_NEAR(At().x, slid.x, 1e-3f);
    EXPECT_NEAR(At().z, slid.z, 1e-3f);
    EXPECT_EQ(std::count(events.begin(), events.end(), "stop"), 1) << "only the start's stop: a push against the side is moving";
    Hold({0, 0}, 1.2f);
    EXPECT_EQ(events.back(), "stop");
}

TEST_F(PlayerOnFieldTest, AScreenMadeNarrowerBringsTheStandingCrowdBackIntoView) {
    engine->GetInput().SetScreenSize(960, 960);
    Frames(70);
    Hold({1, 0}, 3.0f);
    ASSERT_NEAR(At().x, 12.5f, 1e-3f) << "the wide screen shows all the level's width";
    Hold({0, 0}, 1.5f);
    ASSERT_EQ(events.back(), "stop");
    const size_t eventsBefore = events.size();

    engine->GetInput().SetScreenSize(400, 960);
    Frames(1);
    ASSERT_FALSE(Pawn().Field().Contains({At().x, At().z}, 0.01f)) << "the narrow field leaves the leader out";
    const float outside = At().x;
    Frames(3);
    EXPECT_LT(At().x, outside) << "walks back";
    EXPECT_GT(At().x, outside - 4 * Pawn().movementSpeed * 0.02f - 1e-3f) << "at its own speed, never a jump";
    Frames(120);
    EXPECT_TRUE(Pawn().Field().Contains({At().x, At().z}, 1e-3f));
    volley::SceneNode& crowd = *engine->FindFirst<CrowdController>()->Crowd();
    for (size_t i = 0; i < crowd.ChildCount(); ++i) {
        const Vec3 archer = crowd.Child(i).Position();
        EXPECT_TRUE(Pawn().Field().Contains({archer.x, archer.z}, 1e-3f)) << "archer " << i << " at " << archer;
    }
    EXPECT_EQ(events.size(), eventsBefore) << "the joystick is untouched: no go, the crowd keeps shooting";
}

TEST_F(PlayerOnFieldTest, AFieldThatIsNoAreaIsRefusedNamingTheField) {
    testsupport::TempDir assets;
    assets.Write("build.json", R"({"scenes": []})");
    assets.Write("templates/Leader.json", R"({"name": "Leader", "components": [
        {"type": "PlayerPawn", "fieldMin": [-5, 3], "fieldMax": [5, 3]}]})");
    MakeEngine(assets.Path());
    try {
        engine->Assets().LoadTemplate("Leader");
        FAIL() << "loaded";
    } catch (const volley::DataError& error) {
        EXPECT_NE(std::string(error.what()).find("fieldMax"), std::string::npos) << error.what();
    }
}

// Replays tests/data/input/hold-*.json on level 1 in a screen shape and checks, every frame once
// the pre-game screen is gone, that the leader and every archer of the crowd are seen whole: on
// the screen, below the top HUD, and above the castle wall's top edge, which would hide them.
struct HoldCase {
    const char* direction;
    int width, height;
    int extraArchers = 0; // enrolled around the leader before the drag, to crowd the edge
};

void PrintTo(const HoldCase& c, std::ostream* out) {
    *out << c.direction << " at " << c.width << " x " << c.height << " with " << c.extraArchers + 1 << " archers";
}

std::string Name(const testing::TestParamInfo<HoldCase>& info) {
    std::string name = std::string(info.param.direction) + "_" + std::to_string(info.param.width) + "x" +
                       std::to_string(info.param.height);
    if (info.param.extraArchers > 0) name += "_crowd_of_" + std::to_string(info.param.extraArchers + 1);
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class CrowdStaysInViewTest : public EngineTest, public testing::WithParamInterface<HoldCase> {
protected:
    /// The top HUD's lowest edge, from its own layout: the lowest bottom of the upper half's
    /// images on the game canvas.
    float HudLine(float height) {
        float line = height;
        for (const volley::Image* image : engine->FindAll<volley::Image>()) {
            const volley::Canvas* canvas = volley::Canvas::Of(image->Node());
            if (!image->IsActiveAndEnabled() || !canvas || canvas->RenderMode() == volley::CanvasRenderMode::CRM_WorldSpace ||
                canvas->Node().Name() != "GameCanvas")
                continue;
            const auto* rect = image->Node().GetComponent<volley::RectTransform>();
            if (!rect) continue;
            const volley::Rect r = rect->ScreenRect();
            if (r.y > height * 0.5f && r.height < height * 0.5f) line = std::min(line, r.y);
        }
        return line;
    }
};

TEST_P(CrowdStaysInViewTest, HoldingTheJoystickFifteenSecondsKeepsTheWholeCrowdInView) {
    const HoldCase c = GetParam();
    MakeEngine(VOLLEY_SOURCE_ASSETS);
    engine->GetInput().SetScreenSize(c.width, c.height);
    volley::ScriptedInput script =
        volley::ScriptedInput::Load(std::string(VOLLEY_TEST_DATA) + "/input/hold-" + c.direction + ".json");
    engine->LoadScene(2);
    Frames(1);
    const volley::Camera* camera = volley::Camera::Main();
    ASSERT_NE(camera, nullptr);
    volley::SceneNode* wall = engine->FindWithTag("CastleWall");
    ASSERT_NE(wall, nullptr);
    const volley::BlockWall* blocks = wall->GetComponent<volley::BlockWall>();
    ASSERT_NE(blocks, nullptr);
    const float wallTop = wall->Position().y + blocks->Size().y * 0.5f;
    const float wallFront = wall->Position().z + blocks->Size().z * 0.5f;
    CrowdController& controller = *engine->FindFirst<CrowdController>();
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);

    std::vector<CrowdCharacter*> recruits;
    int largestCrowd = 0;
    std::string out;
    for (int frame = 0; frame < 18 * 60 && out.empty(); ++frame) {
        script.Feed(engine->GetInput(), volley::Time::UnscaledTime() + FRAME);
        engine->Frame(FRAME);
        if (c.extraArchers > 0 && recruits.empty() && volley::Time::UnscaledTime() >= 2.2f) {
            const Vec3 at = controller.Node().Position();
            const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(c.extraArchers))));
            for (int i = 0; i < c.extraArchers; ++i) {
                const Vec3 offset{0.8f * static_cast<float>(i % side - side / 2), 0, 0.8f * static_cast<float>(i / side - side / 2)};
                recruits.push_back(engine->Instantiate(engine->Assets().LoadTemplate("Archer"), at + offset, Quat::Identity())
                                       .GetComponent<CrowdCharacter>());
            }
        } else if (!recruits.empty() && recruits.front()->MovementTarget() == nullptr) {
            // A frame after they were made: they have turned neutral, and now join.
            const bool stopped = !controller.Crowd()->Child(0).GetComponent<CrowdCharacter>()->CanMoveNow();
            for (CrowdCharacter* recruit : recruits) recruit->OnTaken(controller.Node(), *controller.Crowd(), stopped, controller);
        }
        if (volley::Time::UnscaledTime() < 2.5f) continue; // the pre-game screen covers all
        const float hudLine = HudLine(h);
        auto check = [&](const char* who, Vec3 feet, float tall) {
            if (!out.empty()) return;
            for (const Vec3 point : {feet, feet + Vec3{0, tall, 0}}) {
                const Vec3 s = camera->WorldToScreenPoint(point);
                const Vec3 edge = camera->WorldToScreenPoint(Vec3{point.x, wallTop, wallFront});
                if (s.z > 0 && s.x >= 0 && s.x <= w && s.y <= hudLine && s.y >= edge.y) continue;
                std::ostringstream text;
                text << who << " at " << feet << " drawn at (" << s.x << ", " << s.y << ") of " << c.width << " x "
                     << c.height << ", HUD from " << hudLine << ", the wall's top edge at " << edge.y << ", t "
                     << volley::Time::UnscaledTime();
                out = text.str();
            }
        };
        check("the leader", controller.Node().Position(), 0.0f);
        volley::SceneNode& crowd = *controller.Crowd();
        largestCrowd = std::max(largestCrowd, static_cast<int>(crowd.ChildCount()));
        for (size_t i = 0; i < crowd.ChildCount(); ++i) check("an archer", crowd.Child(i).Position(), 1.8f);
    }
    EXPECT_EQ(out, "");
    EXPECT_GT(largestCrowd, c.extraArchers);
}

const HoldCase holdCases[] = {
    {"left", 540, 960},      {"right", 540, 960},     {"up", 540, 960},        {"down", 540, 960},
    {"up-left", 540, 960},   {"up-right", 540, 960},  {"down-left", 540, 960}, {"down-right", 540, 960},
    {"left", 960, 960},      {"right", 960, 960},     {"up", 960, 960},        {"down", 960, 960},
    {"up-left", 960, 960},   {"up-right", 960, 960},  {"down-left", 960, 960}, {"down-right", 960, 960},
    {"left", 400, 960},      {"right", 400, 960},     {"up", 400, 960},        {"down", 400, 960},
    {"up-left", 400, 960},   {"up-right", 400, 960},  {"down-left", 400, 960}, {"down-right", 400, 960},
    // Forty archers bump and spread against the edges.
    {"left", 400, 960, 39},  {"right", 540, 960, 39}, {"up", 960, 960, 39},   {"down", 540, 960, 39},
    {"up-left", 540, 960, 39}, {"down-right", 400, 960, 39},
};
INSTANTIATE_TEST_SUITE_P(Level1, CrowdStaysInViewTest, testing::ValuesIn(holdCases), Name);

} // namespace
