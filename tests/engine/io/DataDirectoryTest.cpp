/*
 * Checks the order in which DefaultDataDirectory picks a folder: an absolute XDG_DATA_HOME, then
 * HOME, then a folder under the working directory. The fixture saves both variables before a test
 * and restores them after it, since the environment belongs to the whole process.
 */
#include "engine/io/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace volley {
namespace {

// Changes the environment for one test and puts it back afterwards.
class DataDirectoryTest : public testing::Test {
protected:
    void SetUp() override {
        savedXdg = Get("XDG_DATA_HOME");
        savedHome = Get("HOME");
    }
    void TearDown() override {
        Set("XDG_DATA_HOME", savedXdg);
        Set("HOME", savedHome);
    }

    // Unset and empty are kept apart, because both occur in the table and either may be the state
    // to restore.
    static std::optional<std::string> Get(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        // The last argument makes setenv replace a value that is already there.
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }

private:
    std::optional<std::string> savedXdg;
    std::optional<std::string> savedHome;
};

TEST_F(DataDirectoryTest, FollowsXdgThenHomeThenTheWorkingDirectory) {
    struct Case { std::optional<std::string> xdg, home; std::filesystem::path expected; };
    // An empty HOME counts as unset, just as an empty XDG_DATA_HOME does.
    const Case cases[] = {
        {"/data/x", "/home/u", "/data/x/volley"},
        {"relative/x", "/home/u", "/home/u/.local/share/volley"},   // relative XDG values are ignored
        {"", "/home/u", "/home/u/.local/share/volley"},
        {std::nullopt, "/home/u", "/home/u/.local/share/volley"},
        {"relative/x", std::nullopt, "./volley-data"},
        {std::nullopt, "", "./volley-data"},
        {std::nullopt, std::nullopt, "./volley-data"},
    };
    for (const Case& c : cases) {
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        EXPECT_EQ(DefaultDataDirectory(), c.expected)
            << "XDG_DATA_HOME " << c.xdg.value_or("(unset)") << ", HOME " << c.home.value_or("(unset)");
    }
}

} // namespace
} // namespace volley
