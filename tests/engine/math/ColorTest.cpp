/*
 * Covers parsing of hex colour text, blending and comparison. Six digits give an opaque colour and
 * eight carry alpha as well; malformed text must yield an empty optional rather than a partial
 * colour.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <string_view>

namespace volley {
namespace {

TEST(ColorTest, FromHexParsesBothLengthsInEitherCase) {
    struct Case { std::string_view text; Color expected; };
    const Case cases[] = {
        {"#ff0000", Color::Red()},
        {"#00FF00", Color::Green()},
        {"#0000ff80", {0, 0, 1, 128.0f / 255.0f}},
        {"#FfFfFf00", {1, 1, 1, 0}},
        {"#336699", {0.2f, 0.4f, 0.6f, 1}},
    };
    for (const Case& c : cases) {
        std::optional<Color> parsed = Color::FromHex(c.text);
        // Stops the test here on failure, since the next line dereferences the optional.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(ColorTest, FromHexRejectsMalformedText) {
    // "#ff 000" and "#+f0000" have a valid length; a number parser that skips spaces or takes a
    // sign would let them through.
    const std::string_view bad[] = {
        "", "#", "ff0000", "#ff000", "#ff00000", "#ff0000ff0", "#gg0000", "#ff00fg", "#ff 000", "#+f0000", "0xff0000",
    };
    for (std::string_view text : bad) EXPECT_FALSE(Color::FromHex(text).has_value()) << '"' << text << '"';
}

TEST(ColorTest, LerpClampsAndEqualityIsApproximate) {
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color::Gray());
    EXPECT_EQ(Color::Lerp(Color::Clear(), Color::White(), 3), Color::White());
    EXPECT_EQ(Color::Lerp(Color::Clear(), Color::White(), -3), Color::Clear());
    // The two alpha offsets sit just either side of the tolerance.
    EXPECT_EQ(Color::Red(), (Color{1, 0, 0, 1 - 0.9e-5f}));
    EXPECT_NE(Color::Red(), (Color{1, 0, 0, 1 - 1.1e-5f}));
}

} // namespace
} // namespace volley
