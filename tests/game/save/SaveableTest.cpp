#include "game/save/Encryption.h"
#include "game/save/LevelProgression.h"
#include "game/save/Resource.h"
#include "game/save/SaveableAssets.h"

#include "game/save/SaveEnvironment.h"
#include "game/save/SaveTestData.h"

#include "engine/io/AtomicFile.h"
#include "support/EngineFixture.h"

#include <climits>
#include <system_error>

using savetest::DataFile;
using savetest::ReadBytes;
using savetest::WriteBytes;
using volley::LogChannel;

namespace {

const char* REJECTED_WARNING = "An error occured while decrypting the saved file for: Coins. File is deleted.\nError: ";

struct Listener {
    std::vector<int> seen;
    void OnValue(int value) { seen.push_back(value); }
};

// Coins: a Resource with bounds [0, 10] starting at 3, and Level: a LevelProgression, in a
// temporary assets folder; saves under the test vectors' pass phrase, so that the containers
// of tests/data/save are this game's saves.
class SaveableTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        environment.Set(savetest::VectorPassphrase());
        EngineTest::SetUp();
        temp.Write("assets/build.json", R"({"scenes": []})");
        temp.Write("assets/data/Coins.json", R"({"type": "Resource", "minimum": 0, "maximum": 10, "amount": 3})");
        temp.Write("assets/data/Level.json", R"({"type": "LevelProgression", "currentLevel": 1})");
        temp.Write("assets/data/Fresh.json", R"({"type": "Resource"})");
        Restart();
    }

    // A new run of the game: a new engine, whose assets load their saves afresh.
    void Restart() {
        std::filesystem::create_directories(DataDir());
        MakeEngine(temp.Path() / "assets");
        log->Clear();
    }

    Resource& Coins() { return GetEngine().Assets().Load<Resource>("Coins"); }
    std::filesystem::path DataDir() const { return temp.Path() / "data"; }

    // Files in the data folder other than the pass-phrase setting and `except`.
    std::vector<std::string> Leftovers(const std::vector<std::string>& except = {}) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(DataDir())) {
            const std::string name = entry.path().filename().string();
            if (name == "save-passphrase" || name == "preferences.json") continue;
            if (std::find(except.begin(), except.end(), name) != except.end()) continue;
            names.push_back(name);
        }
        return names;
    }

    savetest::PassphraseEnvironment environment;
};

