#include "engine/io/AtomicFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>

namespace volley {
namespace {

class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::random_device entropy;
        do {
            dir = std::filesystem::temp_directory_path() / ("volley-atomicfile-" + std::to_string(entropy()));
        } while (!std::filesystem::create_directory(dir));
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Entries in folder, to catch stray temporary files.
    int EntriesIn(const std::filesystem::path& folder) const {
        int count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
        return count;
    }

    std::filesystem::path dir;
};

// The message must let a player or a developer find the file and the cause.
void ExpectFailureNaming(const std::function<void()>& action, const std::filesystem::path& path) {
    try {
        action();
        ADD_FAILURE() << "no exception for " << path;
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        EXPECT_GT(std::string(e.what()).size(), path.string().size() + 8) << "no OS error in: " << e.what();
    }
}

TEST_F(AtomicFileTest, RoundTripsBytesAndCreatesParents) {
    const std::string bytes("line\r\n\0\xff\x7f end", 13);
    const std::filesystem::path file = dir / "a" / "b" / "data.bin";
    WriteFileAtomically(file, bytes);
    EXPECT_EQ(ReadWholeFile(file), bytes);
    EXPECT_EQ(EntriesIn(file.parent_path()), 1) << "temporary file left behind";

    WriteFileAtomically(file, "short");
    EXPECT_EQ(ReadWholeFile(file), "short");

    WriteFileAtomically(file, "");
    std::optional<std::string> empty = ReadWholeFile(file);
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, "");
}

TEST_F(AtomicFileTest, LargeFilesSurviveTheRoundTrip) {
    std::string bytes(100000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 % 251);
    WriteFileAtomically(dir / "big.bin", bytes);
    EXPECT_EQ(ReadWholeFile(dir / "big.bin"), bytes);
}

TEST_F(AtomicFileTest, MissingFileReadsAsNothingButOtherFailuresThrow) {
    EXPECT_EQ(ReadWholeFile(dir / "absent.txt"), std::nullopt);
    EXPECT_EQ(ReadWholeFile(dir / "no" / "such" / "dir.txt"), std::nullopt);
    ExpectFailureNaming([&] { ReadWholeFile(dir); }, dir);
}

TEST_F(AtomicFileTest, FailedWriteThrowsAndLeavesTheOldFile) {
    // The temporary name is taken by a directory, so the write fails before the rename.
    const std::filesystem::path file = dir / "keep.txt";
    WriteFileAtomically(file, "old");
    std::filesystem::create_directory(dir / "keep.txt.tmp");
    ExpectFailureNaming([&] { WriteFileAtomically(file, "new"); }, file);
    EXPECT_EQ(ReadWholeFile(file), "old");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "keep.txt.tmp")) << "removed something it did not create";
}

TEST_F(AtomicFileTest, FailedRenameRemovesTheTemporaryFile) {
    const std::filesystem::path target = dir / "occupied";
    std::filesystem::create_directory(target);
    std::ofstream(target / "inside.txt") << "x";
    ExpectFailureNaming([&] { WriteFileAtomically(target, "bytes"); }, target);
    EXPECT_FALSE(std::filesystem::exists(dir / "occupied.tmp"));
    EXPECT_TRUE(std::filesystem::exists(target / "inside.txt"));
}

TEST_F(AtomicFileTest, ParentThatIsAFileThrows) {
    std::ofstream(dir / "plain") << "x";
    const std::filesystem::path child = dir / "plain" / "child.txt";
    ExpectFailureNaming([&] { WriteFileAtomically(child, "bytes"); }, child);
    EXPECT_EQ(ReadWholeFile(dir / "plain"), "x");
}

} // namespace
} // namespace volley
