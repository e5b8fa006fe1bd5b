#include "engine/io/Preferences.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolderLock.h"
#include "engine/io/TestLogSink.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace volley {
namespace {

class PreferencesTest : public testing::Test {
protected:
    void SetUp() override {
        std::random_device entropy;
        do {
            dir = std::filesystem::temp_directory_path() / ("volley-preferences-" + std::to_string(entropy()));
        } while (!std::filesystem::create_directory(dir));
        file = dir / "prefs.json";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    void WriteRaw(const std::filesystem::path& path, const std::string& bytes) const {
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // file before a Preferences opens it. Binary mode keeps them unchanged.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Throws, and so fails the test, if the file is missing or isn't valid JSON.
    nlohmann::json Stored() const { return nlohmann::json::parse(ReadWholeFile(file).value()); }

    // As a member it records from before SetUp until the test is over, so messages logged on
    // opening are caught too.
    TestLogSink log;
    std::filesystem::path dir;
    std::filesystem::path file;
};

TEST_F(PreferencesTest, MissingFileMeansNoValuesAndNoNoise) {
    Preferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("volume"));
    EXPECT_EQ(prefs.GetInt("volume"), 0);
    EXPECT_EQ(prefs.GetInt("volume", 7), 7);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(std::filesystem::exists(file)) << "reading alone must not create the file";
}

TEST_F(PreferencesTest, ValuesAreWrittenThroughAndSurviveARestart) {
    {
        Preferences prefs(file);
        prefs.SetInt("level", 3);
        prefs.SetInt("level", 4);
        prefs.SetInt("lowest", INT_MIN);
        prefs.SetInt("highest", INT_MAX);
        // Written at once: another reader sees the change without any flush or destruction.
        EXPECT_EQ(Preferences(file).GetInt("level"), 4);
    }
    Preferences reloaded(file);
    EXPECT_EQ(reloaded.GetInt("level"), 4);
    EXPECT_EQ(reloaded.GetInt("lowest"), INT_MIN);
    EXPECT_EQ(reloaded.GetInt("highest"), INT_MAX);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferencesTest, DeletionsPersist) {
    Preferences prefs(file);
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.DeleteKey("a");
    // Deleting a key that doesn't exist must do no harm to the others.
    prefs.DeleteKey("never-set");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_FALSE(Preferences(file).HasKey("a"));
    EXPECT_EQ(Preferences(file).GetInt("b"), 2);
    prefs.DeleteAll();
    EXPECT_FALSE(Preferences(file).HasKey("b"));
    // Deleting everything leaves a file with an empty object.
    EXPECT_EQ(Stored(), nlohmann::json::object());
}

TEST_F(PreferencesTest, DamagedFileIsReportedAndMovedAsideBeforeAnyWrite) {
    // Valid JSON that isn't an object counts as damaged too, as do an invalid UTF-8 key and a
    // number beyond a double. The last entry nests 100000 arrays, which could exhaust the stack of
    // a reader that recurses.
    const std::string damaged[] = {
        "not json", "", "{\"a\": 1", "[1, 2]", "42", "\"text\"", "null", "{\"\xff\": 1}", "{\"a\": 1e999}",
        "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
    };
    for (const std::string& content : damaged) {
        // Starting from an empty folder matters, as a damaged copy from the previous round would
        // push the next one to a numbered name.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        WriteRaw(file, content);
        log.Clear();

        Preferences prefs(file);
        EXPECT_TRUE(log.Contains(LogChannel::LC_Warning, "preferences file " + file.string() + " is damaged ("))
            << content;
        EXPECT_TRUE(log.Contains("starting with no stored values")) << content;
        EXPECT_EQ(log.Count(LogChannel::LC_Error), 0) << content;
        EXPECT_FALSE(prefs.HasKey("a")) << content;

        prefs.SetInt("a", 5);
        EXPECT_EQ(ReadWholeFile(dir / "prefs.json.damaged"), content) << "the damaged bytes are kept";
        EXPECT_EQ(Preferences(file).GetInt("a"), 5) << content;
    }
}

TEST_F(PreferencesTest, AnEarlierDamagedCopyIsNeverOverwritten) {
    WriteRaw(file, "first");
    // A temporary Preferences reads the damaged file, and its first save moves that file aside and
    // writes a good one. The next WriteRaw then damages the good one again.
    Preferences(file).SetInt("x", 1);
    WriteRaw(file, "second");
    Preferences(file).SetInt("x", 2);
    WriteRaw(file, "third");
    Preferences(file).SetInt("x", 3);
    EXPECT_EQ(ReadWholeFile(dir / "prefs.json.damaged"), "first");
    EXPECT_EQ(ReadWholeFile(dir / "prefs.json.damaged.2"), "second");
    EXPECT_EQ(ReadWholeFile(dir / "prefs.json.damaged.3"), "third");
}

TEST_F(PreferencesTest, EntriesThatAreNotInt32AreSkippedByNameAndKept) {
    // The limits of a 32-bit int are accepted and the values one step beyond are not. 2.0 is
    // skipped although it is whole, because JSON parsing makes it a floating-point number.
    WriteRaw(file, R"({"ok": 1, "min": -2147483648, "max": 2147483647,
        "text": "x", "fraction": 1.5, "whole float": 2.0, "big": 2147483648, "small": -2147483649,
        "huge": 18446744073709551615, "flag": true, "none": null, "list": [1], "object": {"a": 1}})");
    Preferences prefs(file);
    EXPECT_EQ(prefs.GetInt("ok"), 1);
    EXPECT_EQ(prefs.GetInt("min"), INT_MIN);
    EXPECT_EQ(prefs.GetInt("max"), INT_MAX);
    const char* skipped[] = {
        "text", "fraction", "whole float", "big", "small", "huge", "flag", "none", "list", "object",
    };
    for (const char* key : skipped) {
        EXPECT_FALSE(prefs.HasKey(key)) << key;
        EXPECT_TRUE(log.Contains(LogChannel::LC_Warning, std::string("\"") + key + "\"")) << key;
    }
    // One warning for each of the ten skipped entries. The file as a whole isn't treated as
    // damaged.
    EXPECT_EQ(log.Count(LogChannel::LC_Warning), 10);
    EXPECT_FALSE(log.Contains("damaged"));

