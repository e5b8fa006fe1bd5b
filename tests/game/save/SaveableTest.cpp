#include "game/save/Encryption.h"
#include "game/save/LevelProgression.h"
#include "game/save/Resource.h"
#include "game/save/SaveKeys.h"
#include "game/save/SaveableAssets.h"

#include "game/save/SaveEnvironment.h"
#include "game/save/SaveTestData.h"

#include "engine/data/DataError.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolderLock.h"
#include "support/EngineFixture.h"

#include <chrono>
#include <climits>
#include <map>
#include <system_error>
#include <thread>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using savetest::DataFile;
using savetest::ReadBytes;
using savetest::WriteBytes;
using volley::LogChannel;

namespace {

// Stops right after "Error: " so that a caller can append the error it expects. The text is
// compared with the log letter by letter and has to change together with the logged message.
std::string RejectedWarning(const Resource& coins) {
    return "An error occured while decrypting the saved file for: Coins. File is moved to " + coins.DamagedFilePath() +
           ".\nError: ";
}

std::string Name(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Records the announced values in order, which shows repeated or missing events that a look at the
// final value would hide. It is registered by address, so tests remove it before it goes out of
// scope.
struct Listener {
    std::vector<int> seen;
    void OnValue(int value) { seen.push_back(value); }
};

// Coins: a Resource with bounds [0, 10] starting at 3, and Level: a LevelProgression, in a
// temporary assets folder; saves under the test vectors' pass phrase, so that the containers
// of tests/data/save are this game's saves.
class SaveableTest : public testsupport::EngineTest {
protected:
    // The phrase and the asset files have to be in place before Restart, which makes the engine
    // that reads them.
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
        // Does nothing when the folder is already there, so the saves of the run before survive.
        std::filesystem::create_directories(DataDir());
        MakeEngine(temp.Path() / "assets");
        // Drops what the engine logged while starting. Assets load at their first lookup after
        // this, so their messages are still seen by the tests.
        log->Clear();
    }

    // Looks the asset up in the current engine on each call. A reference kept from before a
    // Restart would belong to the replaced engine.
    Resource& Coins() { return GetEngine().Assets().Load<Resource>("Coins"); }
    std::filesystem::path DataDir() const { return temp.Path() / "data"; }

    // Files in the data folder other than the pass-phrase setting and `except`.
    std::vector<std::string> Leftovers(const std::vector<std::string>& except = {}) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(DataDir())) {
            const std::string name = entry.path().filename().string();
            if (name == "save-passphrase" || name == "preferences.json" || name == volley::DataFolderLock::FILE_NAME) continue;
            if (std::find(except.begin(), except.end(), name) != except.end()) continue;
            names.push_back(name);
        }
        return names;
    }

    savetest::PassphraseEnvironment environment;
};

// Fresh.json names neither bounds nor amount, so the values checked are the type's own defaults.
// Loading alone must not write a save either.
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
        // Whether the call counts as an assignment, which means one event and one save even if the
        // value stays the same: Increase(-4) at 3 adds nothing but still assigns 3. Increase at
        // the maximum and Decrease at the minimum do neither.
        bool bAssigns;
    };
    // A negative Increase adds nothing, while a negative Decrease adds: 3 - (-2) = 5. The INT_MAX
    // and INT_MIN rows leave the range of int when computed in int (9 + 2147483647), and the
    // result must still be the maximum of 10 rather than a wrapped negative number clamped to 0.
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
        // SetAmount above has itself saved and announced the start value. Removing the file and
        // clearing the list leaves only the traces of the operation under test.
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
        // One event at most, and it carries the clamped value, not the requested one.
        EXPECT_EQ(listener.seen, c.bAssigns ? std::vector<int>{c.expected} : std::vector<int>{}) << label;
        EXPECT_EQ(std::filesystem::exists(coins.FilePath()), c.bAssigns) << label;
        if (c.bAssigns) {
            // A 4-byte payload makes 96 bytes: 16 of IV, 16 of salt and 64 encrypted.
            EXPECT_EQ(std::filesystem::file_size(coins.FilePath()), 96u) << label;
        }
    }
    coins.OnValueChanged.Remove(&listener, &Listener::OnValue);
}

