// A frame of a level in play, drawn as the window draws it: the archers, the enemies, the wall
// and the HUD must show up where the scene puts them. Checked by colour regions around the
// projected places, not against a stored picture, so a change of the look that keeps each kind
// in its own colour keeps this test green.

#include "support/EngineFixture.h"

#include "Autoplayer.h"
#include "SceneView.h"
#include "Screenshot.h"

#include "engine/core/Engine.h"
#include "engine/data/AssetStore.h"
#include "engine/render/BlockWall.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/crowd/CrowdCharacter.h"
#include "game/enemies/CastleWall.h"
#include "game/enemies/EnemyCharacter.h"
#include "game/ui/WallHealthUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using testsupport::EngineTest;
using volley::Color;
using volley::Vec3;

namespace {

constexpr int W = Screenshot::WIDTH, H = Screenshot::HEIGHT;

Color ToColor(SDL_Color c) {
    return Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
}

// Flat shading multiplies a colour by the light, so a lit pixel of `base` is `base` times some
// factor; a pixel of another kind's colour is not, whatever the light.
bool IsShadeOf(Color pixel, Color base) {
    const float bb = base.r * base.r + base.g * base.g + base.b * base.b;
    if (bb <= 0.0f) return false;
    const float k = (pixel.r * base.r + pixel.g * base.g + pixel.b * base.b) / bb;
    if (k < 0.3f || k > 1.25f) return false;
    const float dr = pixel.r - k * base.r, dg = pixel.g - k * base.g, db = pixel.b - k * base.b;
    return std::sqrt(dr * dr + dg * dg + db * db) < 0.08f;
}

class LevelFrameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(shot.Ready());
    }

    /// Plays level `level` with the autoplayer for `seconds` and draws the last frame.
    void PlayAndDraw(int level, double seconds) {
        MakeEngine(VOLLEY_SOURCE_ASSETS);
        engine->GetInput().SetScreenSize(W, H);
        DuringNextFrame([&] { engine->LoadScene(1 + level); });
        Autoplayer autoplayer;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            autoplayer.Drive(*engine);
            engine->Frame(FRAME);
        }
        shot.Draw(view);
        if (const char* keep = std::getenv("VOLLEY_LEVEL_FRAME_PNG")) shot.Save(keep);
        camera = volley::Camera::Main();
        ASSERT_NE(camera, nullptr);
        for (const volley::Image* image : engine->FindAll<volley::Image>()) {
            const volley::Canvas* canvas = volley::Canvas::Of(image->Node());
            if (image->IsActiveAndEnabled() && image->DrawColor().a > 0.05f && canvas &&
                canvas->RenderMode() != volley::CanvasRenderMode::CRM_WorldSpace)
                if (const auto* rect = image->Node().GetComponent<volley::RectTransform>()) hud.push_back(rect->ScreenRect());
        }
    }

    /// Whether a pixel within `reach` pixels of where `world` appears is a shade of `base`;
    /// nullopt when that place is off screen or under the HUD, where nothing of the world shows.
    std::optional<bool> ShowsAt(Vec3 world, Color base, int reach = 5) const {
        const Vec3 screen = camera->WorldToScreenPoint(world);
        if (screen.z <= 0.0f) return std::nullopt;
        const int x = static_cast<int>(screen.x), y = H - 1 - static_cast<int>(screen.y);
        if (x < reach || y < reach || x >= W - reach || y >= H - reach) return std::nullopt;
        for (const volley::Rect& rect : hud)
            if (rect.Contains({screen.x, screen.y})) return std::nullopt;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (IsShadeOf(ToColor(shot.Pixel(x + dx, y + dy)), base)) return true;
        return false;
    }

    /// The middle of a character's body, in the world.
    static Vec3 BodyMiddle(const volley::MeshRenderer& body) {
        const volley::SceneNode& node = body.Node();
        return node.Position() + node.Rotation() * Vec3::Scale(node.LossyScale(), body.Offset());
    }

    struct Tally {
        int seen = 0, shown = 0;
        std::string missing;
    };
    void Count(Tally& tally, const volley::MeshRenderer& body) const {
        const auto shows = ShowsAt(BodyMiddle(body), body.BaseColor());
        if (!shows) return;
        ++tally.seen;
        if (*shows)
            ++tally.shown;
        else
            tally.missing += " " + body.Node().Parent()->Name();
    }

    Screenshot shot;
    SceneView view;
    const volley::Camera* camera = nullptr;
    std::vector<volley::Rect> hud;
};

TEST_F(LevelFrameTest, ArchersEnemiesWallAndHudAreWhereTheSceneHasThem) {
    // Level 2 forty seconds in: a crowd of archers shooting at a wave walking in.
    PlayAndDraw(2, 40);
    Tally archers, enemies; // archers: the crowd's and the neutral ones
    for (const volley::SkinnedMeshRenderer* body : engine->FindAll<volley::SkinnedMeshRenderer>()) {
        if (!body->IsActiveAndEnabled()) continue;
        const volley::SceneNode* owner = body->Node().Parent();
        if (const auto* archer = owner->GetComponent<CrowdCharacter>(); archer && !archer->IsDead()) {
            Count(archers, *body);
        }
        else if (const auto* enemy = owner->GetComponent<EnemyCharacter>();
                 enemy && enemy->EnemyState() != EEnemyCharacterState::EEC_Dead)
            Count(enemies, *body);
    }
    // A few may hide behind another kind or a flash; the rest must show.
    ASSERT_GE(archers.seen, 10);
    EXPECT_GE(archers.shown * 4, archers.seen * 3) << archers.shown << " of " << archers.seen << ", missing:" << archers.missing;
    ASSERT_GE(enemies.seen, 2);
    EXPECT_GE(enemies.shown * 4, enemies.seen * 3) << enemies.shown << " of " << enemies.seen << ", missing:" << enemies.missing;

    const auto walls = engine->FindAll<CastleWall>();
    ASSERT_EQ(walls.size(), 1u);
    const volley::BlockWall* wallLook = walls[0]->Node().GetComponent<volley::BlockWall>();
    ASSERT_NE(wallLook, nullptr);
    const Vec3 wallMiddle = walls[0]->Node().Position();
    EXPECT_EQ(ShowsAt(wallMiddle, wallLook->BaseColor()), true) << "the middle of the wall";
    const Color crowdColor = engine->Assets().Load<volley::Material>("materials/Crowd").color;
    EXPECT_EQ(ShowsAt(wallMiddle, crowdColor, 0), false) << "the colour test tells the wall from an archer";

    // The wall's health bar is full at this point, so its fill covers the bar.
    const WallHealthUI* healthUi = engine->FindFirst<WallHealthUI>();
    ASSERT_NE(healthUi, nullptr);
    const volley::SceneNode* bar = healthUi->Node().FindChild("Bar");
    ASSERT_NE(bar, nullptr);
    bar = bar->FindChild("Fill");
    ASSERT_NE(bar, nullptr);
    const volley::Rect rect = bar->GetComponent<volley::RectTransform>()->ScreenRect();
    const SDL_Color fill = shot.Pixel(static_cast<int>(rect.Center().x), H - 1 - static_cast<int>(rect.Center().y));
    const Color expected = bar->GetComponent<volley::Image>()->DrawColor();
    EXPECT_NEAR(fill.r / 255.0f, expected.r, 0.02f);
    EXPECT_NEAR(fill.g / 255.0f, expected.g, 0.02f);
    EXPECT_NEAR(fill.b / 255.0f, expected.b, 0.02f);
}

} // namespace
