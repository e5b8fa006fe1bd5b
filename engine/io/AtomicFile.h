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
/// or the new one, never a mix: writes "<name>.tmp" beside it, flushes it to disk, renames it
/// over path and syncs the directory. Creates missing parent directories. On failure removes
/// the temporary file, leaves any old file as it was and throws std::runtime_error (a
/// std::system_error) naming the path and the OS error.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

/// The whole file as bytes; nullopt if it does not exist. Throws std::runtime_error naming the
/// path and the OS error when it exists but cannot be read (a directory, no permission, ...).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

/// The streaming form of WriteFileAtomically, for contents too large to hold in memory.
///
///   AtomicFile out(savePath);          // opens "<savePath>.tmp"
///   out.Write(chunk); ...              // as often as needed
///   out.Commit();                      // flush, fsync, rename over savePath, fsync the folder
///
/// Until Commit() returns, path keeps its old contents (or stays absent). Destroying an
/// AtomicFile that was not committed, or whose Commit threw, removes the temporary file. Every
/// failure throws std::system_error naming the path and the OS error. One writer per path at a
/// time: two would share the temporary name.
class AtomicFile {
public:
    /// The points at which a test may make the write fail, in the order they happen.
    enum class Step { S_Open, S_Write, S_Flush, S_Sync, S_Rename, S_SyncDirectory };
    /// Returns true to make that step fail as if the OS had refused it (ENOSPC for writes, EIO
    /// otherwise). For tests of interrupted saves only; the game never sets one.
    using FaultHook = std::function<bool(Step step, const std::filesystem::path& path)>;

    /// Creates missing parent directories and opens the temporary file.
    explicit AtomicFile(std::filesystem::path path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void Write(std::span<const uint8_t> bytes);
    void Commit();

    const std::filesystem::path& Path() const { return path; }
    const std::filesystem::path& TemporaryPath() const { return temporary; }

    /// Installs (or, with an empty function, removes) the process-wide fault hook.
    static void SetFaultHookForTesting(FaultHook hook);

private:
    void Abandon() noexcept;

    std::filesystem::path path;
    std::filesystem::path temporary;
    std::FILE* file = nullptr;
    bool bCommitted = false;
};

} // namespace volley