TEST_F(SaveableTest, AmountSurvivesARestartUnclampedAndLeavesNoTemporaryFiles) {
    // 3 + 5 = 8, inside the bounds of 0 to 10 that hold in this run.
    Coins().Increase(5);
    EXPECT_TRUE(log->Contains(LogChannel::LC_Info, "Saving.."));
    const std::string saveName = std::filesystem::path(Coins().FilePath()).filename().string();
    EXPECT_EQ(Leftovers({saveName}), std::vector<std::string>{});

    // Narrower bounds since the save: the saved value loads as it was.
    temp.Write("assets/data/Coins.json", R"({"type": "Resource", "minimum": 0, "maximum": 5, "amount": 3})");
    Restart();
    // 8 lies above the new maximum of 5, so a clamp during loading would show here as 5.
    EXPECT_EQ(Coins().Amount(), 8);
    EXPECT_TRUE(log->Contains(LogChannel::LC_Info, "Loading..."));
    EXPECT_EQ(Leftovers({saveName}), std::vector<std::string>{});
}

TEST_F(SaveableTest, ContainersOfTheStandardToolsAndOfEarlierBuildsLoad) {
    struct Case {
        const char* file;
        int amount;
    };
    // game_coins_4242.bin was written by the build that still passed the payload through a
    // plain file; each run gave it its own salt.
    const Case cases[] = {{"container_int.bin", 1234567}, {"game_coins_4242.bin", 4242}};
    for (const Case& c : cases) {
        // Puts the container where the asset looks for its save; Enable then reads it without a
        // new engine. Both amounts are far above the maximum of 10, so this also relies on loading
        // without a clamp.
        WriteBytes(Coins().FilePath(), ReadBytes(DataFile(c.file)));
        Coins().Enable();
        EXPECT_EQ(Coins().Amount(), c.amount) << c.file;
    }
}

TEST_F(SaveableTest, ThePayloadNeverReachesTheDiskInClear) {
    // Look at the folder at every step of a save: only the save and the next container.
    std::vector<std::string> seen;
    // The hook runs at the steps of a file write and gets the target path. Returning false lets
    // the step go ahead; returning true would make it fail.
    volley::AtomicFile::SetFaultHookForTesting([&](volley::AtomicFile::Step, const std::filesystem::path& path) {
        const std::string next = path.filename().string() + ".tmp-";
        // The target itself is left out, and a name is accepted only if it starts with the
        // target's name plus ".tmp-". Anything else present in the middle of a save is recorded.
        for (const std::string& name : Leftovers({path.filename().string()}))
            if (name.compare(0, next.size(), next) != 0) seen.push_back(name);
        return false;
    });
    Coins().SetAmount(7);
    // The hook holds references to locals of this test, so it is taken out before they end.
    volley::AtomicFile::SetFaultHookForTesting({});
    EXPECT_EQ(seen, std::vector<std::string>{});
    EXPECT_EQ(Leftovers(), std::vector<std::string>{Name(Coins().FilePath())});
}

TEST_F(SaveableTest, LeftoversOfACrashAreRemovedAtLoad) {
    Coins().SetAmount(7);
    const std::string save = Coins().FilePath();
    struct Case {
        std::string name;
        bool bRemoved;
    };
    const Case cases[] = {
        {Name(Coins().TempFilePath()), true}, // the plain payload of older builds
        {Name(save) + ".tmp", true},          // their half-written container
        {Name(save) + ".tmp-Xy12Z9", true},   // this build's
        {Name(save) + ".damaged", false},
        {"notes.txt", false},
    };
    // The length is passed because the text holds zero bytes; without it the string would stop
    // after the first byte.
    for (const Case& c : cases) WriteBytes(DataDir() / c.name, std::string("\x07\0\0\0", 4));
    Restart();
    EXPECT_EQ(Coins().Amount(), 7);
    // The cleanup belongs to loading the asset, so this has to follow the Coins() lookup above.
    for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(DataDir() / c.name), !c.bRemoved) << c.name;
    // A folder where the plain file went is left alone and does not stop the load.
    std::filesystem::create_directory(Coins().TempFilePath());
    Restart();
    EXPECT_EQ(Coins().Amount(), 7);
    EXPECT_TRUE(std::filesystem::is_directory(Coins().TempFilePath()));
}

