/*
 * Splits marked-up text into runs of one style each. Parse looks for '<' and hands what lies
 * before the next '>' to ApplyTag; if that accepts the tag, Append emits the plain text before it
 * in the style that held until then. Style keeps colours and sizes as stacks with the caller's
 * base values at the bottom, and bold and italic as nesting depths. Tags that are not accepted
 * stay in the output as literal text. Plain uses the same parser and joins the runs.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

namespace volley {

namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};

// Names must be lower case, since ParseColor lowers the value before comparing.
constexpr NamedColor NAMED_COLORS[] = {
    {"black", {0, 0, 0, 1}},        {"blue", {0, 0, 1, 1}},          {"green", {0, 1, 0, 1}},
    {"orange", {1, 0.5f, 0, 1}},    {"purple", {0.63f, 0.13f, 0.94f, 1}}, {"red", {1, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},        {"yellow", {1, 1, 0, 1}},        {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},         {"magenta", {1, 0, 1, 1}},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast matters for bytes above 127: std::tolower is undefined for negative values other
    // than EOF.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquoted(std::string_view value) {
    // The length test keeps a lone quote from serving as both opening and closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::optional<Color> ParseColor(std::string_view value) {
    value = Unquoted(value);
    if (!value.empty() && value.front() == '#') return Color::FromHex(value);
    const std::string name = Lower(value);
    for (const NamedColor& named : NAMED_COLORS)
        if (named.name == name) return named.color;
    return std::nullopt;
}

/// "12", "12.5" or "50%" (of baseSize); nullopt for anything else, zero included. A number
/// too large for a float counts as malformed rather than becoming infinity.
std::optional<float> ParseSize(std::string_view value, float baseSize) {
    value = Unquoted(value);
    const bool bPercent = !value.empty() && value.back() == '%';
    if (bPercent) value.remove_suffix(1);
    double number = 0.0, scale = 1.0;
    bool bDigits = false, bPoint = false;
    for (char c : value) {
        if (c == '.' && !bPoint) {
            bPoint = true;
        } else if (c >= '0' && c <= '9') {
            bDigits = true;
            if (bPoint) {
                scale *= 0.1;
                // For "12.5" the number is 12 at the point, then scale becomes 0.1 and 5 * 0.1 is
                // added. A second point falls through to the rejection.
                number += (c - '0') * scale;
            } else {
                number = number * 10.0 + (c - '0');
            }
        } else {
            return std::nullopt;
        }
    }
    if (!bDigits || !(number > 0.0) || number > std::numeric_limits<float>::max()) return std::nullopt;
    // "50%" with a baseSize of 40 gives 20.
    const float size = static_cast<float>(bPercent ? number / 100.0 * baseSize : number);
    if (!std::isfinite(size)) return std::nullopt;
    return size;
}

// Neither stack may become empty, because Append reads the last entry of both.
struct Style {
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0;
    int italic = 0;
};

/// Applies one tag's body (between '<' and '>') to the style; false when it is not a tag we know.
bool ApplyTag(std::string_view body, Style& style, float baseSize) {
    const std::string tag = Lower(body);
    if (tag == "b") { ++style.bold; return true; }
    if (tag == "i") { ++style.italic; return true; }
    // A closing tag with nothing open is still consumed, but the depth stays at zero so that the
    // next opening tag works.
    if (tag == "/b") { if (style.bold > 0) --style.bold; return true; }
    if (tag == "/i") { if (style.italic > 0) --style.italic; return true; }
    if (tag == "/color") {
        // The bottom entry is the base colour and is never popped.
        if (style.colors.size() > 1) style.colors.pop_back();
        return true;
    }
    if (tag == "/size") {
        if (style.sizes.size() > 1) style.sizes.pop_back();
        return true;
    }
    if (tag.rfind("size=", 0) == 0) {
        // The lowered copy has the same length as the body, so the offset 5 fits both.
        std::optional<float> size = ParseSize(body.substr(5), baseSize);
        if (!size) return false;
        style.sizes.push_back(*size);
        return true;
    }
    if (tag.rfind("color=", 0) == 0) {
        std::optional<Color> color = ParseColor(body.substr(6));
        if (!color) return false;
        style.colors.push_back(*color);
        return true;
    }
    return false;
}

void Append(std::vector<TextRun>& runs, std::string_view text, const Style& style) {
    if (text.empty()) return;
    const Color color = style.colors.back();
    const float size = style.sizes.back();
    const bool bold = style.bold > 0, italic = style.italic > 0;
    // Text in an unchanged style joins the previous run: "a<b></b>c" gives the single run "ac".
    if (!runs.empty()) {
        TextRun& last = runs.back();
        if (Color::ExactlyEquals(last.color, color) && last.size == size && last.bBold == bold &&
            last.bItalic == italic) {
            last.text += text;
            return;
        }
    }
    runs.push_back(TextRun{std::string(text), color, size, bold, italic});
}

} // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, Color baseColor, float baseSize) {
    std::vector<TextRun> runs;
    Style style;
    style.colors.push_back(baseColor);
    style.sizes.push_back(baseSize);
    size_t plainStart = 0;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '<') {
            ++at;
            continue;
        }
        const size_t close = text.find('>', at + 1);
        // With no '>' left there can be no further tag, so the rest is plain.
        if (close == std::string_view::npos) break;
        const size_t nextOpen = text.find('<', at + 1);
        if (nextOpen < close) {
            // "a < b <b>" : the first '<' is plain text.
            at = nextOpen;
            continue;
        }
        // Copied because ApplyTag changes the style, while the text before the tag still needs the
        // old one.
        Style before = style;
        if (ApplyTag(text.substr(at + 1, close - at - 1), style, baseSize)) {
            Append(runs, text.substr(plainStart, at - plainStart), before);
            // Moves only past accepted tags, so "x<foo>y" comes out whole as one run.
            plainStart = close + 1;
        }
        at = close + 1;
    }
    // Tags left open simply last to the end; empty input yields no runs.
    Append(runs, text.substr(plainStart), style);
    return runs;
}

std::string RichText::Plain(std::string_view text) {
    std::string out;
    // The base colour and size passed here end up only in the run styles, which are dropped.
    for (const TextRun& run : Parse(text, Color::White(), 1.0f)) out += run.text;
    return out;
}

} // namespace volley
