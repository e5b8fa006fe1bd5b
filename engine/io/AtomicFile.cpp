/*
 * Bytes collect in a uniquely named temporary file beside the target and reach the final name only
 * by a rename within that directory. The constructor opens the file, Write appends to it, and
 * Commit flushes, syncs where fsync exists, closes and renames, in that order. An exception before
 * the rename leaves bCommitted false, so the destructor deletes the temporary file. The fault hook
 * and commit listener are process-wide state shared by the writers here, and ReadWholeFile asks
 * the hook too.
 */
#include "engine/io/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>
#include <system_error>

#if __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#define VOLLEY_HAS_FSYNC 1
#endif

namespace volley {

namespace {

AtomicFile::FaultHook& Hook() {
    // Built on first use, so code that runs during static initialization can install or query the
    // hook.
    static AtomicFile::FaultHook hook;
    return hook;
}

[[noreturn]] void Fail(std::string_view action, const std::filesystem::path& path, std::error_code error) {
    throw std::system_error(error, std::string(action) + " " + path.string());
}

// A failed stdio call need not set errno; a zero error code would read as success.
std::error_code LastError() {
    int code = errno;
    return code != 0 ? std::error_code(code, std::generic_category()) : std::make_error_code(std::errc::io_error);
}

// Shared by the constructor and RemoveLeftovers, which must agree on it; six more characters
// follow in a real name.
constexpr const char* TEMPORARY_SUFFIX = ".tmp-";

AtomicFile::CommitListener& Listener() {
    static AtomicFile::CommitListener listener;
    return listener;
}

bool Injected(AtomicFile::Step step, const std::filesystem::path& path) {
    // Calling an empty std::function would throw, so an unset hook is tested first and means no
    // fault.
    return Hook() && Hook()(step, path);
}

std::error_code InjectedError(AtomicFile::Step step) {
    return std::make_error_code(step == AtomicFile::Step::S_Write ? std::errc::no_space_on_device : std::errc::io_error);
}

} // namespace

void AtomicFile::SetFaultHookForTesting(FaultHook hook) {
    Hook() = std::move(hook);
}

void AtomicFile::SetCommitListener(CommitListener listener) {
    Listener() = std::move(listener);
}

AtomicFile::AtomicFile(std::filesystem::path target) : path(std::move(target)) {
    std::error_code error;
    const std::filesystem::path parent = path.parent_path();
    // A bare name such as "a.bin" has an empty parent path, which create_directories could not
    // create; the file then goes in the current directory.
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, error);
        if (error) Fail("cannot create the directory for", path, error);
    }
    if (Injected(Step::S_Open, path)) Fail("cannot write", path, InjectedError(Step::S_Open));
    // For "saves/a.bin" this gives "saves/a.bin.tmp-XXXXXX". mkstemp requires the six X at the
    // very end, and the fallback below overwrites those same six characters.
    std::string pattern = path.string() + TEMPORARY_SUFFIX + "XXXXXX";
    errno = 0;
#ifdef VOLLEY_HAS_FSYNC
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) Fail("cannot write", path, LastError());
    // mkstemp replaced the X characters in place, so the real name is known only now.
    temporary = pattern;
    file = fdopen(descriptor, "wb");
    if (!file) {
        // Taken before close, which may overwrite errno.
        const std::error_code openError = LastError();
        close(descriptor);
        // A constructor that throws never runs its own destructor, so the file mkstemp created has
        // to be removed here.
        Abandon();
        Fail("cannot write", path, openError);
    }
#else
    // No mkstemp: a random name, opened exclusively.
    static const char* LETTERS = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device entropy;
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        for (size_t i = pattern.size() - 6; i < pattern.size(); ++i) pattern[i] = LETTERS[entropy() % 36];
        errno = 0;
        // The "x" makes fopen fail if the name is already taken. Only that case (EEXIST) is worth
        // another random name; a different error ends the loop at once.
        file = std::fopen(pattern.c_str(), "wbx");
        if (!file && errno != EEXIST) break;
    }
    if (!file) Fail("cannot write", path, LastError());
    temporary = pattern;
#endif
}

int AtomicFile::RemoveLeftovers(const std::filesystem::path& target) {
    const std::string name = target.filename().string();
    const std::string fixed = name + ".tmp";
    const std::string prefix = name + TEMPORARY_SUFFIX;
    const std::filesystem::path parent = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    // Matches are collected first and deleted after the walk, so the directory does not change
    // under the iterator.
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(parent, error); !error && it != std::filesystem::directory_iterator();
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        // The length must fit exactly: for "a.bin" the prefix has 10 characters, so
        // "a.bin.tmp-k3x9q2" (16) matches and "a.bin.tmp-k3x9q27" (17) does not. Which six
        // characters follow is not checked.
        const bool bOurs = entry == fixed || (entry.size() == prefix.size() + 6 && entry.compare(0, prefix.size(), prefix) == 0);
        std::error_code typeError;
        if (bOurs && it->is_regular_file(typeError)) found.push_back(it->path());
    }
    int removed = 0;
    for (const std::filesystem::path& leftover : found) {
        std::error_code ignored;
        // remove returns false both on failure and when the entry is already gone, so neither is
        // counted.
        if (std::filesystem::remove(leftover, ignored)) ++removed;
    }
    return removed;
}

