// Replays the seed corpora of the fuzz targets (fuzz/corpus/TARGET) through the checks the
// libFuzzer targets run, so every build holds the loaders and parsers to them, with any
// compiler. The save corpus has its own replay (tests/game/save/SaveFuzzReplayTest.cpp).

#include "fuzz/CommandLineFuzzInput.h"
#include "fuzz/DataFuzzInput.h"
#include "fuzz/NamesFuzzInput.h"
#include "fuzz/PlayFuzzInput.h"
#include "fuzz/PreferencesFuzzInput.h"
#include "fuzz/ScriptFuzzInput.h"

#include "engine/io/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <unistd.h>

namespace {

// Directory order is unspecified, so the files are sorted to replay and report in the same order
// each time.
std::vector<std::filesystem::path> Corpus(const std::string& target) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path folder = std::filesystem::path(VOLLEY_SOURCE_ASSETS) / ".." / "fuzz" / "corpus" / target;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A file that cannot be opened reads as empty input.
std::vector<uint8_t> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds just the path and creates nothing. The process id keeps test runs going on at the same
// time out of each other's folders.
std::filesystem::path Scratch(const std::string& target) {
    return std::filesystem::temp_directory_path() / ("volley-" + target + "-replay-" + std::to_string(getpid()));
}

class CorpusReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The setting is global to the process, so the former value is kept here for TearDown to
        // put back.
        bStderr = volley::Log::IsStderrEnabled();
        volley::Log::SetStderr(false); // the refused inputs would log hundreds of lines
    }
    void TearDown() override { volley::Log::SetStderr(bStderr); }

    // A check returns an empty string when the input passes, otherwise the text to report. An
    // empty corpus fails, as a replay of nothing would prove nothing; after a failing file the
    // rest are still tried.
    void Replay(const std::string& target, const std::function<std::string(std::span<const uint8_t>)>& check) {
        const std::vector<std::filesystem::path> corpus = Corpus(target);
        ASSERT_FALSE(corpus.empty()) << target;
        for (const std::filesystem::path& file : corpus) EXPECT_EQ(check(Bytes(file)), "") << target << "/" << file.filename().string();
    }

    bool bStderr = true;
};

TEST_F(CorpusReplayTest, DataFiles) {
    // One world serves all the inputs of this corpus.
    datafuzz::World world(Scratch("data"), VOLLEY_SOURCE_ASSETS);
    Replay("data", [&](std::span<const uint8_t> data) { return world.Check(data); });
}

TEST_F(CorpusReplayTest, PlayedLevels) {
    playfuzz::World world(Scratch("play"), VOLLEY_SOURCE_ASSETS);
    Replay("play", [&](std::span<const uint8_t> data) { return world.Check(data); });
}

TEST_F(CorpusReplayTest, InputScripts) {
    Replay("script", scriptfuzz::Check);
}

TEST_F(CorpusReplayTest, PreferencesFiles) {
    const std::filesystem::path folder = Scratch("prefs");
    // The folder has to exist before the first check and is shared by them all. A failed assertion
    // inside Replay returns just from Replay, so the removal below still runs.
    std::filesystem::create_directories(folder);
    Replay("prefs", [&](std::span<const uint8_t> data) { return prefsfuzz::Check(data, folder); });
    std::filesystem::remove_all(folder);
}

TEST_F(CorpusReplayTest, SaveNames) {
    Replay("names", namesfuzz::Check);
}

TEST_F(CorpusReplayTest, GameCommandLines) {
    Replay("cli", clifuzz::CheckGame);
}

TEST_F(CorpusReplayTest, SaveToolCommandLines) {
    Replay("savecli", clifuzz::CheckSaveTool);
}

} // namespace
