#include "engine/ui/TextLabel.h"

#include <string>

namespace volley {

void TextLabel::Describe(FieldVisitor& visitor) {
    Graphic::Describe(visitor);
    visitor.Field("text", text);
    visitor.Field("fontSize", fontSize);
    visitor.Field("alignment", alignment);
    visitor.Field("richText", bRichText);
    visitor.Field("outlineColor", outlineColor);
    visitor.Field("outlineWidth", outlineWidth);
    if (outlineWidth < 0.0f) visitor.Refuse("outlineWidth", "an outline cannot be narrower than 0, got " + std::to_string(outlineWidth));
}

const std::vector<TextRun>& TextLabel::Runs() const {
    // The setters only assign, so a stale cache is noticed only here; a new input to the runs must
    // join both this comparison and the copies below.
    if (bParsed && parsedText == text && Color::ExactlyEquals(parsedColor, color) &&
        Color::ExactlyEquals(parsedTint, StateTint()) && parsedSize == fontSize && bParsedRich == bRichText)
        return runs;
    if (bRichText) {
        runs = RichText::Parse(text, color, fontSize);
    } else {
        runs.clear();
        // Empty text leaves the list empty, keeping Parse's rule of no empty runs.
        if (!text.empty()) runs.push_back(TextRun{text, color, fontSize, false, false});
    }
    // Untagged runs come out as DrawColor().
    for (TextRun& run : runs) run.color = run.color * StateTint();
    parsedText = text;
    parsedColor = color;
    parsedTint = StateTint();
    parsedSize = fontSize;
    bParsedRich = bRichText;
    bParsed = true;
    return runs;
}

} // namespace volley
