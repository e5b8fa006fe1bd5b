#include "app/Screenshot.h"
#include "app/UiRenderer.h"

#include "support/EngineFixture.h"

#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <algorithm>

using testsupport::EngineTest;
using volley::Color;
using volley::SceneNode;
using volley::Vec2;

namespace {

constexpr int W = Screenshot::WIDTH, H = Screenshot::HEIGHT;

/// Lit pixels of a region, screen pixels with y down.
struct Bounds {
    // The bounds start inside out, so the first lit pixel sets all four sides through min and max.
    // Both ends are included: 10 to 12 is 3 wide. Width and Height mean nothing while Empty holds,
    // so the tests check that first.
    int left = W, top = H, right = -1, bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    bool Empty() const { return right < 0; }
};

class UiRendererTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->GetInput().SetScreenSize(W, H);
        canvas = &engine->CreateNode("Canvas");
        canvas->AddComponent<volley::Canvas>();
        ASSERT_TRUE(shot.Ready());
    }

    /// A box of `size` canvas units centred on the screen (the canvas is 1080 x 1920 units on
    /// a 540 x 960 screen: two units a pixel).
    SceneNode& Box(Vec2 size, Vec2 offset = {0, 0}, SceneNode* parent = nullptr) {
        // The anchors are left at their default, which places the box from the centre of its
        // parent. The offset is in canvas units with y up: {0, 600} is 300 pixels above the
        // centre.
        SceneNode& node = engine->CreateNode("Box", parent ? parent : canvas);
        auto& rect = node.AddComponent<volley::RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(offset);
        return node;
    }
    volley::TextLabel& Label(const std::string& text, Vec2 size = {1000, 200}) {
        // No colour is set, so the tests count on a label's default being bright enough for Lit.
        auto& label = Box(size).AddComponent<volley::TextLabel>();
        label.SetText(text);
        label.SetFontSize(120);
        return label;
    }

    void Render() {
        SDL_SetRenderDrawColor(shot.Renderer(), 0, 0, 0, 255);
        SDL_RenderClear(shot.Renderer());
        ui.Draw(shot.Renderer(), W, H);
    }
    /// x right, y down from the top left.
    SDL_Color Pixel(int x, int y) const { return shot.Pixel(x, y); }
    // Takes the brightest channel and not the sum, so that pure green text counts as lit too.
    // Faint edge pixels fall below the limit.
    bool Lit(int x, int y) const {
        const SDL_Color c = Pixel(x, y);
        return std::max({c.r, c.g, c.b}) > 100;
    }
    // Searches the full height of the columns from x0 up to, but not including, x1.
    Bounds LitBounds(int x0, int x1) const {
        Bounds b;
        for (int y = 0; y < H; ++y)
            for (int x = x0; x < x1; ++x)
                if (Lit(x, y)) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                }
        return b;
    }

    SceneNode* canvas = nullptr;
    Screenshot shot;
    UiRenderer ui; // after shot: its textures go before the renderer
};

TEST_F(UiRendererTest, AnElementTurnedByATweenIsDrawnTurned) {
    SceneNode& bar = Box({400, 40}); // 200 x 20 pixels across the centre
    bar.AddComponent<volley::Image>();
    SceneNode& word = Box({600, 100}, {0, 600});
    auto& label = word.AddComponent<volley::TextLabel>();
    label.SetText("HHHHHH");
    label.SetFontSize(80);
    Render();
    // The flat bar reaches 100 pixels to each side and 10 up and down, so 80 to the right is on it
    // and 80 up is off it. After a quarter turn the two answers swap.
    EXPECT_TRUE(Lit(W / 2 + 80, H / 2));
    EXPECT_FALSE(Lit(W / 2, H / 2 - 80));
    const Bounds flat = LitBounds(0, W);
    ASSERT_FALSE(flat.Empty());

    volley::Tween::LocalRotate(volley::Ref<SceneNode>(&bar), {0, 0, 90}, 0.5f);
    volley::Tween::LocalRotate(volley::Ref<SceneNode>(&word), {0, 0, 90}, 0.5f);
    // 40 frames at 60 a second are about 0.67 seconds, past the end of the half-second tweens.
    Frames(40);
    Render();
    EXPECT_FALSE(Lit(W / 2 + 80, H / 2));
    EXPECT_TRUE(Lit(W / 2, H / 2 - 80));
    EXPECT_TRUE(Lit(W / 2, H / 2 + 80));
    // The word, 300 pixels above the centre, now stands upright about its own centre.
    Bounds text;
    // The upright bar now reaches 100 pixels above the centre. Stopping at 110 keeps its pixels
    // out of the word's bounds.
    for (int y = 0; y < H / 2 - 110; ++y)
        for (int x = 0; x < W; ++x)
            if (Lit(x, y)) {
                text.left = std::min(text.left, x);
                text.right = std::max(text.right, x);
                text.top = std::min(text.top, y);
                text.bottom = std::max(text.bottom, y);
            }
    ASSERT_FALSE(text.Empty());
    EXPECT_GT(text.Height(), 2 * text.Width());
    EXPECT_NEAR((text.top + text.bottom) / 2, H / 2 - 300, 4);
    EXPECT_NEAR((text.left + text.right) / 2, W / 2, 4);
}

