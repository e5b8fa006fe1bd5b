/*
 * Checks how marked-up text is split into styled runs and how the tags are stripped to leave plain
 * text. Describe turns the parsed runs into one short string, so a case is just an input and its
 * expected string. Parsing starts from white and a base size of 40, which untagged text keeps. A
 * tag that cannot be read is left in the text as written.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <sstream>

using volley::Color;
using volley::RichText;
using volley::TextRun;

namespace {

constexpr float BASE_SIZE = 40.0f;

/// "text|r,g,b|bi" per run, "@size" added when it is not the base size, for readable expectations.
std::string Describe(const std::vector<TextRun>& runs) {
    std::ostringstream out;
    for (const TextRun& run : runs) {
        out << '[' << run.text << '|' << run.color.r << ',' << run.color.g << ',' << run.color.b << '|'
            << (run.bBold ? "b" : "") << (run.bItalic ? "i" : "");
        // A size equal to the base prints nothing, so the default style stays short and a missing
        // "@" also checks the size.
        if (run.size != BASE_SIZE) out << '@' << run.size;
        out << ']';
    }
    return out.str();
}

TEST(RichTextTest, TagsBecomeStyledRuns) {
    struct Case {
        const char* text;
        const char* runs;
    };
    // A percentage is a share of the label's size, not of the enclosing tag: 200% inside size 10
    // gives 80, not 20. Each kind of tag closes on its own, so closing the colour first leaves the
    // size open. Neighbours with the same style join into one run, as "abc" shows, and empty text
    // makes no run.
    const Case cases[] = {
        {"plain", "[plain|1,1,1|]"},
        {"Wave <b>3</b>", "[Wave |1,1,1|][3|1,1,1|b]"},
        {"<color=green> \u2665</color>!", "[ \u2665|0,1,0|][!|1,1,1|]"},
        {"<color=red>a<color=#0000ff>b</color>c</color>", "[a|1,0,0|][b|0,0,1|][c|1,0,0|]"},
        {"<b><i>x</i></b>", "[x|1,1,1|bi]"},
        {"<color=\"blue\">q</color>", "[q|0,0,1|]"},
        {"<B>loud</B>", "[loud|1,1,1|b]"},
        // Sizes: canvas units or a share of the label's size, nesting with the other tags.
        {"<size=20>a</size>b", "[a|1,1,1|@20][b|1,1,1|]"},
        {"<size=12.5>a", "[a|1,1,1|@12.5]"},
        {"<SIZE=\"30\">a", "[a|1,1,1|@30]"},
        {"<size=50%>a", "[a|1,1,1|@20]"},
        {"<size='150%'>a", "[a|1,1,1|@60]"},
        {"<size=10><size=200%>a</size>b</size>c", "[a|1,1,1|@80][b|1,1,1|@10][c|1,1,1|]"},
        {"<color=red><size=10>a</color>b</size>", "[a|1,0,0|@10][b|1,1,1|@10]"},
        {"<b><size=20>a</b>b</size>", "[a|1,1,1|b@20][b|1,1,1|@20]"},
        {"a<size=40>b</size>c", "[abc|1,1,1|]"},
        // Not our tags, or broken: kept as written.
        {"<color=plaid>x</color>", "[<color=plaid>x|1,1,1|]"},
        {"<size=>x", "[<size=>x|1,1,1|]"},
        {"<size=big>x", "[<size=big>x|1,1,1|]"},
        {"<size=0>x", "[<size=0>x|1,1,1|]"},
        {"<size=-3>x", "[<size=-3>x|1,1,1|]"},
        {"<size=+3>x", "[<size=+3>x|1,1,1|]"},
        {"<size=1e3>x", "[<size=1e3>x|1,1,1|]"},
        {"<size=nan>x", "[<size=nan>x|1,1,1|]"},
        {"<size=inf>x", "[<size=inf>x|1,1,1|]"},
        {"<size=.>x", "[<size=.>x|1,1,1|]"},
        {"<size=1.2.3>x", "[<size=1.2.3>x|1,1,1|]"},
        {"<size=%>x", "[<size=%>x|1,1,1|]"},
        {"<size=5%%>x", "[<size=5%%>x|1,1,1|]"},
        {"<size=12px>x", "[<size=12px>x|1,1,1|]"},
        {"<size 12>x", "[<size 12>x|1,1,1|]"},
        {"a < b <b>c", "[a < b |1,1,1|][c|1,1,1|b]"},
        {"open <b", "[open <b|1,1,1|]"},
        // A closer with nothing open is dropped.
        {"x</b></color></size>y", "[xy|1,1,1|]"},
        {"<b></b>", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(RichText::Parse(c.text, Color::White(), BASE_SIZE)), c.runs) << c.text;
}

TEST(RichTextTest, ASizeTooLargeForAFloatStaysInTheText) {
    // Sixty nines are valid digits but far beyond the largest float, about 3.4e38, so the range
    // has to be checked apart from the spelling.
    const std::string huge = "<size=" + std::string(60, '9') + ">x";
    EXPECT_EQ(Describe(RichText::Parse(huge, Color::White(), BASE_SIZE)), "[" + huge + "|1,1,1|]");
}

TEST(RichTextTest, PlainDropsOnlyTheTags) {
    // The unknown tag stays, and so do the spaces around the removed ones.
    EXPECT_EQ(RichText::Plain("<color=orange> Vesk!</color><b>1</b> <size=50%>2</size> <x>"), " Vesk!1 2 <x>");
}

} // namespace