AtomicFile::~AtomicFile() {
    if (!bCommitted) Abandon();
}

void AtomicFile::Abandon() noexcept {
    if (file) {
        // Closed before the removal, since some systems refuse to delete an open file. The result
        // is ignored because the contents are being discarded.
        std::fclose(file);
        file = nullptr;
    }
    if (temporary.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
}

void AtomicFile::Write(std::span<const uint8_t> bytes) {
    // Commit clears file, so even an empty write after it is an error.
    if (!file) throw std::logic_error("AtomicFile::Write after Commit");
    if (bytes.empty()) return;
    if (Injected(Step::S_Write, path)) Fail("cannot write", path, InjectedError(Step::S_Write));
    errno = 0;
    // stdio buffers these bytes, so a full disk may show up only in Commit's fflush or fclose.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) Fail("cannot write", path, LastError());
}

void AtomicFile::Commit() {
    // Also reached when an earlier Commit failed at the close or the rename: file is null by then,
    // so Commit cannot be retried on the same object.
    if (!file) throw std::logic_error("AtomicFile::Commit called twice");
    errno = 0;
    if (Injected(Step::S_Flush, path)) Fail("cannot write", path, InjectedError(Step::S_Flush));
    // Must precede fsync, which covers only data already handed to the kernel and not what stdio
    // still buffers.
    if (std::fflush(file) != 0) Fail("cannot write", path, LastError());
#ifdef VOLLEY_HAS_FSYNC
    // Without this, a power loss soon after the rename can leave an empty file under the final
    // name on some file systems: the rename reached the disk before the data did.
    if (Injected(Step::S_Sync, path)) Fail("cannot write", path, InjectedError(Step::S_Sync));
    if (fsync(fileno(file)) != 0) Fail("cannot write", path, LastError());
#endif
    std::FILE* closing = file;
    // Cleared before fclose because the stream is gone even when fclose fails; otherwise Abandon
    // would close it a second time.
    file = nullptr;
    errno = 0;
    if (std::fclose(closing) != 0) Fail("cannot write", path, LastError());
    std::error_code error;
    if (Injected(Step::S_Rename, path)) Fail("cannot write", path, InjectedError(Step::S_Rename));
    std::filesystem::rename(temporary, path, error);
    if (error) Fail("cannot write", path, error);
    // From here on the destructor leaves things alone, even if the listener or the directory sync
    // throws.
    bCommitted = true;
    // Before the directory sync, whose failure only reports lost durability: the file is in place.
    if (Listener()) Listener()(path);
#ifdef VOLLEY_HAS_FSYNC
    // The rename lives in the directory; until the directory is synced a power loss may undo it.
    // The new file is already in place, so a failure here only reports lost durability.
    const std::filesystem::path parent = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    if (Injected(Step::S_SyncDirectory, path)) Fail("cannot sync the directory of", path, InjectedError(Step::S_SyncDirectory));
    const int directory = open(parent.string().c_str(), O_RDONLY | O_DIRECTORY);
    if (directory < 0) Fail("cannot sync the directory of", path, LastError());
    // Some file systems cannot sync a directory at all (EINVAL); there is nothing more to do.
    const int result = fsync(directory);
    // Evaluated before close, which may change errno.
    const std::error_code syncError = result != 0 && errno != EINVAL ? LastError() : std::error_code();
    close(directory);
    if (syncError) Fail("cannot sync the directory of", path, syncError);
#endif
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    AtomicFile out(path);
    // Write ignores an empty span, but Commit still runs, so empty bytes produce an empty file.
    out.Write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    out.Commit();
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    errno = 0;
    std::FILE* file = std::fopen(path.string().c_str(), "rb");
    if (!file) {
        // Only a missing file is a normal answer; other open failures throw, so a caller does not
        // mistake an unreadable file for an absent one.
        if (errno == ENOENT) return std::nullopt;
        Fail("cannot read", path, LastError());
    }
    if (Injected(AtomicFile::Step::S_Read, path)) {
        std::fclose(file);
        Fail("cannot read", path, InjectedError(AtomicFile::Step::S_Read));
    }
    std::string bytes;
    char buffer[16384];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
    // A directory opens fine on POSIX and fails only here, with EISDIR.
    bool bFailed = std::ferror(file) != 0;
    // Saved before fclose can change errno; it means something only if bFailed is set.
    std::error_code error = LastError();
    std::fclose(file);
    if (bFailed) Fail("cannot read", path, error);
    return bytes;
}

} // namespace volley