TEST_F(UiRendererTest, FillsCutTheShapeFromTheirStartingEdge) {
    struct Case {
        volley::ImageFillMethod method;
        float amount;
        bool topLeft, topRight, bottomLeft, bottomRight; // quarters of the image lit
    };
    // Without a fill method the amount is ignored, so 0.25 still shows everything. Horizontal
    // fills from the left and vertical from the bottom. Radial runs clockwise from the top: 0.25
    // covers the top right quarter, and 0.75 leaves out only the top left.
    const Case cases[] = {
        {volley::ImageFillMethod::IFM_None, 0.25f, true, true, true, true},
        {volley::ImageFillMethod::IFM_Horizontal, 0.5f, true, false, true, false},
        {volley::ImageFillMethod::IFM_Vertical, 0.5f, false, false, true, true},
        {volley::ImageFillMethod::IFM_Radial, 0.25f, false, true, false, false}, // twelve to three o'clock
        {volley::ImageFillMethod::IFM_Radial, 0.75f, false, true, true, true},
        {volley::ImageFillMethod::IFM_Horizontal, 0.0f, false, false, false, false},
    };
    auto& image = Box({400, 400}).AddComponent<volley::Image>(); // 200 x 200 pixels
    // One image goes through all the cases, so each must also undo the cut of the one before.
    for (const Case& c : cases) {
        image.SetFillMethod(c.method);
        image.SetFillAmount(c.amount);
        Render();
        // The image reaches 100 pixels from the centre each way, so 50 is the middle of a quarter,
        // well away from the cut edges.
        const int cx = W / 2, cy = H / 2, d = 50;
        EXPECT_EQ(Lit(cx - d, cy - d), c.topLeft) << static_cast<int>(c.method) << " " << c.amount;
        EXPECT_EQ(Lit(cx + d, cy - d), c.topRight) << static_cast<int>(c.method) << " " << c.amount;
        EXPECT_EQ(Lit(cx - d, cy + d), c.bottomLeft) << static_cast<int>(c.method) << " " << c.amount;
        EXPECT_EQ(Lit(cx + d, cy + d), c.bottomRight) << static_cast<int>(c.method) << " " << c.amount;
    }
}

TEST_F(UiRendererTest, ImagesAndLabelsAreDrawnInTheirDrawColour) {
    SceneNode& node = Box({200, 200}, {-300, 0});
    auto& image = node.AddComponent<volley::Image>();
    image.SetStateTint(Color{0.5f, 0.25f, 1.0f, 1.0f}); // as a button sets it
    auto& label = Label("HH");
    label.SetStateTint(Color{1.0f, 0.0f, 0.0f, 1.0f});
    Render();
    const SDL_Color inImage = Pixel(W / 2 - 150, H / 2);
    // Half of 255 is 127.5 and a quarter is 63.75, hence the tolerance of one step.
    EXPECT_NEAR(inImage.r, 128, 1);
    EXPECT_NEAR(inImage.g, 64, 1);
    EXPECT_EQ(inImage.b, 255);
    int brightest = 0, otherChannels = 0;
    // The scan starts at column 170, just where the image ends (centre 120, half width 50), so the
    // image's blue cannot get into the label's channels.
    for (int y = H / 2 - 50; y < H / 2 + 50; ++y)
        for (int x = W / 2 - 100; x < W / 2 + 100; ++x) {
            const SDL_Color c = Pixel(x, y);
            brightest = std::max(brightest, static_cast<int>(c.r));
            otherChannels = std::max({otherChannels, static_cast<int>(c.g), static_cast<int>(c.b)});
        }
    // Glyph edges blend into the black, so only the brightest red tells the text colour, while
    // green and blue must be 0 in every pixel.
    EXPECT_GT(brightest, 200);
    EXPECT_EQ(otherChannels, 0);
}

