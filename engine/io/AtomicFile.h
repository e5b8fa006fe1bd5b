#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace volley {

/// Replaces path's contents with bytes so that a crash or power loss leaves either the old file
/// or the new one, never a mix: writes "<name>.tmp-XXXXXX" beside it, flushes it to disk, renames it
/// over path and syncs the directory. Creates missing parent directories. On failure removes
/// the temporary file, leaves any old file as it was and throws std::runtime_error (a
/// std::system_error) naming the path and the OS error.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

/// The whole file as bytes; nullopt if it does not exist. Throws std::runtime_error naming the
/// path and the OS error when it exists but cannot be read (a directory, no permission, ...).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

/// The streaming form of WriteFileAtomically, for contents too large to hold in memory.
///
///   AtomicFile out(savePath);          // opens "<savePath>.tmp-XXXXXX", a name of its own
///   out.Write(chunk); ...              // as often as needed
///   out.Commit();                      // flush, fsync, rename over savePath, fsync the folder
///
/// Until Commit() returns, path keeps its old contents (or stays absent). Destroying an
/// AtomicFile that was not committed, or whose Commit threw, removes the temporary file. Every
/// failure throws std::system_error naming the path and the OS error. Each writer gets its own
/// temporary name (created exclusively, owner read/write only), so two writers of one path
/// never write into each other's file; the last to commit wins.
class AtomicFile {
public:
    /// The points at which a test may make the write fail, in the order they happen; S_Read
    /// is ReadWholeFile's read.
    enum class Step { S_Open, S_Write, S_Flush, S_Sync, S_Rename, S_SyncDirectory, S_Read };
    /// Returns true to make that step fail as if the OS had refused it (ENOSPC for writes, EIO
    /// otherwise). For tests of interrupted saves only; the game never sets one.
    using FaultHook = std::function<bool(Step step, const std::filesystem::path& path)>;
    /// Told of each file committed, once it is in place under its name. The browser build
    /// copies the data folder to the page's persistent storage there; natively there is none.
    using CommitListener = std::function<void(const std::filesystem::path& path)>;

    /// Creates missing parent directories and opens the temporary file.
    explicit AtomicFile(std::filesystem::path path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void Write(std::span<const uint8_t> bytes);
    void Commit();

    const std::filesystem::path& Path() const { return path; }
    const std::filesystem::path& TemporaryPath() const { return temporary; }

    /// Removes what interrupted writers of `path` left: "<name>.tmp" (the fixed name older
    /// builds used) and "<name>.tmp-XXXXXX". Only where no writer of `path` can run: under
    /// DataFolderLock::WhenAlone in a data folder.
    /// Errors are ignored: a leftover that stays does no harm. Returns how many were removed.
    static int RemoveLeftovers(const std::filesystem::path& path);

    /// Installs (or, with an empty function, removes) the process-wide fault hook.
    static void SetFaultHookForTesting(FaultHook hook);
    /// Installs (or, with an empty function, removes) the process-wide commit listener.
    static void SetCommitListener(CommitListener listener);

private:
    void Abandon() noexcept;

    std::filesystem::path path;
    std::filesystem::path temporary;
    std::FILE* file = nullptr;
    bool bCommitted = false;
};

} // namespace volley
