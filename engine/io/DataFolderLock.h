#pragma once

#include <filesystem>
#include <functional>

namespace volley {

/// Keeps games that share a data folder from removing each other's files mid-write.
///
/// Every game holds a shared lock on "<folder>/volley.lock" (flock) for as long as it may write
/// there. Removing what interrupted writers left is only safe when no other game holds it:
/// WhenAlone runs such a sweep under the exclusive lock, or not at all. Two games on one folder
/// both play and both save; for each file the last one to save wins. The kernel drops the lock
/// of a game that crashed, so a crash never keeps the next start from sweeping.
class DataFolderLock {
public:
    static constexpr const char* FILE_NAME = "volley.lock";

    /// Takes the shared lock, creating the folder and the lock file when missing. A folder
    /// where the lock cannot be had (read-only, no locks) is still usable: only the sweeps
    /// are skipped.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Whether this process holds the folder's shared lock.
    bool Held() const { return descriptor >= 0; }

    /// Runs `sweep` when no other process holds the folder's lock, and returns whether it ran.
    /// Must not be called while this process has a write in progress in the folder. Uses this
    /// process's hold of the folder when there is one, else locks it for the sweep alone.
    static bool WhenAlone(const std::filesystem::path& folder, const std::function<void()>& sweep);

private:
    int descriptor = -1;
};

} // namespace volley
