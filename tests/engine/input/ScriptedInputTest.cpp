#include "engine/input/ScriptedInput.h"

#include "engine/data/DataError.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using volley::DataError;
using volley::Input;
using volley::ScriptedInput;
using volley::Vec2;

namespace {

// An empty path places the fault at the top level of the script, and an empty field blames the
// whole object at the path. All three parts are compared exactly, so rewording a path in the
// parser breaks this table.
TEST(ScriptedInputTest, BadScriptsNameTheEventAndField) {
    struct Case {
        const char* text;
        const char* path;
        const char* field;
    };
    // Some limits need two values. The ends -3e38 and 3e38 each fit a float but lie 6e38 apart,
    // past its maximum of about 3.4e38, so the whole "drag" is blamed. A start of 1.7e308 plus an
    // equal duration passes the largest double, about 1.8e308, and is put down to "drag.duration".
    const Case cases[] = {
        {R"([1, 2])", "", ""},
        {R"({"events": 3})", "", "events"},
        {R"({"events": [], "speed": 2})", "", "speed"},
        {R"({"events": [], "source": "pen"})", "", "source"},
        {R"({"events": [{"down": [1, 2]}]})", "events[0]", "t"},
        {R"({"events": [{"t": -1, "down": [1, 2]}]})", "events[0]", "t"},
        {R"({"events": [{"t": 0, "up": [1, 2]}, {"t": 1, "down": [1]}]})", "events[1]", "down"},
        {R"({"events": [{"t": 0, "down": [1, 2], "up": [1, 2]}]})", "events[0]", ""},
        {R"({"events": [{"t": 0}]})", "events[0]", ""},
        {R"({"events": [{"t": 0, "tap": [1, 2]}]})", "events[0]", "tap"},
        {R"({"events": [{"t": 0, "drag": {"from": [0, 0]}}]})", "events[0]", "drag.to"},
        {R"({"events": [{"t": 0, "drag": {"from": [0, 0], "to": [1, 1], "steps": 0}}]})", "events[0]", "drag.steps"},
        {R"({"events": [{"t": 0, "drag": {"from": [0, 0], "to": [1, 1], "duration": -2}}]})", "events[0]", "drag.duration"},
        {R"({"events": [)", "", "events[0]"},
        // Numbers beyond a double, or a float, are refused where they stand, not thrown raw.
        {R"({"events": [{"t": 1e999, "down": [1, 2]}]})", "events[0]", "t"},
        {R"({"events": [{"t": 0, "down": [2e308, 1]}]})", "events[0]", "down[0]"},
        {R"({"events": [{"t": 0, "move": [1, 1e300]}]})", "events[0]", "move"},
        {R"({"events": [{"t": 0, "drag": {"from": [0, 0], "to": [1, 1], "duration": -1e999}}]})", "events[0].drag", "duration"},
        {R"({"events": [{"t": 0, "drag": {"from": [0, 0], "to": [1, 1], "steps": 100001}}]})", "events[0]", "drag.steps"},
        {R"({"events": [{"t": 0, "drag": {"from": [0, 0], "to": [1, 1], "steps": 18446744073709551615}}]})", "events[0]", "drag.steps"},
        // Without "steps" a drag is one move per 1/60 s: a huge duration would ask for any
        // amount of memory.
        {R"({"events": [{"t": 0, "drag": {"from": [0, 0], "to": [1, 1], "duration": 1e9}}]})", "events[0]", "drag.duration"},
        {R"({"events": [{"t": 0, "drag": {"from": [0, 0], "to": [1, 1], "duration": 1666.7}}]})", "events[0]", "drag.duration"},
        {R"({"events": [{"t": 0, "drag": {"from": [0, 0], "to": [1, 1], "duration": 1e6}}]})", "events[0]", "drag.duration"},
        // Found by the fuzz targets' seeds (fuzz/corpus/script/find-*): an escaping library
        // error, positions past float range, an end time and a span that overflow.
        {R"({"events": [{"t": 0, "down": [1e999, 2]}]})", "events[0]", "down[0]"},
        {R"({"events": [{"t": 0, "move": [3.4e38, -3.5e38]}]})", "events[0]", "move"},
        {R"({"events": [{"t": 1.7e308, "drag": {"from": [0, 0], "to": [1, 1], "duration": 1.7e308}}]})", "events[0]", "drag.duration"},
        {R"({"events": [{"t": 0, "drag": {"from": [-3e38, 0], "to": [3e38, 0]}}]})", "events[0]", "drag"},
    };
    for (const Case& c : cases) {
        try {
            ScriptedInput::Parse(c.text, "script.json");
            // ADD_FAILURE records the miss without leaving the test, so the rest of the table
            // still runs.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const DataError& error) {
            EXPECT_EQ(error.File(), "script.json");
            EXPECT_EQ(error.ObjectPath(), c.path) << c.text;
            EXPECT_EQ(error.FieldName(), c.field) << c.text;
        }
    }
}

TEST(ScriptedInputTest, DragsAreBoundedOneByOneAndAsAWhole) {
    // The longest drag without "steps" still expands, to exactly the bound.
    const ScriptedInput longest = ScriptedInput::Parse(
        R"({"events": [{"t": 0, "drag": {"from": [0, 0], "to": [1, 1], "duration": 1666.6}}]})", "script.json");
    // At 60 moves a second, 1666.6 s gives 99996 moves, and the press and the release add two. The
    // refused 1666.7 s in the table above would need 100002 moves, over the 100000 that one drag
    // may have.
    EXPECT_EQ(longest.Events().size(), static_cast<size_t>(99996 + 2));
    // A long drag with few steps is fine.
    EXPECT_EQ(ScriptedInput::Parse(
                  R"({"events": [{"t": 0, "drag": {"from": [0, 0], "to": [1, 1], "duration": 1e9, "steps": 2}}]})",
                  "script.json")
                  .Events()
                  .size(),
              4u);
    // Eleven drags of the largest size go past the whole script's bound, named at the drag
    // that crosses it.
    std::string many = R"({"events": [)";
    // Such a drag makes 100002 events. Nine give 900018 and ten give 1000020, so the tenth,
    // events[9], crosses the bound and the eleventh is not reached.
    for (int i = 0; i < 11; ++i)
        many += std::string(i ? ", " : "") + R"({"t": 0, "drag": {"from": [0, 0], "to": [1, 1], "steps": 100000}})";
    many += "]}";
    try {
        ScriptedInput::Parse(many, "script.json");
        ADD_FAILURE() << "accepted " << ScriptedInput::MAX_EVENTS << "+ events";
    } catch (const DataError& error) {
        EXPECT_EQ(error.ObjectPath(), "events[9]");
        EXPECT_EQ(error.FieldName(), "drag");
    }
}

TEST(ScriptedInputTest, AScriptOfTooManyEventsIsRefusedAtTheFirstOneTooMany) {
    // The tail after the cap is not JSON: refusing with the cap's message, at the first event
    // past it, shows the parse stopped there; at exactly the cap the tail is reached. The list is
    // counted before any event is read, so plain numbers stand in for events.
    auto script = [](size_t events) {
        std::string text = R"({"events": [)";
        for (size_t i = 0; i < events; ++i) text += "0,";
        return text + " not json";
    };
    try {
        ScriptedInput::Parse(script(ScriptedInput::MAX_EVENTS + 1), "script.json");
        ADD_FAILURE() << "accepted " << ScriptedInput::MAX_EVENTS + 1 << " events";
    } catch (const DataError& error) {
        EXPECT_EQ(error.FieldName(), "events[1000000]");
        EXPECT_NE(std::string(error.what()).find("more than 1000000 events"), std::string::npos) << error.what();
    }
    try {
        ScriptedInput::Parse(script(ScriptedInput::MAX_EVENTS), "script.json");
        ADD_FAILURE() << "accepted a broken tail";
    } catch (const DataError& error) {
        EXPECT_NE(std::string(error.what()).find("not valid JSON"), std::string::npos) << error.what();
    }
}

TEST(ScriptedInputTest, MissingFileIsADataError) {
    EXPECT_THROW(ScriptedInput::Load(std::filesystem::temp_directory_path() / "no-such-volley-script.json"), DataError);
}

TEST(ScriptedInputTest, EventsArriveInTheFrameThatReachesTheirTime) {
    // The text lists the release at 2.0 before the press at 0.5. Feed must go by time, not by
    // position in the script.
    ScriptedInput script = ScriptedInput::Parse(
        R"({"events": [{"t": 2.0, "up": [270, 500]}, {"t": 0.5, "down": [270, 300]}, {"t": 0.6, "move": [270, 500]}]})",
        "script.json");
    Input input;
    script.Feed(input, 0.49);
    input.Snapshot();
    EXPECT_FALSE(input.PointerDown());

    // An event is due as soon as the fed time equals its own.
    script.Feed(input, 0.5);
    input.Snapshot();
    EXPECT_TRUE(input.PointerDown());
    EXPECT_EQ(input.PointerPosition(), (Vec2{270, 300}));

    script.Feed(input, 1.0);
    input.Snapshot();
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), (Vec2{270, 500}));
    EXPECT_FALSE(script.Finished());

    script.Feed(input, 2.5);
    input.Snapshot();
    EXPECT_TRUE(input.PointerUp());
    EXPECT_TRUE(script.Finished());
}

