#include "engine/io/AtomicFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#ifdef __linux__
#include <cstring>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

// A shim over the system calls that make a write durable: while a test records, each fsync and
// rename is noted (what it was called on, and for a file how much had reached it) before the
// real call runs. Otherwise it only passes the calls on.
namespace {
std::vector<std::string>* durabilityCalls = nullptr;

template <class Function>
Function RealCall(const char* name) {
    Function real = nullptr;
    void* found = dlsym(RTLD_NEXT, name);
    std::memcpy(&real, &found, sizeof real);
    return real;
}

std::string DescriptorPath(int descriptor) {
    char target[4096];
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), target, sizeof target);
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string("?");
}
} // namespace

extern "C" int fsync(int descriptor) {
    static const auto real = RealCall<int (*)(int)>("fsync");
    if (durabilityCalls) {
        struct stat status {};
        fstat(descriptor, &status);
        durabilityCalls->push_back(S_ISDIR(status.st_mode) ? "fsync folder " + DescriptorPath(descriptor)
                                                           : "fsync " + DescriptorPath(descriptor) + " holding " +
                                                                 std::to_string(status.st_size) + " bytes");
    }
    return real(descriptor);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto real = RealCall<int (*)(const char*, const char*)>("rename");
    if (durabilityCalls) durabilityCalls->push_back(std::string("rename ") + from + " to " + to);
    return real(from, to);
}
#endif

namespace volley {
namespace {

class AtomicFileTest : public testing::Test {
protected:
    // create_directory returns false when the name is already taken, so the loop draws new numbers
    // until the folder is truly new. Parallel runs therefore don't share files.
    void SetUp() override {
        std::random_device entropy;
        do {
            dir = std::filesystem::temp_directory_path() / ("volley-atomicfile-" + std::to_string(entropy()));
        } while (!std::filesystem::create_directory(dir));
    }
    void TearDown() override {
        // The overload with an error code doesn't throw, so a failed clean-up can't fail a test
        // that passed.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Entries in folder, to catch stray temporary files.
    int EntriesIn(const std::filesystem::path& folder) const {
        // Counts one level deep, and folders count as entries too.
        int count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
        return count;
    }

    std::filesystem::path dir;
};

// The message must let a player or a developer find the file and the cause.
void ExpectFailureNaming(const std::function<void()>& action, const std::filesystem::path& path) {
    // Catching std::runtime_error also covers std::filesystem::filesystem_error, which derives
    // from it. The message must contain the path and be more than 8 characters longer, which
    // leaves room for a cause.
    try {
        action();
        ADD_FAILURE() << "no exception for " << path;
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        EXPECT_GT(std::string(e.what()).size(), path.string().size() + 8) << "no OS error in: " << e.what();
    }
}

TEST_F(AtomicFileTest, RoundTripsBytesAndCreatesParents) {
    // The explicit length of 13 is needed because of the embedded zero byte, at which the plain
    // constructor would stop after "line\r\n".
    const std::string bytes("line\r\n\0\xff\x7f end", 13);
    const std::filesystem::path file = dir / "a" / "b" / "data.bin";
    WriteFileAtomically(file, bytes);
    EXPECT_EQ(ReadWholeFile(file), bytes);
    EXPECT_EQ(EntriesIn(file.parent_path()), 1) << "temporary file left behind";

    // The new contents are shorter than the old, so a tail of the first file would show up here.
    WriteFileAtomically(file, "short");
    EXPECT_EQ(ReadWholeFile(file), "short");

    WriteFileAtomically(file, "");
    // An empty file must read as an empty string, distinct from the nullopt that stands for a
    // missing file.
    std::optional<std::string> empty = ReadWholeFile(file);
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, "");
}

TEST_F(AtomicFileTest, LargeFilesSurviveTheRoundTrip) {
    std::string bytes(100000, '\0');
    // The pattern repeats after 251 bytes, a prime, so it doesn't line up with power-of-two
    // buffers. A block that is dropped, doubled or swapped changes the contents.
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
    const std::filesystem::path file = dir / "keep.txt";
    WriteFileAtomically(file, "old");
    // A folder under the fixed temporary name of older builds is nobody's business here.
    std::filesystem::create_directory(dir / "keep.txt.tmp");
    // Returning true makes the named step fail. The hook has to be cleared before the later write
    // of "new", which would otherwise fail as well.
    AtomicFile::SetFaultHookForTesting([](AtomicFile::Step step, const std::filesystem::path&) {
        return step == AtomicFile::Step::S_Write;
    });
    ExpectFailureNaming([&] { WriteFileAtomically(file, "new"); }, file);
    AtomicFile::SetFaultHookForTesting({});
    EXPECT_EQ(ReadWholeFile(file), "old");
    // The two entries are keep.txt and the folder keep.txt.tmp.
    EXPECT_EQ(EntriesIn(dir), 2) << "temporary file left behind";
    WriteFileAtomically(file, "new");
    EXPECT_EQ(ReadWholeFile(file), "new");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "keep.txt.tmp")) << "removed something it did not create";
}

TEST_F(AtomicFileTest, FailedRenameRemovesTheTemporaryFile) {
    const std::filesystem::path target = dir / "occupied";
    // A file can't be renamed over a folder that has something in it, so this write gets as far as
    // the last step before it fails.
    std::filesystem::create_directory(target);
    std::ofstream(target / "inside.txt") << "x";
    ExpectFailureNaming([&] { WriteFileAtomically(target, "bytes"); }, target);
    EXPECT_EQ(EntriesIn(dir), 1) << "temporary file left behind";
    EXPECT_TRUE(std::filesystem::exists(target / "inside.txt"));
}

