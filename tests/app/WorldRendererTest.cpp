#include "app/Screenshot.h"
#include "app/WorldRenderer.h"

#include "support/EngineFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

using volley::Color;
using volley::Vec3;

namespace {

constexpr int W = Screenshot::WIDTH, H = Screenshot::HEIGHT;

class WorldRendererTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->GetInput().SetScreenSize(W, H);
        volley::SceneNode& eye = engine->CreateNode("Main Camera");
        eye.SetTag("MainCamera");
        eye.SetPosition(Vec3{0, 6, -10});
        eye.SetRotation(volley::Quat::Euler(30, 0, 0));
        camera = &eye.AddComponent<volley::Camera>();
        ASSERT_TRUE(shot.Ready());
    }
    volley::MeshRenderer& Box(Vec3 at) {
        volley::SceneNode& node = engine->CreateNode("Box");
        node.SetPosition(at);
        auto& box = node.AddComponent<volley::MeshRenderer>();
        box.SetMaterial(&shared);
        return box;
    }
    /// The pixel where `world` appears.
    SDL_Color PixelAt(Vec3 world) const {
        const Vec3 screen = camera->WorldToScreenPoint(world);
        return shot.Pixel(static_cast<int>(screen.x), H - 1 - static_cast<int>(screen.y));
    }

    volley::Material shared;
    volley::Camera* camera = nullptr;
    Screenshot shot;
    WorldRenderer view;
};

TEST_F(WorldRendererTest, AnObjectWithItsOwnMaterialIsDrawnInItsOwnColour) {
    shared.color = Color::Red();
    const Vec3 left{-2, 0.5f, 0}, right{2, 0.5f, 0};
    volley::MeshRenderer& changed = Box(left);
    Box(right);
    changed.OwnMaterial().color = Color::Blue();
    view.Draw(shot.Renderer(), W, H);

    const SDL_Color own = PixelAt(left), other = PixelAt(right);
    EXPECT_GT(own.b, 100);
    EXPECT_LT(own.r, 40);
    EXPECT_GT(other.r, 100) << "the box sharing the material keeps its colour";
    EXPECT_LT(other.b, 40);
}

// Opaque faces go unblended and translucent ones blended, still in painter's order: a
// translucent box in front tints the opaque one behind it, and an opaque box in front hides
// a translucent one behind it completely.
TEST_F(WorldRendererTest, TranslucentFacesBlendInPaintersOrder) {
    struct Case {
        const char* name;
        float x;
        float nearAlpha, farAlpha;
        bool bMixed; // the near box's pixel shows the far one through it
    };
    const Case cases[] = {{"translucent in front", -2.0f, 0.5f, 1.0f, true}, {"opaque in front", 2.0f, 1.0f, 0.5f, false}};
    const Vec3 eye{0, 6, -10};
    for (const Case& c : cases) {
        const Vec3 nearAt{c.x, 1, 0};
        Box(nearAt).OwnMaterial().color = Color{0, 0, 1, c.nearAlpha};
        // Further along the line of sight through the near box's centre.
        volley::MeshRenderer& back = Box(nearAt + (nearAt - eye).Normalized() * 6.0f);
        back.SetSize({3, 3, 3});
        back.OwnMaterial().color = Color{1, 0, 0, c.farAlpha};
    }
    view.Draw(shot.Renderer(), W, H);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SDL_Color pixel = PixelAt(Vec3{c.x, 1, 0});
        EXPECT_GT(pixel.b, 40);
        if (c.bMixed) EXPECT_GT(pixel.r, 40) << "the red box shows through the translucent one";
        else EXPECT_EQ(pixel.r, 0) << "the opaque box in front hides the red one";
    }
}

} // namespace
