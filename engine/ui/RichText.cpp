#include "engine/ui/RichText.h"

#include <cctype>
#include <optional>

namespace volley {

namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};

constexpr NamedColor NAMED_COLORS[] = {
    {"black", {0, 0, 0, 1}},        {"blue", {0, 0, 1, 1}},          {"green", {0, 1, 0, 1}},
    {"orange", {1, 0.5f, 0, 1}},    {"purple", {0.63f, 0.13f, 0.94f, 1}}, {"red", {1, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},        {"yellow", {1, 1, 0, 1}},        {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},         {"magenta", {1, 0, 1, 1}},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<Color> ParseColor(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') return Color::FromHex(value);
    const std::string name = Lower(value);
    for (const NamedColor& named : NAMED_COLORS)
        if (named.name == name) return named.color;
    return std::nullopt;
}

struct Style {
    std::vector<Color> colors;
    int bold = 0;
    int italic = 0;
};

/// Applies one tag's body (between '<' and '>') to the style; false when it is not a tag we know.
bool ApplyTag(std::string_view body, Style& style) {
    const std::string tag = Lower(body);
    if (tag == "b") { ++style.bold; return true; }
    if (tag == "i") { ++style.italic; return true; }
    if (tag == "/b") { if (style.bold > 0) --style.bold; return true; }
    if (tag == "/i") { if (style.italic > 0) --style.italic; return true; }
    if (tag == "/color") {
        if (style.colors.size() > 1) style.colors.pop_back();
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
    const bool bold = style.bold > 0, italic = style.italic > 0;
    if (!runs.empty()) {
        TextRun& last = runs.back();
        if (Color::ExactlyEquals(last.color, color) && last.bBold == bold && last.bItalic == italic) {
            last.text += text;
            return;
        }
    }
    runs.push_back(TextRun{std::string(text), color, bold, italic});
}

} // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, Color baseColor) {
    std::vector<TextRun> runs;
    Style style;
    style.colors.push_back(baseColor);
    size_t plainStart = 0;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '<') {
            ++at;
            continue;
        }
        const size_t close = text.find('>', at + 1);
        if (close == std::string_view::npos) break;
        const size_t nextOpen = text.find('<', at + 1);
        if (nextOpen < close) {
            // "a < b <b>" : the first '<' is plain text.
            at = nextOpen;
            continue;
        }
        Style before = style;
        if (ApplyTag(text.substr(at + 1, close - at - 1), style)) {
            Append(runs, text.substr(plainStart, at - plainStart), before);
            plainStart = close + 1;
        }
        at = close + 1;
    }
    Append(runs, text.substr(plainStart), style);
    return runs;
}

std::string RichText::Plain(std::string_view text) {
    std::string out;
    for (const TextRun& run : Parse(text, Color::White())) out += run.text;
    return out;
}

} // namespace volley
