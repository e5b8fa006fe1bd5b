/*
 * Writes the engine's screen to a PNG, loads it again with SDL_image and checks size, colours and
 * file size, then checks that a path that cannot be written fails with a logged error. The fixture
 * puts one box of a known colour in the lower-left corner, so one point inside it and one outside
 * show that the picture is the right way up.
 */
#include "app/Screenshot.h"

#include "support/EngineFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <SDL_image.h>

#include <gtest/gtest.h>

#include <fstream>

using testsupport::EngineTest;
using volley::Color;

namespace {

class ScreenshotTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The layout follows the input's screen size, so it has to equal the picture's size for
        // the pixel positions below to hold.
        engine->GetInput().SetScreenSize(Screenshot::WIDTH, Screenshot::HEIGHT);
        volley::SceneNode& canvas = engine->CreateNode("Canvas");
        canvas.AddComponent<volley::Canvas>();
        // 200 x 200 canvas units in the lower-left corner: 100 x 100 pixels on this screen.
        volley::SceneNode& box = engine->CreateNode("Box", &canvas);
        auto& rect = box.AddComponent<volley::RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetSizeDelta({200, 200});
        rect.SetAnchoredPosition({100, 100});
        box.AddComponent<volley::Image>().SetColor(Color{0.2f, 0.4f, 0.8f, 1.0f});
    }
};

// Works for 3 and 4 bytes a pixel: only the pixel's own bytes are copied into the zeroed value,
// and SDL_GetRGBA gives alpha 255 when the format has none. Rows are stepped by pitch, as they may
// be padded.
SDL_Color PixelAt(SDL_Surface* surface, int x, int y) {
    SDL_Color c{};
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

TEST_F(ScreenshotTest, WritesACompressedPngOfTheScreen) {
    // The "shots" folder is not made here, so writing has to create it.
    const auto file = temp.Path() / "shots" / "shot.png";
    ASSERT_TRUE(WriteScreenshot(file));

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, Screenshot::WIDTH);
    EXPECT_EQ(loaded->h, Screenshot::HEIGHT);
    // Image rows count from the top, so HEIGHT - 50 is the middle of the box's 100 pixels. Its
    // colour 0.2, 0.4, 0.8 times 255 is 51, 102, 204.
    const SDL_Color inside = PixelAt(loaded, 50, Screenshot::HEIGHT - 50);
    EXPECT_NEAR(inside.r, 51, 1);
    EXPECT_NEAR(inside.g, 102, 1);
    EXPECT_NEAR(inside.b, 204, 1);
    EXPECT_EQ(inside.a, 255);
    const SDL_Color outside = PixelAt(loaded, 150, Screenshot::HEIGHT - 50);
    EXPECT_NE(outside.b, inside.b);
    SDL_FreeSurface(loaded);
    // Far below the raw size (about 2 MB): the pixels really are compressed.
    EXPECT_LT(std::filesystem::file_size(file), 200'000u);
}

TEST_F(ScreenshotTest, AnUnwritablePathFailsWithAnErrorNamingIt) {
    // A plain file stands where a folder is needed, so the write fails whatever rights the user
    // has. The unnamed stream closes at the end of the statement.
    std::ofstream(temp.Path() / "plain-file") << "x";
    const auto file = temp.Path() / "plain-file" / "shot.png";
    EXPECT_FALSE(WriteScreenshot(file));
    EXPECT_TRUE(log->Contains(volley::LogChannel::LC_Error, "screenshot failed"));
    EXPECT_TRUE(log->Contains(volley::LogChannel::LC_Error, "plain-file"));
}

} // namespace
