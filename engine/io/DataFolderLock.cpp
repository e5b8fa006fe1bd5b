#include "engine/io/DataFolderLock.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

#if __has_include(<sys/file.h>)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#define VOLLEY_HAS_FLOCK 1
#endif

namespace volley {

namespace {

#ifdef VOLLEY_HAS_FLOCK
std::vector<const DataFolderLock*>& Holds() {
    // Never destroyed: an engine that lives in a static (a fuzz target's world) is destroyed at
    // exit after a list made here would be.
    static auto* holds = new std::vector<const DataFolderLock*>();
    return *holds;
}

int OpenLockFile(const std::filesystem::path& folder) {
    const std::string file = (folder / DataFolderLock::FILE_NAME).string();
    int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    // flock works on a descriptor open for reading alone: a read-only folder keeps its lock.
    if (descriptor < 0) descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    return descriptor;
}

int Flock(int descriptor, int operation) {
    int result = 0;
    do {
        result = flock(descriptor, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

bool SameFile(int a, int b) {
    struct stat first {}, second {};
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
#endif

} // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
#ifdef VOLLEY_HAS_FLOCK
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    descriptor = OpenLockFile(folder);
    if (descriptor < 0) return;
    if (Flock(descriptor, LOCK_SH) != 0) {
        close(descriptor);
        descriptor = -1;
        return;
    }
    Holds().push_back(this);
#else
    (void)folder;
#endif
}

DataFolderLock::~DataFolderLock() {
#ifdef VOLLEY_HAS_FLOCK
    if (descriptor < 0) return;
    std::vector<const DataFolderLock*>& holds = Holds();
    holds.erase(std::remove(holds.begin(), holds.end(), this), holds.end());
    close(descriptor);
#endif
}

bool DataFolderLock::WhenAlone(const std::filesystem::path& folder, const std::function<void()>& sweep) {
#ifdef VOLLEY_HAS_FLOCK
    const int probe = OpenLockFile(folder);
    if (probe < 0) return false;
    const DataFolderLock* hold = nullptr;
    for (const DataFolderLock* candidate : Holds())
        if (SameFile(candidate->descriptor, probe)) hold = candidate;
    if (!hold) {
        // Nobody in this process writes there: the probe itself takes the lock for the sweep.
        const bool bAlone = Flock(probe, LOCK_EX | LOCK_NB) == 0;
        try {
            if (bAlone) sweep();
        } catch (...) {
            close(probe);
            throw;
        }
        close(probe);
        return bAlone;
    }
    close(probe);
    // Our own shared lock becomes exclusive only if no other game holds one. A failed
    // conversion drops the shared lock, so it is taken again either way; in the gap another
    // game may sweep, which is harmless: nothing of ours is being written.
    const bool bAlone = Flock(hold->descriptor, LOCK_EX | LOCK_NB) == 0;
    try {
        if (bAlone) sweep();
    } catch (...) {
        Flock(hold->descriptor, LOCK_SH);
        throw;
    }
    Flock(hold->descriptor, LOCK_SH);
    return bAlone;
#else
    // No locks to be had: a folder of one game, as in the browser.
    sweep();
    return true;
#endif
}

} // namespace volley
