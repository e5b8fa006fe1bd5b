#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <sstream>

using volley::Color;
using volley::RichText;
using volley::TextRun;

namespace {

/// "text|r,g,b|bi" per run, for readable expectations.
std::string Describe(const std::vector<TextRun>& runs) {
    std::ostringstream out;
    for (const TextRun& run : runs) {
        out << '[' << run.text << '|' << run.color.r << ',' << run.color.g << ',' << run.color.b << '|'
            << (run.bBold ? "b" : "") << (run.bItalic ? "i" : "") << ']';
    }
    return out.str();
}

TEST(RichTextTest, TagsBecomeStyledRuns) {
    struct Case {
        const char* text;
        const char* runs;
    };
    const Case cases[] = {
        {"plain", "[plain|1,1,1|]"},
        {"Wave <b>3</b>", "[Wave |1,1,1|][3|1,1,1|b]"},
        {"<color=green> \u2665</color>!", "[ \u2665|0,1,0|][!|1,1,1|]"},
        {"<color=red>a<color=#0000ff>b</color>c</color>", "[a|1,0,0|][b|0,0,1|][c|1,0,0|]"},
        {"<b><i>x</i></b>", "[x|1,1,1|bi]"},
        {"<color=\"blue\">q</color>", "[q|0,0,1|]"},
        {"<B>loud</B>", "[loud|1,1,1|b]"},
        // Not our tags, or broken: kept as written.
        {"<size=3>x", "[<size=3>x|1,1,1|]"},
        {"<color=plaid>x</color>", "[<color=plaid>x|1,1,1|]"},
        {"a < b <b>c", "[a < b |1,1,1|][c|1,1,1|b]"},
        {"open <b", "[open <b|1,1,1|]"},
        // A closer with nothing open is dropped.
        {"x</b></color>y", "[xy|1,1,1|]"},
        {"<b></b>", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(RichText::Parse(c.text, Color::White())), c.runs) << c.text;
}

TEST(RichTextTest, PlainDropsOnlyTheTags) {
    EXPECT_EQ(RichText::Plain("<color=orange> Vesk!</color><b>1</b> <x>"), " Vesk!1 <x>");
}

} // namespace
