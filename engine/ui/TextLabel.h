#pragma once
// TextLabel: a rich-text label. The text keeps its tags as written (see RichText.h); the
// renderer draws Runs(). Font size is in canvas units, scaled with the canvas like the layout;
// size tags in the text are too. An outline (a colour with alpha above 0) rings every glyph,
// so a label reads over a busy or light background such as the field.

#include "engine/data/FieldVisitor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

#include <span>
#include <string>
#include <vector>

namespace volley {

/// Where the text sits in the label's rectangle.
enum class TextAlignment {
    TA_TopLeft, TA_Top, TA_TopRight,
    TA_Left, TA_Center, TA_Right,
    TA_BottomLeft, TA_Bottom, TA_BottomRight
};
inline std::span<const EnumName> DescribeEnum(TextAlignment) {
    static constexpr EnumName names[] = {{"TopLeft", 0}, {"Top", 1},    {"TopRight", 2},
                                         {"Left", 3},    {"Center", 4}, {"Right", 5},
                                         {"BottomLeft", 6}, {"Bottom", 7}, {"BottomRight", 8}};
    return names;
}

class TextLabel : public Graphic {
public:
    /// Labels do not catch the pointer unless told to, so text over a button never blocks it.
    TextLabel() : Graphic(false) {}
    void Describe(FieldVisitor& visitor) override;

    const std::string& Text() const { return text; }
    void SetText(const std::string& value) { text = value; }
    float FontSize() const { return fontSize; }
    void SetFontSize(float value) { fontSize = value; }
    TextAlignment Alignment() const { return alignment; }
    void SetAlignment(TextAlignment value) { alignment = value; }
    /// Off: tags are shown as plain characters.
    bool RichTextEnabled() const { return bRichText; }
    /// The ring drawn round the glyphs; alpha 0 (the default) draws none. Not tinted by tags.
    Color OutlineColor() const { return outlineColor; }
    void SetOutlineColor(Color value) { outlineColor = value; }
    /// How far the ring reaches out from the glyphs, in canvas units (at least 0).
    float OutlineWidth() const { return outlineWidth; }
    void SetOutlineWidth(float value) { outlineWidth = value < 0.0f ? 0.0f : value; }

    /// Styled runs of the current text at base size FontSize(). Their base colour is
    /// DrawColor(), and colour tags are tinted by the state tint too, so a pressed or disabled
    /// button's label changes look as a whole. Valid until the text, the colour, the tint or
    /// the size changes.
    const std::vector<TextRun>& Runs() const;

private:
    std::string text;
    float fontSize = 48.0f;
    TextAlignment alignment = TextAlignment::TA_Center;
    bool bRichText = true;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    float outlineWidth = 4.0f;

    mutable std::vector<TextRun> runs;
    mutable std::string parsedText;
    mutable Color parsedColor;
    mutable Color parsedTint;
    mutable float parsedSize = 0.0f;
    mutable bool bParsedRich = false;
    mutable bool bParsed = false;
};

} // namespace volley