TEST_F(UiRendererTest, RunsOfOneLineShareABaseline) {
    Label("<size=50%>H</size>H");
    Render();
    const Bounds all = LitBounds(0, W);
    ASSERT_FALSE(all.Empty());
    // The glyphs are apart by their side bearings; split at the first unlit column.
    int gap = all.left;
    while (gap <= all.right && LitBounds(gap, gap + 1).Empty() == false) ++gap;
    // The crossbar joins the two stems of an H, so the first unlit column lies between the letters
    // and not inside one. That column starts the second range and, being unlit, does not change
    // its bounds.
    const Bounds small = LitBounds(all.left, gap), big = LitBounds(gap, all.right + 1);
    ASSERT_FALSE(small.Empty());
    ASSERT_FALSE(big.Empty());
    // An H has nothing below the baseline, so its lowest lit row is the baseline itself.
    EXPECT_NEAR(small.bottom, big.bottom, 1);
    EXPECT_NEAR(big.Height(), 2 * small.Height(), 3);
}

TEST_F(UiRendererTest, TextIsRasterisedAgainOnlyWhenItChanges) {
    volley::TextLabel& label = Label("12");
    Render();
    // The second draw must find the text of the first in the cache, so the count stays at 1.
    Render();
    EXPECT_EQ(ui.RasterisedCount(), 1u);
    EXPECT_EQ(ui.CachedTextCount(), 1u);

    label.SetColor(Color{0, 1, 0, 1}); // a re-tint, not a new raster
    Render();
    EXPECT_EQ(ui.RasterisedCount(), 1u);
    const Bounds green = LitBounds(0, W);
    ASSERT_FALSE(green.Empty());
    EXPECT_EQ(Pixel((green.left + green.right) / 2, green.bottom - 2).r, 0) << "drawn in the new colour";

    label.SetText("13");
    Render();
    EXPECT_EQ(ui.RasterisedCount(), 2u);
    label.SetFontSize(60);
    Render();
    EXPECT_EQ(ui.RasterisedCount(), 3u);
    // The text and the size each cost one raster, but the label still has a single entry: the new
    // one replaces the old.
    EXPECT_EQ(ui.CachedTextCount(), 1u);

    ui.SetTextCacheEnabled(false);
    Render();
    Render();
    // Without the cache each of the two draws rasterises, 3 + 2, and the entry held before is gone
    // as well.
    EXPECT_EQ(ui.RasterisedCount(), 5u);
    EXPECT_EQ(ui.CachedTextCount(), 0u);
}

TEST_F(UiRendererTest, TextOfLabelsThatAreGoneOrHiddenIsFreed) {
    volley::TextLabel& doomed = Label("gone");
    volley::TextLabel& hidden = Label("hidden");
    Render();
    EXPECT_EQ(ui.CachedTextCount(), 2u);

    engine->Destroy(doomed.Node());
    Frames(1);
    Render();
    EXPECT_EQ(ui.CachedTextCount(), 1u) << "a destroyed label's text goes at once";

    hidden.Node().SetActive(false);
    // Idle time is counted in draws, as no engine frame runs here. The text must outlast exactly
    // IDLE_FRAMES draws without use and go on the next.
    for (uint64_t i = 0; i < UiRenderer::IDLE_FRAMES; ++i) Render();
    EXPECT_EQ(ui.CachedTextCount(), 1u);
    Render();
    EXPECT_EQ(ui.CachedTextCount(), 0u) << "and an undrawn one after a while";

    hidden.Node().SetActive(true);
    // A label shown again after its text was freed has to be rasterised anew and appear in the
    // same draw.
    Render();
    EXPECT_EQ(ui.CachedTextCount(), 1u);
    EXPECT_FALSE(LitBounds(0, W).Empty());
}

TEST_F(UiRendererTest, AWorldSpaceCanvasIsSeenThroughTheCamera) {
    SceneNode& camera = engine->CreateNode("Camera");
    camera.AddComponent<volley::Camera>();
    // The camera looks along +z from -10, so both bars are 10 units away, one in front and one
    // behind. If the sign of the depth were ignored, the one behind would land mirrored on the
    // same spot and light the right half.
    camera.SetPosition({0, 0, -10});
    // A 2 x 0.5 bar at the origin, as a health bar over a character, and one behind the camera.
    for (float z : {0.0f, -20.0f}) {
        SceneNode& bar = engine->CreateNode("HealthBar");
        auto& world = bar.AddComponent<volley::Canvas>();
        world.SetRenderMode(volley::CanvasRenderMode::CRM_WorldSpace);
        // At scale 1 this makes a canvas unit a world unit, so the bar is 2 x 0.5 in the world.
        world.SetReferenceResolution({2.0f, 0.5f});
        // Placed after the mode is set: a new canvas starts as a screen-space one.
        bar.SetPosition({0, 0, z});
        bar.SetLocalScale({1, 1, 1});
        SceneNode& fill = engine->CreateNode("Fill", &bar);
        auto& rect = fill.AddComponent<volley::RectTransform>();
        // Anchors on opposite corners with no extra size stretch the fill over the whole canvas.
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        auto& image = fill.AddComponent<volley::Image>();
        image.SetFillMethod(volley::ImageFillMethod::IFM_Horizontal);
        image.SetFillAmount(0.5f);
    }
    Render();
    // 60 degrees of view over 960 pixels at 10 units: 2 units are about 166 pixels.
    EXPECT_TRUE(Lit(W / 2 - 40, H / 2));
    EXPECT_FALSE(Lit(W / 2 + 40, H / 2)) << "the right half is not filled";
    EXPECT_FALSE(Lit(W / 2 - 120, H / 2)) << "the bar ends 83 pixels left of the centre";
    const Bounds all = LitBounds(0, W);
    // The view is 2 * 10 * tan(30 degrees), about 11.55 units high, so a unit is about 83 pixels.
    // The filled half is 1 unit wide and 0.5 high: 83 by 42.
    EXPECT_NEAR(all.Width(), 83, 3);
    EXPECT_NEAR(all.Height(), 42, 3);
}

