/*
 * Checks that a label's runs combine its text tags, colour, state tint and font size, and that
 * changing one of these shows when the runs are read again.
 */
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

using volley::Color;
using volley::TextLabel;

namespace {

TEST(TextLabelTest, RunsFollowTheDrawColourAndTheFontSize) {
    TextLabel label;
    label.SetText("a<color=#ff0000>b</color><size=50%>c</size>");
    label.SetColor(Color{0.5f, 1.0f, 1.0f, 1.0f});
    label.SetFontSize(30.0f);
    label.SetStateTint(Color{0.5f, 0.5f, 0.5f, 0.5f}); // as a pressed button sets it

    const std::vector<volley::TextRun>& runs = label.Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(Color::ExactlyEquals(runs[0].color, label.DrawColor()));
    // The tag replaces the label colour but not the tint: red times 0.5 is 0.5, where the label's
    // own red would have made it 0.25.
    EXPECT_TRUE(Color::ExactlyEquals(runs[1].color, Color{0.5f, 0.0f, 0.0f, 0.5f})) << "tags are tinted too";
    EXPECT_EQ(runs[0].size, 30.0f);
    EXPECT_EQ(runs[2].size, 15.0f);

    // Each change shows in the next Runs().
    label.SetStateTint(Color::White());
    EXPECT_TRUE(Color::ExactlyEquals(label.Runs()[1].color, Color{1, 0, 0, 1}));
    label.SetFontSize(60.0f);
    EXPECT_EQ(label.Runs()[2].size, 30.0f);
    label.SetColor(Color{0, 0, 1, 1});
    EXPECT_TRUE(Color::ExactlyEquals(label.Runs()[0].color, Color{0, 0, 1, 1}));
}

} // namespace