    // This save rewrites the file, so the skipped entries survive only if the store carries them
    // along.
    prefs.SetInt("new", 9);
    nlohmann::json stored = Stored();
    EXPECT_EQ(stored["text"], "x");
    EXPECT_EQ(stored["big"], 2147483648LL);
    EXPECT_EQ(stored["object"], nlohmann::json({{"a", 1}}));
    EXPECT_EQ(stored["new"], 9);

    prefs.SetInt("text", 4);   // an int replaces the odd entry
    EXPECT_EQ(Preferences(file).GetInt("text"), 4);
}

TEST_F(PreferencesTest, FailedWriteIsLoggedAndTheValueKept) {
    // A plain file in the parent's place makes the save fail, whatever rights the user running the
    // test has.
    WriteRaw(dir / "blocker", "a file where a directory should be");
    const std::filesystem::path unreachable = dir / "blocker" / "prefs.json";
    Preferences prefs(unreachable);
    EXPECT_NO_THROW(prefs.SetInt("volume", 80));
    EXPECT_EQ(prefs.GetInt("volume"), 80);
    EXPECT_EQ(log.Count(LogChannel::LC_Error), 1);
    EXPECT_TRUE(log.Contains(LogChannel::LC_Error, unreachable.string()));
}

TEST_F(PreferencesTest, UnreadableFileIsReportedAndNeverWrittenOver) {
    std::filesystem::create_directory(file);   // a directory where the file should be
    std::ofstream(file / "precious.txt") << "x";
    Preferences prefs(file);
    EXPECT_EQ(log.Count(LogChannel::LC_Error), 1);
    EXPECT_TRUE(log.Contains(LogChannel::LC_Error, file.string()));
    prefs.SetInt("volume", 80);
    EXPECT_EQ(prefs.GetInt("volume"), 80);
    // The count is still the one from opening. After a failed read the store stops saving, because
    // it doesn't know what it would replace.
    EXPECT_EQ(log.Count(LogChannel::LC_Error), 1) << "a save was attempted";
    EXPECT_TRUE(std::filesystem::exists(file / "precious.txt"));
}

// How it was found: a kill at the rename left "prefs.json.tmp-XXXXXX" for good. The next load
// removes it, unless another game holds the folder and the file may be its write in progress.
TEST_F(PreferencesTest, WhatAKillAtTheRenameLeftIsRemovedByTheNextLoneStart) {
    Preferences(file).SetInt("level", 3);
    const pid_t killed = fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        AtomicFile::SetFaultHookForTesting([](AtomicFile::Step step, const std::filesystem::path&) {
            if (step == AtomicFile::Step::S_Rename) kill(getpid(), SIGKILL);
            return false;
        });
        Preferences(file).SetInt("level", 4);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto leftovers = [&] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            count += entry.path().filename().string().rfind("prefs.json.tmp-", 0) == 0;
        return count;
    };
    ASSERT_EQ(leftovers(), 1);

    // Another game on the folder (a lock of its own, as a second process would have).
    const int other = open((dir / DataFolderLock::FILE_NAME).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_SH), 0);
    EXPECT_EQ(Preferences(file).GetInt("level"), 3);
    EXPECT_EQ(leftovers(), 1) << "taken from under another game";
    close(other);

    {
        DataFolderLock ours(dir); // as the game holds it
        EXPECT_EQ(Preferences(file).GetInt("level"), 3);
        EXPECT_EQ(leftovers(), 0);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferencesTest, AnEmptyPathKeepsValuesInMemoryWithoutNoise) {
    // The braces matter: with parentheses this line would declare a function instead of an object.
    Preferences prefs{std::filesystem::path()};
    prefs.SetInt("volume", 80);
    EXPECT_EQ(prefs.GetInt("volume"), 80);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
} // namespace volley
