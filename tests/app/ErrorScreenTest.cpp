/*
 * Checks the line wrapping as a plain function, then the error screen inside a running engine. The
 * scene test shows a message, reads the label back and compares it word by word and line by line,
 * so it does not depend on where the breaks fall.
 */
#include "app/ErrorScreen.h"

#include "support/EngineFixture.h"

#include "engine/scene/Scene.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <sstream>

using testsupport::EngineTest;

namespace {

TEST(ErrorScreenTest, WrapsAtSpacesAndCutsWordsLongerThanALine) {
    struct Case {
        const char* text;
        size_t width;
        const char* expected;
    };
    // With width 7, "one two" fits exactly and "three" moves down. The long path is cut every 10
    // characters, and its last piece "01.json:" has 8, so " bad" no longer fits beside it. Runs of
    // spaces shrink to one, and width 0 turns wrapping off.
    const Case cases[] = {
        {"", 10, ""},
        {"short", 10, "short"},
        {"one two three", 7, "one two\nthree"},
        {"one two three", 8, "one two\nthree"},
        {"assets/scenes/Level_01.json: bad", 10, "assets/sce\nnes/Level_\n01.json:\nbad"},
        {"a  b", 10, "a b"},
        {"anything", 0, "anything"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorScreen::Wrap(c.text, c.width), c.expected) << c.text;
}

class ErrorScreenSceneTest : public EngineTest {};

TEST_F(ErrorScreenSceneTest, ShowsTheWholeMessageInPlaceOfTheScene) {
    const std::string message = "scene not loaded: assets/scenes/Level_01.json: nodes[6].children[0]: not valid JSON";
    // Nothing is shown yet, so a label found later must come from Show.
    EXPECT_EQ(ErrorScreen::Label(*engine), nullptr);
    volley::Scene& scene = ErrorScreen::Show(*engine, message);
    EXPECT_EQ(&scene, &engine->ActiveScene());
    volley::TextLabel* label = ErrorScreen::Label(*engine);
    ASSERT_NE(label, nullptr);
    // Every word of the message is on the screen, whatever the line breaks.
    std::string shown = label->Text();
    for (char& c : shown)
        if (c == '\n') c = ' ';
    std::istringstream words(message);
    for (std::string word; words >> word;) {
        // A word longer than the 40 columns would be cut across lines and could not be found
        // whole.
        if (word.size() <= 40) {
            EXPECT_NE(shown.find(word), std::string::npos) << word;
        }
    }
    // No line wider than the screen: the heading was once left unwrapped and cut off.
    std::istringstream lines(label->Text());
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 40u) << line;
    Frames(2); // the screen runs like any scene
    EXPECT_EQ(ErrorScreen::Label(*engine), label);
}

} // namespace
