// What the fuzz targets found, each held to the behaviour it has now; the inputs themselves
// are in fuzz/corpus/TARGET/find-*, replayed by CorpusReplayTest.

#include "engine/data/DataError.h"
#include "engine/data/JsonFile.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using volley::DataError;
using volley::ScriptedInput;

namespace {

// Each was once a crash-free but wrong result: an escaping nlohmann error, an infinite
// position, or minutes of work and gigabytes for a few bytes of script.
TEST(FuzzFindsTest, ScriptsOutOfRangeAreDataErrors) {
    struct Case {
        const char* text;
        const char* path;
        const char* field;
    };
    const Case cases[] = {
        {R"({"events": [{"t": 0, "down": [1e999, 2]}]})", "events[0]", "down[0]"},
        {R"({"events": [{"t": 0, "move": [3.4e38, -3.5e38]}]})", "events[0]", "move"},
        {R"({"events": [{"t": 1.7e308, "drag": {"from": [0, 0], "to": [1, 1], "duration": 1.7e308}}]})", "events[0]", "drag.duration"},
        {R"({"events": [{"t": 0, "drag": {"from": [-3e38, 0], "to": [3e38, 0]}}]})", "events[0]", "drag"},
    };
    for (const Case& c : cases) {
        try {
            ScriptedInput::Parse(c.text, "script.json");
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const DataError& error) {
            EXPECT_EQ(error.ObjectPath(), c.path) << c.text;
            EXPECT_EQ(error.FieldName(), c.field) << c.text;
        }
    }
}

TEST(FuzzFindsTest, ScriptsStayUnderAMillionEvents) {
    // A long drag without "steps" is refused, as "steps" past its bound is, not expanded to
    // one move per 1/60 s.
    try {
        ScriptedInput::Parse(R"({"events": [{"t": 0, "drag": {"from": [0, 0], "to": [1, 1], "duration": 1e6}}]})", "s.json");
        ADD_FAILURE() << "accepted a drag of 1e6 s without steps";
    } catch (const DataError& error) {
        EXPECT_EQ(error.FieldName(), "drag.duration");
    }
    std::string many = R"({"events": [)";
    for (int i = 0; i < 10; ++i) many += std::string(i ? "," : "") + R"({"t": 0, "drag": {"from": [0, 0], "to": [1, 1], "steps": 100000}})";
    many += "]}";
    try {
        ScriptedInput::Parse(many, "s.json");
        ADD_FAILURE() << "accepted 10 drags of 100000 steps";
    } catch (const DataError& error) {
        EXPECT_EQ(error.ObjectPath(), "events[9]");
        EXPECT_EQ(error.FieldName(), "drag");
    }
}

TEST(FuzzFindsTest, DataFileNumberOverflowIsADataError) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("volley-overflow-" + std::to_string(getpid()) + ".json");
    std::ofstream(file) << R"({"nodes": [{"position": [1e999, 0, 0]}]})";
    EXPECT_THROW(volley::ReadJsonFile(file, "overflow.json"), DataError);
    std::filesystem::remove(file);
}

} // namespace
