/*
 * Draws the pause overlay on a black picture with, and then without, a hint and compares which
 * rows hold light text. One overlay serves all three draws, so a hint that was not cleared would
 * show in the last one.
 */
#include "app/PauseOverlay.h"
#include "app/Screenshot.h"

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

} // namespace
