#pragma once
// RichText: splits label text with <color=...>, <size=...>, <b> and <i> tags into styled runs.
//
//   "Wave <b>3</b> <color=red>!</color>"  ->  "Wave " | "3" bold | " " | "!" red
//   "<size=30>x</size><size=50%>y</size>"  ->  "x" at 30 | "y" at half the label's size
//
// Tags nest. A colour is a name (black, blue, green, orange, purple, red, white, yellow,
// grey/gray, cyan, magenta) or #rrggbb / #rrggbbaa, optionally in quotes. A size is a positive
// number in canvas units (like a label's fontSize) or a positive percentage of the label's own
// size (not of the enclosing size tag), optionally in quotes: digits with an optional decimal
// part, nothing else. Anything that is not one of these tags, an unknown colour or a malformed
// size included, stays in the text as written; a closing tag with nothing open is dropped.

#include "engine/math/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace volley {

struct TextRun {
    /// UTF-8; may contain '\n'.
    std::string text;
    Color color;
    /// Font size in canvas units.
    float size = 0.0f;
    bool bBold = false;
    bool bItalic = false;
};

class RichText {
public:
    RichText() = delete;

    /// Runs in reading order, adjacent runs of equal style merged; no empty runs.
    /// `baseSize` is the label's font size: the size outside any size tag and the whole of a
    /// percentage.
    static std::vector<TextRun> Parse(std::string_view text, Color baseColor, float baseSize);
    /// The text without its tags.
    static std::string Plain(std::string_view text);
};

} // namespace volley
