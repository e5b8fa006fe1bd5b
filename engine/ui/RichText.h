#pragma once
// RichText: splits label text with <color=...>, <b> and <i> tags into styled runs.
//
//   "Wave <b>3</b> <color=red>!</color>"  ->  "Wave " | "3" bold | " " | "!" red
//
// Tags nest. A colour is a name (black, blue, green, orange, purple, red, white, yellow,
// grey/gray, cyan, magenta) or #rrggbb / #rrggbbaa, optionally in quotes. Anything that is not
// one of these tags, an unknown colour included, stays in the text as written; a closing tag
// with nothing open is dropped.

#include "engine/math/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace volley {

struct TextRun {
    /// UTF-8; may contain '\n'.
    std::string text;
    Color color;
    bool bBold = false;
    bool bItalic = false;
};

class RichText {
public:
    RichText() = delete;

    /// Runs in reading order, adjacent runs of equal style merged; no empty runs.
    static std::vector<TextRun> Parse(std::string_view text, Color baseColor);
    /// The text without its tags.
    static std::string Plain(std::string_view text);
};

} // namespace volley
