/*
 * Draws small scenes and checks them by triangle count or by the colour at a projected world
 * point. PixelAt reads the image of the last Draw, so a change to the scene needs a new Draw
 * before it is measured, and values to compare against have to be saved first. Boxes start out on
 * one shared material, and a test splits one off through OwnMaterial. WorldEffects is static
 * state, so the tests that use it clear it before they start.
 */
#include "app/Screenshot.h"
#include "app/WorldRenderer.h"

#include "support/EngineFixture.h"

#include "engine/render/BlockWall.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PickupGlow.h"
#include "engine/render/WorldEffects.h"
#include "game/effects/BlobShadow.h"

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
        // Projected y grows upwards while image rows grow downwards, hence the flip: y 0 is row H
        // - 1.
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

// Sums the channels to a value from 0 to 765, so a margin of 60 is an average of 20 per channel.
int Brightness(SDL_Color c) {
    return c.r + c.g + c.b;
}

TEST_F(WorldRendererTest, AShadowDarkensTheGroundUnderItsObjectAndFadesWithHeight) {
    // Off the path and the stones of the field.
    const Vec3 spot{-3.0f, 0.0f, 2.0f};
    view.Draw(shot.Renderer(), W, H);
    // Three times the shadow's radius of 0.5 away, so the pixel must match exactly, not just
    // closely.
    const Vec3 beside = spot + Vec3{1.5f, 0.0f, 0.0f};
    const int bare = Brightness(PixelAt(spot)), bareBeside = Brightness(PixelAt(beside));
    volley::SceneNode& node = engine->CreateNode("Shadowed");
    node.AddComponent<BlobShadow>();
    node.SetPosition(spot);
    view.Draw(shot.Renderer(), W, H);
    const int onGround = Brightness(PixelAt(spot));
    EXPECT_LT(onGround, bare - 60);
    EXPECT_EQ(Brightness(PixelAt(beside)), bareBeside) << "the edge fades out within the radius";

    // The shadow still falls on the same ground point from four units up, only fainter; the node
    // has no shape of its own that could cover the spot.
    node.SetPosition(spot + Vec3{0.0f, 4.0f, 0.0f});
    view.Draw(shot.Renderer(), W, H);
    const int high = Brightness(PixelAt(spot));
    EXPECT_GT(high, onGround);
    EXPECT_LT(high, bare);
}

// Shadows go between the ground and the sorted shapes in their own blended run: found when
// the opaque runs came in, and the shapes queued after a shadow were left undrawn.
TEST_F(WorldRendererTest, ShapesDrawnAfterAShadowStillShowAndItsEdgeStaysSoft) {
    const Vec3 spot{-3.0f, 0.0f, 2.0f};
    view.Draw(shot.Renderer(), W, H);
    // At 0.4 of a 0.5 radius this point is just inside the rim. A solid disc would make it as dark
    // as the centre and a missing one would leave it bare, so the two strict comparisons at the
    // end rule out both.
    const int bare = Brightness(PixelAt(spot + Vec3{0.4f, 0.0f, 0.0f}));
    shared.color = Color::Red();
    const Vec3 boxAt{2.0f, 0.5f, 0.0f};
    Box(boxAt);
    volley::SceneNode& node = engine->CreateNode("Shadowed");
    node.AddComponent<BlobShadow>(); // radius 0.5
    node.SetPosition(spot);
    view.Draw(shot.Renderer(), W, H);

    const SDL_Color box = PixelAt(boxAt);
    EXPECT_GT(box.r, 100);
    EXPECT_LT(box.g, 40);
    const int centre = Brightness(PixelAt(spot)), edge = Brightness(PixelAt(spot + Vec3{0.4f, 0.0f, 0.0f}));
    EXPECT_LT(centre, edge);
    EXPECT_LT(edge, bare) << "the rim is blended into the grass, not drawn solid or left out";
}