// Found by looking at a level: the crowd's head count, a world-space canvas found after the
// game canvas, was drawn over the HUD's bars. Whatever their order, the field's canvases go
// under the screen's, and a press at that point goes to the screen's button.
TEST_F(UiRendererTest, WorldSpaceCanvasesGoUnderTheScreensWhateverTheirOrder) {
    canvas->GetComponent<volley::Canvas>()->SetSortingOrder(-5);
    SceneNode& hud = Box({200, 200});
    auto& bar = hud.AddComponent<volley::Image>();
    bar.SetColor(Color{1, 0, 0, 1});
    auto& button = hud.AddComponent<volley::Button>();
    int clicks = 0;
    button.OnClick().Add([&] { ++clicks; });

    SceneNode& camera = engine->CreateNode("Camera");
    camera.AddComponent<volley::Camera>();
    camera.SetPosition({0, 0, -10});
    SceneNode& count = engine->CreateNode("CountCanvas");
    auto& world = count.AddComponent<volley::Canvas>();
    world.SetRenderMode(volley::CanvasRenderMode::CRM_WorldSpace);
    world.SetReferenceResolution({4.0f, 4.0f});
    world.SetSortingOrder(10);
    count.SetPosition({0, 0, 0});
    count.SetLocalScale({1, 1, 1});
    SceneNode& label = engine->CreateNode("Count", &count);
    auto& rect = label.AddComponent<volley::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    auto& image = label.AddComponent<volley::Image>();
    image.SetColor(Color{0, 1, 0, 1});
    image.SetRaycastTarget(true);
    label.AddComponent<volley::Button>().OnClick().Add([&] { clicks += 100; });

    Render();
    const SDL_Color centre = Pixel(W / 2, H / 2);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0) << "the world-space canvas covers the screen's";
    EXPECT_EQ(Pixel(W / 2 + 120, H / 2).g, 255) << "the world-space canvas is drawn where the screen's is not";

    const Vec2 at{W / 2.0f, H / 2.0f};
    engine->GetInput().QueuePointerDown(at);
    Frames(1);
    engine->GetInput().QueuePointerUp(at);
    Frames(1);
    EXPECT_EQ(clicks, 1) << "the press goes to the screen's button, over the field";
}

// Found by a text reader: white "Wave 1" over the light grass went unread.
TEST_F(UiRendererTest, AnOutlineRingsTheGlyphsInItsColourAndGoesWithTheText) {
    SceneNode& grass = Box({1080, 400});
    grass.AddComponent<volley::Image>().SetColor(Color{0.6f, 0.8f, 0.5f, 1});
    volley::TextLabel& banner = Label("Wave 1");
    const auto darkPixels = [&] {
        int dark = 0;
        for (int y = H / 2 - 50; y < H / 2 + 50; ++y)
            for (int x = 0; x < W; ++x) {
                const SDL_Color c = Pixel(x, y);
                dark += c.r < 40 && c.g < 40 && c.b < 40;
            }
        return dark;
    };
    Render();
    EXPECT_EQ(darkPixels(), 0) << "no outline asked for";
    banner.SetOutlineColor(Color{0, 0, 0, 1});
    banner.SetOutlineWidth(4);
    Render();
    const int ringed = darkPixels();
    EXPECT_GT(ringed, 300) << "the glyphs are ringed in the outline colour";
    int white = 0;
    for (int y = H / 2 - 50; y < H / 2 + 50; ++y)
        for (int x = 0; x < W; ++x) white += std::min({Pixel(x, y).r, Pixel(x, y).g, Pixel(x, y).b}) > 220;
    EXPECT_GT(white, 300) << "the glyphs are still drawn over their ring";
    banner.SetColor(Color{1, 1, 1, 0});
    Render();
    EXPECT_EQ(darkPixels(), 0) << "a label faded out takes its outline with it";
}

} // namespace