TEST(ScriptedInputTest, DragShorthandIsALinearPressMoveRelease) {
    ScriptedInput script = ScriptedInput::Parse(
        R"({"source": "touch", "events": [{"t": 1, "drag": {"from": [0, 0], "to": [100, 50], "duration": 1, "steps": 4}}]})",
        "script.json");
    // One press, four moves and one release make six events. The moves fall at 1.25, 1.5, 1.75 and
    // 2.0 s, so events[2] is the second, halfway along.
    const auto& events = script.Events();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events.front().kind, ScriptedInput::EventKind::EK_Down);
    EXPECT_EQ(events[2].position, (Vec2{50, 25}));
    EXPECT_DOUBLE_EQ(events[2].time, 1.5);
    EXPECT_EQ(events.back().kind, ScriptedInput::EventKind::EK_Up);
    EXPECT_EQ(events.back().position, (Vec2{100, 50}));

    Input input;
    // By 1.3 s both the press at 1.0 and the first move at 1.25 are due. The frame still reports
    // the press, but at the moved position.
    script.Feed(input, 1.3);
    input.Snapshot();
    ASSERT_EQ(input.TouchCount(), 1) << "a touch script plays a finger";
    EXPECT_TRUE(input.PointerDown());
    EXPECT_EQ(input.PointerPosition(), (Vec2{25, 12.5f}));
}

} // namespace
