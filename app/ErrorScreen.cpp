/*
 * Builds a bare scene that shows an error message, and finds its label again afterwards. Show puts
 * a full-size background and a message label under one canvas and breaks both texts with Wrap
 * before the label gets them. Label recognises the screen by the scene name and then looks the
 * label up by node path, so the node names in Show and that path must change together.
 */
#include "ErrorScreen.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace {
// About as many characters as fit across the 1080-unit canvas at the font size below.
constexpr size_t LINE_WIDTH = 40;
constexpr float FONT_SIZE = 44.0f;
} // namespace

// Fills each line greedily, word by word. At width 5, "ab cdefghi" gives "ab", "cdefg" and "hi".
// Empty words are skipped, so a run of spaces shrinks to one. Width 0 returns the text as it is,
// because each piece would be empty and the inner loop would never end.
std::string ErrorScreen::Wrap(const std::string& text, size_t width) {
    if (width == 0) return text;
    std::string result;
    size_t lineLength = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        start = end + 1;
        while (!word.empty()) {
            if (lineLength > 0 && lineLength + 1 + word.size() > width) {
                result += '\n';
                lineLength = 0;
            }
            if (lineLength > 0) {
                result += ' ';
                ++lineLength;
            }
            // The subtraction cannot wrap around: here the line is either empty or has room for
            // the whole word, so lineLength stays below width.
            const std::string piece = word.substr(0, width - lineLength);
            result += piece;
            lineLength += piece.size();
            word.erase(0, piece.size());
            if (!word.empty()) {
                result += '\n';
                lineLength = 0;
            }
        }
    }
    return result;
}

volley::Scene& ErrorScreen::Show(volley::Engine& engine, const std::string& message) {
    volley::Scene& scene = engine.NewScene(SCENE_NAME);
    volley::SceneNode& canvas = engine.CreateNode("Canvas");
    canvas.AddComponent<volley::Canvas>();

    volley::SceneNode& back = engine.CreateNode("Background", &canvas);
    auto& backRect = back.AddComponent<volley::RectTransform>();
    backRect.SetAnchors({0, 0}, {1, 1});
    back.AddComponent<volley::Image>().SetColor(volley::Color{0.12f, 0.05f, 0.05f, 1.0f});

    volley::SceneNode& text = engine.CreateNode("Message", &canvas);
    auto& rect = text.AddComponent<volley::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({-80, -160});
    auto& label = text.AddComponent<volley::TextLabel>();
    label.SetFontSize(FONT_SIZE);
    label.SetColor(volley::Color{1, 1, 1, 1});
    // The heading is wrapped too: a line wider than the screen is cut off at both sides.
    label.SetText(Wrap("The game data is damaged and the game cannot go on.", LINE_WIDTH) + "\n\n" +
                  Wrap(message, LINE_WIDTH));
    return scene;
}

volley::TextLabel* ErrorScreen::Label(volley::Engine& engine) {
    volley::Scene& scene = engine.ActiveScene();
    if (scene.Name() != SCENE_NAME) return nullptr;
    volley::SceneNode* message = scene.Find("Canvas/Message");
    return message ? message->GetComponent<volley::TextLabel>() : nullptr;
}
