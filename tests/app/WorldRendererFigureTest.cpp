/*
 * Renders skinned figures and checks what they cost in triangles and which colour shows at the
 * chest. Triangles and PixelAt both redraw the scene before they measure, so a test only changes a
 * node, material or body and asks again. The image, the input's screen size and the projection
 * share W and H, which lets a world point be looked up as a pixel.
 */
#include "app/Screenshot.h"
#include "app/WorldRenderer.h"

#include "support/EngineFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

using volley::Color;
using volley::FigureKind;
using volley::Vec3;

namespace {

constexpr int W = Screenshot::WIDTH, H = Screenshot::HEIGHT;

class WorldRendererFigureTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->GetInput().SetScreenSize(W, H);
        // Where the levels put the camera.
        volley::SceneNode& eye = engine->CreateNode("Main Camera");
        eye.SetTag("MainCamera");
        eye.SetPosition(Vec3{0, 24, -25});
        eye.SetRotation(volley::Quat::Euler(46, 0, 0));
        camera = &eye.AddComponent<volley::Camera>();
        camera->SetFieldOfView(64);
        ASSERT_TRUE(shot.Ready());
    }
    volley::SkinnedMeshRenderer& Figure(FigureKind kind, Vec3 at) {
        volley::SceneNode& node = engine->CreateNode("Model");
        node.SetPosition(at);
        auto& body = node.AddComponent<volley::SkinnedMeshRenderer>();
        body.SetKind(kind);
        body.SetMaterial(&red);
        body.SetSize(Vec3{0.9f, 2.0f, 0.9f});
        body.SetOffset(Vec3{0, 1, 0});
        return body;
    }
    size_t Triangles() {
        view.Draw(shot.Renderer(), W, H);
        return view.TriangleCount();
    }
    SDL_Color PixelAt(Vec3 world) {
        view.Draw(shot.Renderer(), W, H);
        const Vec3 screen = camera->WorldToScreenPoint(world);
        // Screen y counts up from the bottom and image rows count down from the top, so a y of 0
        // lands in the last row, H - 1.
        return shot.Pixel(static_cast<int>(screen.x), H - 1 - static_cast<int>(screen.y));
    }

    volley::Material red;
    volley::Camera* camera = nullptr;
    Screenshot shot;
    WorldRenderer view;
};

TEST_F(WorldRendererFigureTest, AFigureSeenFromTheLevelCameraStaysWithinSixtyTriangles) {
    const size_t ground = Triangles();
    for (const FigureKind kind : {FigureKind::FK_Archer, FigureKind::FK_Melee, FigureKind::FK_Ranged}) {
        for (const float x : {-6.0f, 0.0f, 6.0f}) {
            volley::SkinnedMeshRenderer& body = Figure(kind, Vec3{x, 0, -4});
            for (const float turn : {0.0f, 90.0f, 180.0f}) {
                body.Node().SetRotation(volley::Quat::Euler(0, turn, 0));
                // Only the one active figure is missing from the baseline. Were the count to fall
                // below it, the unsigned difference would wrap to a huge value and fail the upper
                // bound.
                const size_t figure = Triangles() - ground;
                EXPECT_GT(figure, 20u);
                EXPECT_LE(figure, 60u) << "kind " << static_cast<int>(kind) << " at x " << x << " turned " << turn;
            }
            // Switched off so the next figure is measured alone: two of 40 triangles would read as
            // 80.
            body.Node().SetActive(false);
        }
    }
}

TEST_F(WorldRendererFigureTest, TheBodyIsDrawnInTheMaterialColourAndFlashesWhite) {
    red.color = Color::Red();
    volley::SkinnedMeshRenderer& body = Figure(FigureKind::FK_Melee, Vec3{0, 0, 0});
    const Vec3 chest{0, 1.1f, 0};
    const SDL_Color before = PixelAt(chest);
    EXPECT_GT(before.r, 100);
    EXPECT_LT(before.b, 40);

    volley::Material blue;
    blue.color = Color::Blue();
    body.SetMaterial(&blue);
    const SDL_Color swapped = PixelAt(chest);
    EXPECT_GT(swapped.b, 100) << "a swapped material shows at once";
    EXPECT_LT(swapped.r, 40);

    body.SetFlash(1.0f);
    const SDL_Color flashed = PixelAt(chest);
    EXPECT_GT(flashed.r, 100);
    EXPECT_GT(flashed.g, 100);
    EXPECT_GT(flashed.b, 100);

    body.SetKind(FigureKind::FK_None);
    // blue is local to this test, so the body goes back to the fixture's material before it ends.
    body.SetMaterial(&red);
    EXPECT_GT(PixelAt(chest).r, 100) << "without a figure it is the plain shape again";
}

} // namespace
