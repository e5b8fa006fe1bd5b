#include "engine/ui/TextLabel.h"

namespace volley {

void TextLabel::Describe(FieldVisitor& visitor) {
    Graphic::Describe(visitor);
    visitor.Field("text", text);
    visitor.Field("fontSize", fontSize);
    visitor.Field("alignment", alignment);
    visitor.Field("richText", bRichText);
}

const std::vector<TextRun>& TextLabel::Runs() const {
    if (bParsed && parsedText == text && Color::ExactlyEquals(parsedColor, color) && bParsedRich == bRichText)
        return runs;
    if (bRichText) {
        runs = RichText::Parse(text, color);
    } else {
        runs.clear();
        if (!text.empty()) runs.push_back(TextRun{text, color, false, false});
    }
    parsedText = text;
    parsedColor = color;
    bParsedRich = bRichText;
    bParsed = true;
    return runs;
}

} // namespace volley