TEST_F(WorldRendererTest, TheWallShowsItsDamageAndDrawsOnlyTheFacesThatShow) {
    volley::SceneNode& node = engine->CreateNode("Wall");
    node.SetPosition(Vec3{0.0f, 1.5f, 2.0f});
    volley::BlockWall& wall = node.AddComponent<volley::BlockWall>();
    view.Draw(shot.Renderer(), W, H);
    const size_t intact = view.TriangleCount();
    // A merlon's place: gone once the wall is wrecked, so the sky or field shows there.
    const Vec3 top{0.0f, 3.2f, 2.0f};
    const SDL_Color before = PixelAt(top);
    wall.SetDamage(1.0f);
    view.Draw(shot.Renderer(), W, H);
    const SDL_Color after = PixelAt(top);
    EXPECT_NE(Brightness(before), Brightness(after));
    // Faces between standing blocks are left out: a box each would be six triangles a block.
    EXPECT_LT(intact, 4 * wall.Blocks().size());
    EXPECT_LT(view.TriangleCount(), 2 * intact) << "rubble and opened sides stay cheap";
}

TEST_F(WorldRendererTest, ASpinningPickupNeverTurnsItsNode) {
    volley::SceneNode& node = engine->CreateNode("Pickup");
    node.SetPosition(Vec3{0.0f, 0.5f, 0.0f});
    node.AddComponent<volley::PickupGlow>();
    Frames(30);
    view.Draw(shot.Renderer(), W, H);
    // Thirty frames give the spin time to reach the node if it were stored there. Both checks are
    // exact because the glow must not write the transform at all.
    EXPECT_EQ(node.Rotation(), volley::Quat::Identity());
    EXPECT_EQ(node.Position(), (Vec3{0.0f, 0.5f, 0.0f}));
}

TEST_F(WorldRendererTest, AShakeMovesTheViewAndNeverTheCamera) {
    volley::WorldEffects::Clear();
    Box(Vec3{0.0f, 0.5f, 0.0f});
    view.Draw(shot.Renderer(), W, H);
    const Vec3 edge{0.5f, 0.5f, -0.5f};
    // The sample lies 0.05 outside the box's right edge, so a small sideways shift is enough to
    // change the colour.
    const SDL_Color still = PixelAt(edge + Vec3{0.05f, 0.0f, 0.0f});
    const Vec3 eye = camera->Node().Position();
    Frames(1);
    volley::WorldEffects::AddShake(1.0f);
    Frames(2);
    bool bMoved = false;
    // A shake may pass close to its rest position in one frame, so up to six frames are tried and
    // the first change ends the loop.
    for (int i = 0; i < 6 && !bMoved; ++i) {
        view.Draw(shot.Renderer(), W, H);
        // The camera stays where it is, so each try samples the same pixel and only a shifted
        // drawing can change it.
        bMoved = Brightness(PixelAt(edge + Vec3{0.05f, 0.0f, 0.0f})) != Brightness(still);
        Frames(1);
    }
    EXPECT_TRUE(bMoved);
    EXPECT_EQ(camera->Node().Position(), eye);
    volley::WorldEffects::Clear();
}

TEST_F(WorldRendererTest, ABurstDrawsWhereItWasAddedUntilItsLifetimeIsOver) {
    volley::WorldEffects::Clear();
    view.Draw(shot.Renderer(), W, H);
    const size_t plain = view.TriangleCount();
    Frames(1);
    volley::WorldEffects::AddBurst(Vec3{0.0f, 0.2f, 0.0f}, Color::Red());
    Frames(3);
    view.Draw(shot.Renderer(), W, H);
    EXPECT_GT(view.TriangleCount(), plain);
    // The cast drops a fraction of a frame and the extra frame makes up for it: a lifetime of 10.4
    // frames would wait 11, on top of the three already run.
    Frames(static_cast<int>(volley::WorldEffects::BURST_LIFETIME / FRAME) + 1);
    view.Draw(shot.Renderer(), W, H);
    EXPECT_EQ(view.TriangleCount(), plain);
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
    // Has to equal the camera position from SetUp, or the back boxes slide out of line with the
    // near ones.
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
        // At alpha 0.5 blue and red each keep about half of 255, near 127 before shading, well
        // over the bound of 40. The opaque blue has no red in it, so there red must be exactly 0.
        if (c.bMixed) EXPECT_GT(pixel.r, 40) << "the red box shows through the translucent one";
        else EXPECT_EQ(pixel.r, 0) << "the opaque box in front hides the red one";
    }
}

} // namespace
