// Replays the save fuzz corpus (fuzz/corpus/save) through the checks the libFuzzer target
// runs, so that every build holds the container reader to them, with any compiler.

#include "fuzz/SaveFuzzInput.h"

#include "game/save/SaveEnvironment.h"
#include "game/save/SaveTestData.h"

#include "support/EngineFixture.h"

#include <algorithm>

namespace {

// Collects the corpus files and passes the bytes of each to two checks, one given a scratch folder
// and one given a Coins resource to load into. An empty result means the input broke no rule; any
// other text shows up in the failure beside the file name. The inputs share one Coins object and
// one work folder, so the order of the files is part of the test.
class SaveFuzzReplayTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        environment.Set(savetest::VectorPassphrase());
        EngineTest::SetUp();
        temp.Write("assets/build.json", R"({"scenes": []})");
        temp.Write("assets/data/Coins.json", R"({"type": "Resource"})");
        MakeEngine(temp.Path() / "assets");
        std::filesystem::create_directories(temp.Path() / "work");
    }

    static std::vector<std::filesystem::path> Corpus() {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VOLLEY_SOURCE_ASSETS) / ".." / "fuzz" / "corpus" / "save"))
            if (entry.is_regular_file()) files.push_back(entry.path());
        // directory_iterator promises no order; sorting makes each run replay the files in the
        // same one.
        std::sort(files.begin(), files.end());
        return files;
    }

    savetest::PassphraseEnvironment environment;
};

TEST_F(SaveFuzzReplayTest, CorpusKeepsEveryRule) {
    const std::string pass = savetest::VectorPassphrase();
    Resource& coins = GetEngine().Assets().Load<Resource>("Coins");
    const std::vector<std::filesystem::path> corpus = Corpus();
    // Without this, an empty corpus folder would pass with nothing checked.
    ASSERT_FALSE(corpus.empty());
    for (const std::filesystem::path& file : corpus) {
        const std::vector<uint8_t> input = savefuzz::ReadFile(file);
        EXPECT_EQ(savefuzz::CheckDecrypt(input, pass, temp.Path() / "work"), "") << file.filename();
        EXPECT_EQ(savefuzz::CheckLoad(input, coins, pass), "") << file.filename();
    }
}

} // namespace