TEST_F(AtomicFileTest, TwoWritersOfOnePathKeepApartAndTheLastCommitWins) {
    const std::filesystem::path file = dir / "save";
    {
        // Both writers are open at once, so a shared temporary name would mix their bytes. The
        // block ends before the entries are counted, so that both destructors have run by then.
        AtomicFile first(file);
        AtomicFile second(file);
        EXPECT_NE(first.TemporaryPath(), second.TemporaryPath());
        EXPECT_EQ(first.TemporaryPath().parent_path(), dir);
        const std::string a = "first writer", b = "second";
        first.Write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(a.data()), a.size()));
        second.Write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(b.data()), b.size()));
        first.Commit();
        EXPECT_EQ(ReadWholeFile(file), a);
        second.Commit();
    }
    EXPECT_EQ(ReadWholeFile(file), "second");
    EXPECT_EQ(EntriesIn(dir), 1);
}

TEST_F(AtomicFileTest, RemoveLeftoversTakesOnlyThisPathsTemporaryFiles) {
    struct Case {
        const char* name;
        bool bFolder;
        bool bRemoved;
    };
    // A leftover is a regular file named with ".tmp" alone or with ".tmp-" and six letters or
    // digits. Two or seven characters don't match, and a folder stays even when its name does.
    const Case cases[] = {
        {"save.tmp", false, true},         // the fixed name of older builds
        {"save.tmp-a1B2c3", false, true},  // a writer that never committed
        {"save", false, false},            {"save.tmp-ab", false, false}, {"save.tmp-a1B2c3x", false, false},
        {"other.tmp", false, false},       {"save.damaged", false, false}, {"save.tmp-d1r2c3", true, false},
    };
    for (const Case& c : cases) {
        if (c.bFolder) std::filesystem::create_directory(dir / c.name);
        else std::ofstream(dir / c.name) << "x";
    }
    EXPECT_EQ(AtomicFile::RemoveLeftovers(dir / "save"), 2);
    for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(dir / c.name), !c.bRemoved) << c.name;
}

// The browser build persists the data folder from here: it must hear of every committed file,
// once the new contents are readable under the name, and of no failed write.
TEST_F(AtomicFileTest, TheCommitListenerHearsOfCommittedFilesOnly) {
    const std::filesystem::path file = dir / "save.bin";
    std::vector<std::pair<std::filesystem::path, std::optional<std::string>>> heard;
    AtomicFile::SetCommitListener([&](const std::filesystem::path& path) { heard.emplace_back(path, ReadWholeFile(path)); });
    WriteFileAtomically(file, "one");
    for (AtomicFile::Step failing : {AtomicFile::Step::S_Write, AtomicFile::Step::S_Flush, AtomicFile::Step::S_Rename}) {
        AtomicFile::SetFaultHookForTesting([failing](AtomicFile::Step step, const std::filesystem::path&) { return step == failing; });
        EXPECT_THROW(WriteFileAtomically(file, "lost"), std::runtime_error);
    }
    AtomicFile::SetFaultHookForTesting({});
    { AtomicFile abandoned(file); }
    AtomicFile streamed(file);
    streamed.Write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("two"), 3));
    streamed.Commit();
    AtomicFile::SetCommitListener({});
    WriteFileAtomically(file, "three");

    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, file);
    EXPECT_EQ(heard[0].second, "one");
    EXPECT_EQ(heard[1].second, "two");
}

#ifdef __linux__
// The fault hook stands in for the calls in the other tests; here the real calls are watched.
// Only this order survives a power loss: the data on the disk before the rename makes it the
// file, and the folder synced after it, so that the rename itself stays.
TEST_F(AtomicFileTest, TheDataIsSyncedBeforeTheRenameAndTheFolderAfterIt) {
    const std::string folder = std::filesystem::canonical(dir).string();
    const std::string file = folder + "/save.bin";
    const std::string bytes(20000, 'v');
    auto expected = [&](const std::string& temporary) {
        return std::vector<std::string>{"fsync " + temporary + " holding " + std::to_string(bytes.size()) + " bytes",
                                        "rename " + temporary + " to " + file, "fsync folder " + folder};
    };
    std::vector<std::string> calls;
    durabilityCalls = &calls;
    WriteFileAtomically(file, bytes);
    durabilityCalls = nullptr;
    ASSERT_FALSE(calls.empty()) << "no fsync at all";
    const std::string temporary = calls[0].substr(6, calls[0].find(" holding") - 6);
    EXPECT_EQ(temporary.rfind(file + ".tmp-", 0), 0u) << calls[0];
    EXPECT_EQ(calls, expected(temporary));

    calls.clear();
    AtomicFile streamed(file);
    for (size_t at = 0; at < bytes.size(); at += 1000)
        streamed.Write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()) + at, 1000));
    durabilityCalls = &calls;
    streamed.Commit();
    durabilityCalls = nullptr;
    EXPECT_EQ(calls, expected(streamed.TemporaryPath().string()));
    EXPECT_EQ(ReadWholeFile(file), bytes);
}
#endif

TEST_F(AtomicFileTest, ParentThatIsAFileThrows) {
    // With a plain file in the parent's place the missing folders can't be made, and that file
    // must keep its contents.
    std::ofstream(dir / "plain") << "x";
    const std::filesystem::path child = dir / "plain" / "child.txt";
    ExpectFailureNaming([&] { WriteFileAtomically(child, "bytes"); }, child);
    EXPECT_EQ(ReadWholeFile(dir / "plain"), "x");
}

} // namespace
} // namespace volley
