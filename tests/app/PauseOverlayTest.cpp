#include "app/PauseOverlay.h"
#include "app/SceneView.h"
#include "app/Screenshot.h"

#include "support/EngineFixture.h"

#include "game/ui/PauseButton.h"

#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Rows with light text pixels, top to bottom: the first and the last.
std::pair<int, int> TextRows(const Screenshot& shot) {
    int first = -1, last = -1;
    for (int y = 0; y < Screenshot::HEIGHT; ++y)
        for (int x = 0; x < Screenshot::WIDTH; x += 2) {
            const SDL_Color c = shot.Pixel(x, y);
            // The sum of the channels runs to 765, so 450 passes light text and leaves out the dim
            // parts of the overlay. With no such pixel both rows stay -1.
            if (c.r + c.g + c.b > 450) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    return {first, last};
}

TEST(PauseOverlayTest, TheHintGoesUnderTheWordAndGoesAwayWhenCleared) {
    Screenshot shot;
    ASSERT_TRUE(shot.Ready());
    PauseOverlay overlay;
    const auto draw = [&](const std::string& hint) {
        overlay.SetHint(hint);
        // Starting from black each time keeps rows of the draw before out of the count.
        SDL_SetRenderDrawColor(shot.Renderer(), 0, 0, 0, 255);
        SDL_RenderClear(shot.Renderer());
        overlay.Draw(shot.Renderer(), Screenshot::WIDTH, Screenshot::HEIGHT);
        return TextRows(shot);
    };
    const auto word = draw("");
    ASSERT_GE(word.first, 0) << "no word drawn";
    const auto both = draw("Tap to continue");
    EXPECT_GT(both.second, word.second + 10) << "the hint is a line of its own, under the word";
    EXPECT_EQ(draw(""), word) << "a cleared hint leaves the word alone, where it was";
}

class PauseBandTest : public testsupport::EngineTest {
protected:
    int Brightness(int x, int y) const {
        const SDL_Color c = shot.Pixel(x, y);
        return c.r + c.g + c.b;
    }
    Screenshot shot;
};

// Found by playing: the band lay across the middle of the field, over the crowd. In a level it
// lies on the pause button's tap area, above the crowd's side of the field, and nowhere else.
TEST_F(PauseBandTest, InALevelTheBandLiesOnTheTapAreaAndLeavesTheMiddleAlone) {
    ASSERT_TRUE(shot.Ready());
    MakeEngine(VOLLEY_SOURCE_ASSETS);
    engine->GetInput().SetScreenSize(Screenshot::WIDTH, Screenshot::HEIGHT);
    engine->LoadScene(2);
    Frames(2);
    SceneView view;
    shot.Draw(view);
    const PauseButton* button = engine->FindFirst<PauseButton>();
    ASSERT_NE(button, nullptr);
    const int middle = Screenshot::HEIGHT / 2 + 60; // below the band, where the crowd starts
    const int x = Screenshot::WIDTH / 2 + 150;
    const int middleBefore = Brightness(x, middle);

    volley::Time::SetPaused(true);
    Frames(1);
    ASSERT_TRUE(button->band->ActiveInHierarchy());
    const volley::Rect area = button->band->GetComponent<volley::RectTransform>()->ScreenRect();
    const int bandRow = Screenshot::HEIGHT - static_cast<int>(area.Center().y);
    const int bandBefore = [&] {
        volley::Time::SetPaused(false);
        shot.Draw(view);
        volley::Time::SetPaused(true);
        return Brightness(x, bandRow);
    }();
    shot.Draw(view);
    EXPECT_LT(Brightness(x, bandRow), bandBefore * 3 / 4) << "the band darkens its tap area";
    EXPECT_GT(Brightness(x, bandRow), 0) << "translucent: the field shows through";
    EXPECT_EQ(Brightness(x, middle), middleBefore) << "the middle of the field is left alone";
    EXPECT_LT(bandRow, middle - 100) << "the band lies in the upper half of the field";
}

} // namespace
