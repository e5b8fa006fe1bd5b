#include "game/save/SavePassphrase.h"

#include "game/save/SaveEnvironment.h"
#include "game/save/SaveTestData.h"

#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

class SavePassphraseTest : public testing::Test {
protected:
    savetest::PassphraseEnvironment environment;
    testsupport::TempDir temp;
    // Built from temp, so it must stay declared after it. The folder itself is not created here,
    // which leaves that to Resolve or to the test.
    std::filesystem::path dataDir = temp.Path() / "volley";
};

TEST_F(SavePassphraseTest, FirstRunCreatesAPrivateRandomSettingAndKeepsUsingIt) {
    const std::string first = SavePassphrase::Resolve(dataDir);
    ASSERT_EQ(first.size(), 44u);
    for (char c : first) EXPECT_TRUE(c > ' ' && c <= '~') << int(c);

    const std::filesystem::path file = dataDir / SavePassphrase::FILE_NAME;
    struct stat status {};
    ASSERT_EQ(stat(file.string().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(SavePassphrase::Resolve(dataDir), first);
    EXPECT_NE(SavePassphrase::Resolve(temp.Path() / "other"), first);
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        EXPECT_EQ(entry.path().filename(), SavePassphrase::FILE_NAME) << "stray file";
}

TEST_F(SavePassphraseTest, EnvironmentWinsOverTheFile) {
    const std::string fromFile = SavePassphrase::Resolve(dataDir);
    environment.Set("from the environment");
    EXPECT_EQ(SavePassphrase::Resolve(dataDir), "from the environment");
    environment.Set("");
    EXPECT_EQ(SavePassphrase::Resolve(dataDir), fromFile) << "an empty variable counts as unset";
}

TEST_F(SavePassphraseTest, ExistingFileIsReadAndTightened) {
    std::filesystem::create_directories(dataDir);
    const std::filesystem::path file = dataDir / SavePassphrase::FILE_NAME;
    // Only the first line is the phrase, and its carriage return is dropped too.
    savetest::WriteBytes(file, "hand-written phrase\r\nignored\n");
    // Opened up on purpose, so that the 0600 below can only come from Resolve.
    chmod(file.string().c_str(), 0644);
    EXPECT_EQ(SavePassphrase::Resolve(dataDir), "hand-written phrase");
    struct stat status {};
    ASSERT_EQ(stat(file.string().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// How it was found: a directory there was made drw-------, a link's target was made 0600.
// Anything but a regular file is refused by name, and nothing there or behind it changes.
TEST_F(SavePassphraseTest, OnlyARegularFileIsReadAndNothingElseIsTouched) {
    std::filesystem::create_directories(dataDir);
    const std::filesystem::path file = dataDir / SavePassphrase::FILE_NAME;
    const std::filesystem::path target = temp.Path() / "elsewhere";
    auto mode = [](const std::filesystem::path& path) {
        struct stat status {};
        return lstat(path.string().c_str(), &status) == 0 ? status.st_mode & 0777 : 0u;
    };
    struct Case {
        const char* kind;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a directory", [&] { std::filesystem::create_directory(file); chmod(file.string().c_str(), 0755); }},
        {"a symbolic link", [&] { std::filesystem::create_symlink(target, file); }},
        {"a symbolic link", [&] { std::filesystem::create_symlink(temp.Path() / "nowhere", file); }},
        {"a named pipe", [&] { mkfifo(file.string().c_str(), 0644); }},
    };
    savetest::WriteBytes(target, "a phrase kept elsewhere\n");
    chmod(target.string().c_str(), 0644);
    for (const Case& c : cases) {
        std::filesystem::remove_all(file);
        c.make();
        const unsigned before = mode(file);
        try {
            SavePassphrase::Resolve(dataDir);
            ADD_FAILURE() << c.kind << " accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(file.string() + " is " + c.kind + ", not a regular file"), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(mode(file), before) << c.kind;
        EXPECT_EQ(mode(target), 0644u) << c.kind;
        EXPECT_EQ(savetest::ReadBytes(target), "a phrase kept elsewhere\n");
        EXPECT_FALSE(std::filesystem::exists(temp.Path() / "nowhere")) << "created through a dangling link";
    }
}

TEST_F(SavePassphraseTest, EmptyFileIsAnErrorNotAReplacement) {
    // Replacing it would make every earlier save unreachable.
    std::filesystem::create_directories(dataDir);
    savetest::WriteBytes(dataDir / SavePassphrase::FILE_NAME, "");
    EXPECT_THROW(SavePassphrase::Resolve(dataDir), std::runtime_error);
    // Still zero bytes, so no new phrase was written before the throw.
    EXPECT_EQ(std::filesystem::file_size(dataDir / SavePassphrase::FILE_NAME), 0u);
}

TEST_F(SavePassphraseTest, GeneratedPhrasesDiffer) {
    EXPECT_NE(SavePassphrase::Generate(), SavePassphrase::Generate());
}

} // namespace
