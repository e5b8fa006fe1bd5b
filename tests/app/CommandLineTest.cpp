#include "CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An empty name reads as "not asked for" inside the options: "--screenshot ''" ran and wrote
// nothing, with exit code 0.
TEST(CommandLineTest, EveryFileOrFolderOptionRefusesAnEmptyName) {
    struct Case {
        const char* option;
        const char* message;
    };
    const Case cases[] = {
        {"--screenshot", "--screenshot needs a file"},
        {"--input", "--input needs a file"},
        {"--state-hashes", "--state-hashes needs a file"},
        {"--record", "--record needs a file"},
        {"--data-dir", "--data-dir needs a folder"},
        {"--assets", "--assets needs a folder"},
    };
    for (const Case& c : cases) {
        const ParseResult parsed = ParseCommandLine({"--headless", "--autoplay", c.option, ""});
        EXPECT_EQ(parsed.error, c.message) << c.option;
        const ParseResult named = ParseCommandLine({"--headless", "--autoplay", c.option, "x"});
        EXPECT_EQ(named.error, "") << c.option;
    }
}

} // namespace