TEST_F(SaveableTest, NewAssetWithoutASaveKeepsItsDefaults) {
    Resource& fresh = GetEngine().Assets().Load<Resource>("Fresh");
    EXPECT_EQ(fresh.Minimum(), 0);
    EXPECT_EQ(fresh.Maximum(), INT_MAX);
    EXPECT_EQ(fresh.Amount(), 0);
    EXPECT_FALSE(log->Contains("Loading..."));
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(SaveableTest, ChangingOperationsClampRaiseAndSave) {
    enum class Op { Increase, Decrease, MaximumIncrease, ResetValue, Set };
    struct Case {
        int start;
        Op op;
        int argument;
        int expected;
        bool bAssigns;
    };
    const Case cases[] = {
        {3, Op::Increase, 5, 8, true},          {8, Op::Increase, 5, 10, true},
        {10, Op::Increase, 5, 10, false},       {3, Op::Increase, -4, 3, true},
        {9, Op::Increase, INT_MAX, 10, true},   {3, Op::Decrease, 5, 0, true},
        {0, Op::Decrease, 5, 0, false},         {3, Op::Decrease, -2, 5, true},
        {3, Op::Decrease, INT_MIN, 10, true},   {3, Op::MaximumIncrease, 0, 10, true},
        {10, Op::MaximumIncrease, 0, 10, false}, {5, Op::ResetValue, 0, 0, true},
        {5, Op::Set, -7, 0, true},              {5, Op::Set, 11, 10, true},
    };
    Resource& coins = Coins();
    Listener listener;
    coins.OnValueChanged.Add(&listener, &Listener::OnValue);
    for (const Case& c : cases) {
        coins.SetAmount(c.start);
        std::filesystem::remove(coins.FilePath());
        listener.seen.clear();
        switch (c.op) {
        case Op::Increase: coins.Increase(c.argument); break;
        case Op::Decrease: coins.Decrease(c.argument); break;
        case Op::MaximumIncrease: coins.MaximumIncrease(); break;
        case Op::ResetValue: coins.ResetValue(); break;
        case Op::Set: coins.SetAmount(c.argument); break;
        }
        const std::string label = "start " + std::to_string(c.start) + ", op " + std::to_string(int(c.op)) + "(" +
                                  std::to_string(c.argument) + ")";
        EXPECT_EQ(coins.Amount(), c.expected) << label;
        EXPECT_EQ(listener.seen, c.bAssigns ? std::vector<int>{c.expected} : std::vector<int>{}) << label;
        EXPECT_EQ(std::filesystem::exists(coins.FilePath()), c.bAssigns) << label;
        if (c.bAssigns) {
            EXPECT_EQ(std::filesystem::file_size(coins.FilePath()), 96u) << label;
        }
    }
    coins.OnValueChanged.Remove(&listener, &Listener::OnValue);
}

TEST_F(SaveableTest, AmountSurvivesARestartUnclampedAndLeavesNoTemporaryFiles) {
    Coins().Increase(5);
    EXPECT_TRUE(log->Contains(LogChannel::LC_Info, "Saving.."));
    const std::string saveName = std::filesystem::path(Coins().FilePath()).filename().string();
    EXPECT_EQ(Leftovers({saveName}), std::vector<std::string>{});

    // Narrower bounds since the save: the saved value loads as it was.
    temp.Write("assets/data/Coins.json", R"({"type": "Resource", "minimum": 0, "maximum": 5, "amount": 3})");
    Restart();
    EXPECT_EQ(Coins().Amount(), 8);
    EXPECT_TRUE(log->Contains(LogChannel::LC_Info, "Loading..."));
    EXPECT_EQ(Leftovers({saveName}), std::vector<std::string>{});
}

TEST_F(SaveableTest, ContainersMadeWithTheStandardToolsLoad) {
    WriteBytes(Coins().FilePath(), ReadBytes(DataFile("container_int.bin")));
    Coins().Enable();
    EXPECT_EQ(Coins().Amount(), 1234567);
}

TEST_F(SaveableTest, LevelProgressionSavesAndRepairsLevelsBelowOne) {
    auto& level = GetEngine().Assets().Load<LevelProgression>("Level");
    level.IncreaseLevel();
    level.IncreaseLevel();
    Restart();
    auto& again = GetEngine().Assets().Load<LevelProgression>("Level");
    EXPECT_EQ(again.CurrentLevel(), 3);

    Listener listener;
    again.OnCurrentLevelChanged.Add(&listener, &Listener::OnValue);
    again.SetCurrentLevel(0);
    again.OnValidate();
    EXPECT_EQ(again.CurrentLevel(), 1);
    EXPECT_EQ(listener.seen, (std::vector<int>{0, 1}));
    again.OnCurrentLevelChanged.Remove(&listener, &Listener::OnValue);
    Restart();
    EXPECT_EQ(GetEngine().Assets().Load<LevelProgression>("Level").CurrentLevel(), 1);
}

TEST_F(SaveableTest, InterruptedSaveKeepsThePreviousSave) {
    Coins().SetAmount(4);
    using Step = volley::AtomicFile::Step;
    for (Step failing : {Step::S_Open, Step::S_Write, Step::S_Flush, Step::S_Sync, Step::S_Rename}) {
        volley::AtomicFile::SetFaultHookForTesting([failing](Step step, const std::filesystem::path&) { return step == failing; });
        EXPECT_THROW(Coins().SetAmount(7), std::system_error) << int(failing);
        volley::AtomicFile::SetFaultHookForTesting({});
        EXPECT_EQ(Coins().Amount(), 7) << "assigned and announced before the save";
        const std::string saveName = std::filesystem::path(Coins().FilePath()).filename().string();
        EXPECT_EQ(Leftovers({saveName}), std::vector<std::string>{}) << int(failing);
        Restart();
        EXPECT_EQ(Coins().Amount(), 4) << int(failing);
    }
}

// Each rejected container: nothing of it applied, moved aside under one fixed name, the
// warning logged, no temporary file, and the next load finds no save.
TEST_F(SaveableTest, RejectedSaveIsMovedAsideAndAppliesNothing) {
    WriteBytes(DataDir() / "plain", "abcd");
    Encryption::EncryptFile(DataDir() / "plain", DataDir() / "other", "another pass phrase");
    std::filesystem::remove(DataDir() / "plain");
    Coins().SetAmount(6);
    std::string flipped = ReadBytes(Coins().FilePath());
    // Byte 48 starts the block holding the payload and the digest's start; length and tag stay.
    flipped[48] = char(flipped[48] ^ 0x01);

    struct Case {
        const char* label;
        std::string container;
        const char* error;
        bool bEndOfData; // nothing was decrypted; the reader meets the end of the data
    };
    const Case cases[] = {
        {"another pass phrase", ReadBytes(DataDir() / "other"), "CryptoHelpException: File destroyed", true},
        {"damaged digest", flipped, "CryptoHelpException: File destroyed", false},
        {"huge length", ReadBytes(DataFile("crafted_huge_length.bin")), "CryptoHelpException: File destroyed", false},
        {"negative length", ReadBytes(DataFile("crafted_negative_length.bin")), "CryptoHelpException: File size mismatch", true},
        {"cut in the salt", ReadBytes(DataFile("container_int.bin")).substr(0, 20), "OpenSslError", true},
    };
    std::filesystem::remove(DataDir() / "other");
    for (const Case& c : cases) {
        Resource& coins = Coins();
        WriteBytes(coins.DamagedFilePath(), "an older damaged save");
        WriteBytes(coins.FilePath(), c.container);
        log->Clear();
        coins.Enable();
        EXPECT_EQ(coins.Amount(), 6) << c.label;
        EXPECT_TRUE(log->Contains(LogChannel::LC_Warning, std::string(REJECTED_WARNING) + c.error)) << c.label;
        EXPECT_EQ(log->Contains(LogChannel::LC_Error, "EndOfStreamError"), c.bEndOfData) << c.label;
        EXPECT_FALSE(log->Contains("Loading...")) << c.label;
        EXPECT_FALSE(std::filesystem::exists(coins.FilePath())) << c.label;
        EXPECT_EQ(ReadBytes(coins.DamagedFilePath()), c.container) << c.label;
        EXPECT_FALSE(std::filesystem::exists(coins.TempFilePath())) << c.label;

        log->Clear();
        coins.Enable();
        EXPECT_EQ(log->Lines().size(), 0u) << c.label << ": the next load finds no save";
        EXPECT_EQ(coins.Amount(), 6) << c.label;
    }
}

TEST_F(SaveableTest, FileErrorKeepsTheSaveAndWarns) {
    Coins().SetAmount(6);
    const std::string save = Coins().FilePath();
    const std::string container = ReadBytes(save);
    struct Case {
        const char* label;
        std::string blocked; // made a folder, so that it cannot be read or written as a file
    };
    const Case cases[] = {{"save unreadable", save}, {"temporary file not creatable", Coins().TempFilePath()}};
    for (const Case& c : cases) {
        std::filesystem::remove(save);
        if (c.blocked != save) WriteBytes(save, container);
        std::filesystem::create_directory(c.blocked);
        log->Clear();
        Coins().Enable();
        EXPECT_TRUE(log->Contains(LogChannel::LC_Warning, "Could not read the saved file for: Coins. The file is kept."))
            << c.label;
        EXPECT_FALSE(log->Contains("File is deleted")) << c.label;
        EXPECT_EQ(Coins().Amount(), 6) << c.label;
        EXPECT_TRUE(std::filesystem::exists(save)) << c.label;
        EXPECT_FALSE(std::filesystem::exists(Coins().DamagedFilePath())) << c.label;
        std::filesystem::remove_all(c.blocked);
    }
    std::filesystem::remove(Coins().TempFilePath());
    EXPECT_FALSE(std::filesystem::exists(Coins().TempFilePath()));
}

TEST_F(SaveableTest, GameStartLoadsEverySaveableAssetOfTheBuild) {
    // The real assets: what `volley` loads before its first scene.
    MakeEngine(VOLLEY_SOURCE_ASSETS);
    EXPECT_EQ(Talvik::SaveSystem::LoadSaveableAssets(GetEngine().Assets()), 2);
    Resource& coins = GetEngine().Assets().Load<Resource>("Coins");
    coins.SetAmount(coins.Amount() + 5);
    const int saved = coins.Amount();

    MakeEngine(VOLLEY_SOURCE_ASSETS);
    log->Clear();
    Talvik::SaveSystem::LoadSaveableAssets(GetEngine().Assets());
    EXPECT_TRUE(log->Contains(LogChannel::LC_Info, "Loading..."));
    EXPECT_EQ(GetEngine().Assets().Load<Resource>("Coins").Amount(), saved);
}

} // namespace