// How it was found: one game saving all the time while a second starts again and again on the
// same folder. A start must not sweep away the other game's file mid-write (its rename then
// fails and the save is lost); with both playing, the last save wins.
TEST_F(SaveableTest, ASecondGameStartingNeverTakesAFileAnotherGameIsWriting) {
    Coins().SetAmount(1);
    int stop[2], results[2];
    ASSERT_EQ(pipe(stop), 0);
    ASSERT_EQ(pipe(results), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        close(stop[1]);
        close(results[0]);
        Restart();
        // A slow disk: each temporary file lives a while before its rename.
        volley::AtomicFile::SetFaultHookForTesting([](volley::AtomicFile::Step step, const std::filesystem::path&) {
            if (step == volley::AtomicFile::Step::S_Flush) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        });
        int counts[2] = {0, 0}; // saves made, saves lost
        [[maybe_unused]] const ssize_t ready = write(results[1], "r", 1);
        pollfd stopped{stop[0], POLLIN, 0};
        for (int i = 0; poll(&stopped, 1, 0) == 0; ++i) {
            try {
                Coins().SetAmount(i % 10);
                GetEngine().Prefs().SetInt("Turn", i);
                ++counts[0];
            } catch (const std::exception&) {
                ++counts[1];
            }
            // A failed preferences write is logged, not thrown.
            counts[1] += log->Count(LogChannel::LC_Error);
            log->Clear();
        }
        [[maybe_unused]] const ssize_t written = write(results[1], counts, sizeof counts);
        _exit(0);
    }
    close(stop[0]);
    close(results[1]);
    char ready = 0;
    ASSERT_EQ(read(results[0], &ready, 1), 1);
    for (int start = 0; start < 40; ++start) {
        Restart();
        Coins();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    close(stop[1]);
    int counts[2] = {0, 0};
    ASSERT_EQ(read(results[0], counts, sizeof counts), ssize_t(sizeof counts));
    close(results[0]);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_GE(counts[0], 20) << "the writer hardly ran";
    EXPECT_EQ(counts[1], 0) << "saves lost of " << counts[0] + counts[1];
    Restart();
    EXPECT_GE(Coins().Amount(), 0);
    EXPECT_FALSE(log->Contains(LogChannel::LC_Warning, "An error occured"));
    EXPECT_EQ(Leftovers({Name(Coins().FilePath())}), std::vector<std::string>{});
}

TEST_F(SaveableTest, ARunDerivesItsWritingKeyOnceAndStillWritesStandardContainers) {
    const std::string pass = savetest::VectorPassphrase();
    // The same object is asked again after the Restart below, so the count covers both engines and
    // not just one.
    SaveKeys& keys = SaveKeys::For(pass);
    Coins().SetAmount(1);
    // Taken after a first save, so the derivation needed for writing is already counted and the
    // number must not move from here on.
    const int derivations = keys.Derivations();
    std::vector<std::string> containers;
    for (int amount = 2; amount <= 5; ++amount) {
        Coins().SetAmount(amount);
        containers.push_back(ReadBytes(Coins().FilePath()));
        // Any reader that derives the key from the stored salt reads it, as before.
        Encryption::DecryptFile(Coins().FilePath(), temp.Path() / "plain", pass);
        // Decrypted into the temporary folder's root, outside the data folder, so the plain file
        // does not mix with the saves.
        const std::string plain = ReadBytes(temp.Path() / "plain");
        ASSERT_EQ(plain.size(), 4u);
        EXPECT_EQ(int(volley::BinaryReader::DecodeUInt32(reinterpret_cast<const uint8_t*>(plain.data()))), amount);
    }
    // A second asset saves with the same key, so the count would also show a derivation per asset.
    GetEngine().Assets().Load<LevelProgression>("Level").IncreaseLevel();
    Restart();
    EXPECT_EQ(Coins().Amount(), 5);
    EXPECT_EQ(keys.Derivations(), derivations) << "one derivation per run, for writing and reading this run's files";
    for (const std::string& container : containers) {
        EXPECT_EQ(container.substr(16, 16), containers[0].substr(16, 16)) << "the run's salt";
        EXPECT_EQ(container.size(), 96u);
    }
    // The key and salt repeat within a run, so a fresh IV is what makes each container's
    // encryption differ. Neighbours in the order of writing are compared.
    for (size_t i = 1; i < containers.size(); ++i) EXPECT_NE(containers[i].substr(0, 16), containers[i - 1].substr(0, 16)) << "fresh IV";
}

TEST_F(SaveableTest, LevelProgressionSavesAndRepairsLevelsBelowOne) {
    auto& level = GetEngine().Assets().Load<LevelProgression>("Level");
    level.IncreaseLevel();
    level.IncreaseLevel();
    Restart();
    auto& again = GetEngine().Assets().Load<LevelProgression>("Level");
    // Level.json starts at 1 and two increases make 3, read back from the save.
    EXPECT_EQ(again.CurrentLevel(), 3);

    // The highest level stays, with a warning, rather than wrap.
    again.SetCurrentLevel(INT_MAX);
    // Cleared so that the warning checked below can only come from IncreaseLevel.
    log->Clear();
    again.IncreaseLevel();
    EXPECT_EQ(again.CurrentLevel(), INT_MAX);
    EXPECT_TRUE(log->Contains(LogChannel::LC_Warning, "Level: level 2147483647 is the highest level number; it stays"));

    Listener listener;
    again.OnCurrentLevelChanged.Add(&listener, &Listener::OnValue);
    again.SetCurrentLevel(0);
    // SetCurrentLevel takes 0 as it is and announces it; OnValidate is what lifts it to 1. The
    // listener therefore sees 0 and then 1.
    again.OnValidate();
    EXPECT_EQ(again.CurrentLevel(), 1);
    EXPECT_EQ(listener.seen, (std::vector<int>{0, 1}));
    again.OnCurrentLevelChanged.Remove(&listener, &Listener::OnValue);
    Restart();
    // The repaired level was saved as well, or the next run would load the 0.
    EXPECT_EQ(GetEngine().Assets().Load<LevelProgression>("Level").CurrentLevel(), 1);
}

TEST_F(SaveableTest, InterruptedSaveKeepsThePreviousSave) {
    Coins().SetAmount(4);
    using Step = volley::AtomicFile::Step;
    for (Step failing : {Step::S_Open, Step::S_Write, Step::S_Flush, Step::S_Sync, Step::S_Rename}) {
        volley::AtomicFile::SetFaultHookForTesting([failing](Step step, const std::filesystem::path&) { return step == failing; });
        // The error leaves the setter, as every save error does; it is logged once, here.
        EXPECT_THROW(Coins().SetAmount(7), volley::AlreadyReportedError) << int(failing);
        EXPECT_TRUE(log->Contains(LogChannel::LC_Error, "Could not save Coins: cannot write " + Coins().FilePath())) << int(failing);
        volley::AtomicFile::SetFaultHookForTesting({});
        EXPECT_EQ(Coins().Amount(), 7) << "assigned and announced before the save";
        const std::string saveName = std::filesystem::path(Coins().FilePath()).filename().string();
        EXPECT_EQ(Leftovers({saveName}), std::vector<std::string>{}) << int(failing);
        Restart();
        EXPECT_EQ(Coins().Amount(), 4) << int(failing);
    }
}

// How it was found: a full disk logged a "cannot write" line for every save of a run. Each
// file's failures are said once, then counted, and the count is told at its next success or
// at the end of the run.
TEST_F(SaveableTest, AFullDiskSaysEachFileOnceAndCountsTheRest) {
    Coins().SetAmount(1);
    const std::string coins = Coins().FilePath();
    const std::string prefs = (DataDir() / "preferences.json").string();
    auto lines = [&](LogChannel channel, const std::string& text) {
        int count = 0;
        for (const auto& line : log->Lines()) count += line.channel == channel && line.text.find(text) != std::string::npos;
        return count;
    };
    // As a callback's boundary takes the escaping error: already said, nothing more to log.
    auto set = [this](int amount) {
        try {
            Coins().SetAmount(amount);
        } catch (const volley::AlreadyReportedError&) {
        }
    };
    bool bFull = true;
    volley::AtomicFile::SetFaultHookForTesting(
        [&bFull](volley::AtomicFile::Step step, const std::filesystem::path&) { return bFull && step == volley::AtomicFile::Step::S_Write; });
    log->Clear();
    for (int i = 0; i < 20; ++i) {
        set(i % 10);
        GetEngine().Prefs().SetInt("Turn", i);
    }
    EXPECT_EQ(log->Count(LogChannel::LC_Error), 2);
    EXPECT_EQ(lines(LogChannel::LC_Error, "Could not save Coins: cannot write " + coins + ": No space left on device"), 1);
    EXPECT_EQ(lines(LogChannel::LC_Error, "preferences: cannot write " + prefs), 1);

    bFull = false;
    set(5);
    EXPECT_EQ(lines(LogChannel::LC_Info, "19 more failed writes of " + coins + " before it was written again"), 1);
    bFull = true;
    for (int i = 0; i < 4; ++i) set(i);
    EXPECT_EQ(lines(LogChannel::LC_Error, "Could not save Coins"), 2) << "said again after a success";
    engine.reset(); // the run ends
    volley::AtomicFile::SetFaultHookForTesting({});
    EXPECT_EQ(lines(LogChannel::LC_Error, "3 more failed writes of " + coins), 1);
    Restart();
    EXPECT_EQ(Coins().Amount(), 5);
}

// Each rejected container: nothing of it applied, moved aside under one fixed name, the
// warning logged, no temporary file, and the next load finds no save.
TEST_F(SaveableTest, RejectedSaveIsMovedAsideAndAppliesNothing) {
    WriteBytes(DataDir() / "plain", "abcd");
    // Four bytes are the right size for an amount, so this container is wrong only in its pass
    // phrase.
    Encryption::EncryptFile(DataDir() / "plain", DataDir() / "other", "another pass phrase");
    std::filesystem::remove(DataDir() / "plain");
    // Gives an intact container to damage below, and leaves 6 in memory as the value that no
    // rejected save may change.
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
    // Each error is just the start of the logged text, which is enough for Contains. The container
    // cut to 20 bytes has its 16-byte IV and only 4 of the 16 salt bytes, so no key can be derived
    // from it.
    const Case cases[] = {
        {"another pass phrase", ReadBytes(DataDir() / "other"), "CryptoHelpException: File destroyed", true},
        {"damaged digest", flipped, "CryptoHelpException: File destroyed", false},
        {"huge length", ReadBytes(DataFile("crafted_huge_length.bin")), "CryptoHelpException: File destroyed", false},
        {"negative length", ReadBytes(DataFile("crafted_negative_length.bin")), "CryptoHelpException: File size mismatch", true},
        {"cut in the salt", ReadBytes(DataFile("container_int.bin")).substr(0, 20), "OpenSslError", true},
        {"block appended", ReadBytes(DataFile("appended_int.bin")), "CryptoHelpException: File size mismatch", false},
    };
    std::filesystem::remove(DataDir() / "other");
    for (const Case& c : cases) {
        Resource& coins = Coins();
        // An older damaged file is already in the way, so the move has to replace it; the
        // comparison below then finds the new container's bytes.
        WriteBytes(coins.DamagedFilePath(), "an older damaged save");
        WriteBytes(coins.FilePath(), c.container);
        log->Clear();
        // Loads again on the same object. The amount stays at 6 because that was in memory, not
        // because anything was read.
        coins.Enable();
        EXPECT_EQ(coins.Amount(), 6) << c.label;
        EXPECT_TRUE(log->Contains(LogChannel::LC_Warning, RejectedWarning(coins) + c.error)) << c.label;
        EXPECT_EQ(log->Contains(LogChannel::LC_Error, "EndOfStreamError"), c.bEndOfData) << c.label;
        EXPECT_FALSE(log->Contains("Loading...")) << c.label;
        EXPECT_FALSE(std::filesystem::exists(coins.FilePath())) << c.label;
        EXPECT_EQ(ReadBytes(coins.DamagedFilePath()), c.container) << c.label;
        EXPECT_FALSE(std::filesystem::exists(coins.TempFilePath())) << c.label;

        log->Clear();
        coins.Enable();
        // No line at all: the rejected file has left the save's place, so the warning does not
        // come back at each start.
        EXPECT_EQ(log->Lines().size(), 0u) << c.label << ": the next load finds no save";
        EXPECT_EQ(coins.Amount(), 6) << c.label;
    }
}

// A save that cannot be read for a passing reason: kept, and not overwritten by the defaults
// the asset is left with, however often its value changes in that run.
TEST_F(SaveableTest, UnreadableSaveIsKeptAndNotOverwrittenInThatRun) {
    Coins().SetAmount(6);
    const std::string save = Coins().FilePath();
    const std::string container = ReadBytes(save);
    struct Case {
        const char* label;
        bool bFolder; // a folder in the save's place; else the read fails with an I/O error
        const char* error;
    };
    const Case cases[] = {{"I/O error", false, "Input/output error"}, {"folder in its place", true, "Is a directory"}};
    for (const Case& c : cases) {
        if (c.bFolder) {
            std::filesystem::remove(save);
            std::filesystem::create_directory(save);
        }
        // In the folder case the hook lets all steps through and the real read fails by itself. It
        // captures the loop's case by reference, so it is reset before the iteration ends.
        volley::AtomicFile::SetFaultHookForTesting([&](volley::AtomicFile::Step step, const std::filesystem::path& path) {
            return !c.bFolder && step == volley::AtomicFile::Step::S_Read && path == save;
        });
        Restart();
        EXPECT_EQ(Coins().Amount(), 3) << c.label << ": the asset's defaults";
        EXPECT_TRUE(log->Contains(LogChannel::LC_Warning, "Could not read the saved file for: Coins. The file is kept and not "
                                                          "overwritten in this run.\nError: ")) << c.label;
        EXPECT_TRUE(log->Contains(LogChannel::LC_Warning, c.error)) << c.label;
        EXPECT_FALSE(Coins().KeptBecause().empty()) << c.label;
        // Drops the load warning, so the count below covers only the refused saves.
        log->Clear();
        Coins().SetAmount(1);
        // 1 + 2 = 3. Two changes in one run are needed to show that the refusal is logged once and
        // not per change.
        Coins().Increase(2);
        EXPECT_EQ(Coins().Amount(), 3) << c.label << ": the value in memory still changes";
        EXPECT_EQ(log->Count(LogChannel::LC_Warning), 1) << c.label << ": said once";
        EXPECT_TRUE(log->Contains(LogChannel::LC_Warning, "Not saving Coins: its saved file could not be read at start")) << c.label;
        EXPECT_FALSE(log->Contains("Saving..")) << c.label;
        volley::AtomicFile::SetFaultHookForTesting({});
        if (c.bFolder) {
            EXPECT_TRUE(std::filesystem::is_directory(save)) << c.label;
            // The folder must go before the container can be put back under the same name for the
            // next run to read.
            std::filesystem::remove(save);
            WriteBytes(save, container);
        }
        EXPECT_EQ(ReadBytes(save), container) << c.label;
        EXPECT_FALSE(std::filesystem::exists(Coins().DamagedFilePath())) << c.label;
        Restart();
        EXPECT_EQ(Coins().Amount(), 6) << c.label << ": the next run reads it";
        EXPECT_TRUE(Coins().KeptBecause().empty()) << c.label;
    }
}

TEST_F(SaveableTest, SavesOfAnotherPassPhraseAreNamedOnceAndKept) {
    // Saves of two assets under the vector pass phrase, and one of an asset no longer built.
    MakeEngine(temp.Path() / "assets");
    Talvik::SaveSystem::LoadSaveableAssets(GetEngine().Assets());
    Coins().SetAmount(6);
    GetEngine().Assets().Load<LevelProgression>("Level").SetCurrentLevel(4);
    // A valid container under a name that matches no asset, so only a look through the whole
    // folder can find it.
    WriteBytes(DataDir() / "Retired0asset", ReadBytes(Coins().FilePath()));
    std::map<std::string, std::string> before;
    for (const std::string& name : Leftovers()) before[name] = ReadBytes(DataDir() / name);
    // The saves of Coins and Level plus the stray one. Leftovers skips the settings files, so they
    // do not count.
    ASSERT_EQ(before.size(), 3u);

    // Same pass phrase: the stray save is ours, nothing to say.
    MakeEngine(temp.Path() / "assets");
    log->Clear();
    Talvik::SaveSystem::LoadSaveableAssets(GetEngine().Assets());
    EXPECT_FALSE(log->Contains("cannot be read with this pass phrase"));

    environment.Set("a pass phrase that changed since");
    MakeEngine(temp.Path() / "assets");
    log->Clear();
    Talvik::SaveSystem::LoadSaveableAssets(GetEngine().Assets());
    // One warning covers all three files; a warning per asset would raise this count and never
    // mention the stray save.
    EXPECT_EQ(log->Count(LogChannel::LC_Warning), 1);
    EXPECT_TRUE(log->Contains(LogChannel::LC_Warning, "The saves in " + DataDir().string() +
                                                          " cannot be read with this pass phrase (3 files). They are kept"));
    EXPECT_EQ(Coins().Amount(), 3);
    Coins().SetAmount(9);
    // Compared after SetAmount(9), so a change made under the new phrase must not touch the old
    // saves either.
    for (const auto& [name, bytes] : before) EXPECT_EQ(ReadBytes(DataDir() / name), bytes) << name;
    EXPECT_FALSE(log->Contains("File is moved"));
}

TEST_F(SaveableTest, BrokenDataFilesAreRefusedNamingTheFile) {
    struct Case {
        const char* text;
        bool bRefused;
    };
    const Case cases[] = {
        {R"({"type": "Resource", "minimum": 0, "maxi)", true},
        {"", true},
        {R"({"type": "Resource", "minimum": 0, "maximum": 10, "amount": 3})", false},
        {"[1, 2]", false}, // JSON, but not an asset: left to whoever loads it
    };
    for (const Case& c : cases) {
        // Replaced before the new engine is made, so that no asset loaded from the former text is
        // in use.
        temp.Write("assets/data/Coins.json", c.text);
        MakeEngine(temp.Path() / "assets");
        if (!c.bRefused) {
            EXPECT_NO_THROW(Talvik::SaveSystem::LoadSaveableAssets(GetEngine().Assets())) << c.text;
            continue;
        }
        // Only a DataError is caught, so any other exception type fails the test.
        try {
            Talvik::SaveSystem::LoadSaveableAssets(GetEngine().Assets());
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const volley::DataError& error) {
            EXPECT_NE(std::string(error.what()).find("Coins.json: not valid JSON"), std::string::npos) << error.what();
        }
    }
}

TEST_F(SaveableTest, GameStartLoadsEverySaveableAssetOfTheBuild) {
    // The real assets: what `volley` loads before its first scene.
    MakeEngine(VOLLEY_SOURCE_ASSETS);
    EXPECT_EQ(Talvik::SaveSystem::LoadSaveableAssets(GetEngine().Assets()), 3); // Coins, LevelProgress, Upgrades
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
