#include "game/save/SavePassphrase.h"

#include "engine/crypto/SecureRandom.h"
#include "engine/io/Log.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

[[noreturn]] void RefuseNotARegularFile(const std::filesystem::path& file, const char* kind) {
    throw std::runtime_error("the save pass phrase file " + file.string() + " is " + kind +
                             ", not a regular file; it is left as it is. Put the pass phrase in a plain file there");
}

// Only a regular file is read, and only the file opened is tightened: the checks and the
// chmod go through one descriptor, never through the name again, so nothing the name
// points to (a directory, a link's target) is changed.
std::string ReadSettingsFile(const std::filesystem::path& file) {
    // O_NONBLOCK: a named pipe there must not hang the start.
    const int descriptor = open(file.string().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        const int error = errno;
        if (error == ELOOP) RefuseNotARegularFile(file, "a symbolic link");
        throw std::system_error(error, std::generic_category(), "cannot read the save pass phrase file " + file.string());
    }
    struct Closer {
        int descriptor;
        ~Closer() { close(descriptor); }
    } closer{descriptor};
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot read the save pass phrase file " + file.string());
    if (!S_ISREG(status.st_mode)) RefuseNotARegularFile(file, KindOf(status.st_mode));
    // The pass phrase is readable by anyone who can read this file; keep it to the owner.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0 && fchmod(descriptor, S_IRUSR | S_IWUSR) == 0)
        volley::Log::Warning("The save pass phrase file " + file.string() + " was readable by others; it is now private");
    std::string text;
    char buffer[4096];
    while (text.find('\n') == std::string::npos) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) throw std::system_error(errno, std::generic_category(), "cannot read the save pass phrase file " + file.string());
        if (count == 0) break;
        text.append(buffer, static_cast<size_t>(count));
    }
    std::string line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) throw std::runtime_error("the save pass phrase file " + file.string() + " holds no pass phrase");
    return line;
}

void WriteAll(int descriptor, const std::string& text, const std::filesystem::path& file) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = write(descriptor, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) throw std::system_error(errno, std::generic_category(), "cannot write " + file.string());
        written += static_cast<size_t>(count);
    }
}

// link() fails this way where the file system has no hard links: the browser's (EMLINK), FAT
// (EPERM), some network shares.
bool HasNoHardLinks(int error) {
    return error == EMLINK || error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

// Writes a whole temporary file first and links it into place, so that a crash never leaves a
// half-written pass phrase and two processes starting at once agree on one.
std::string CreateSettingsFile(const std::filesystem::path& file) {
    const std::string passphrase = SavePassphrase::Generate();
    std::filesystem::path temporary = file;
    // Appended piece by piece: GCC 12 at -O3 flags `"." + std::string` with a bogus -Wrestrict.
    temporary += ".";
    temporary += std::to_string(getpid());
    temporary += ".tmp";
    const int descriptor = open(temporary.string().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0) throw std::system_error(errno, std::generic_category(), "cannot create " + file.string());
    try {
        WriteAll(descriptor, passphrase + "\n", file);
        if (fsync(descriptor) != 0) throw std::system_error(errno, std::generic_category(), "cannot write " + file.string());
    } catch (...) {
        close(descriptor);
        unlink(temporary.string().c_str());
        throw;
    }
    close(descriptor);
    int linked = link(temporary.string().c_str(), file.string().c_str());
    int linkError = errno;
    if (linked != 0 && HasNoHardLinks(linkError)) {
        // Still never half-written, but two first starts at the same moment could each keep
        // their own phrase: only where the file system leaves no other way.
        std::error_code error;
        if (std::filesystem::exists(file, error)) {
            linkError = EEXIST;
        } else {
            linked = rename(temporary.string().c_str(), file.string().c_str());
            linkError = errno;
        }
    }
    unlink(temporary.string().c_str());
    if (linked != 0) {
        if (linkError == EEXIST) return ReadSettingsFile(file);
        throw std::system_error(linkError, std::generic_category(), "cannot create " + file.string());
    }
    const int directory = open(file.parent_path().string().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        fsync(directory);
        close(directory);
    }
    volley::Log::Info("Created a new save pass phrase in " + file.string());
    return passphrase;
}

} // namespace

std::string SavePassphrase::Generate() {
    // 94 characters from '!' (33) to '~' (126). Bytes of 188 and above are redrawn so that
    // every character is equally likely.
    constexpr int FIRST = 33;
    constexpr int COUNT = 94;
    constexpr int LIMIT = 256 - 256 % COUNT;
    std::string passphrase;
    passphrase.reserve(GENERATED_LENGTH);
    uint8_t pool[64];
    while (passphrase.size() < GENERATED_LENGTH) {
        volley::FillSecureRandom(pool);
        for (uint8_t byte : pool) {
            if (byte >= LIMIT || passphrase.size() == GENERATED_LENGTH) continue;
            passphrase += static_cast<char>(FIRST + byte % COUNT);
        }
    }
    return passphrase;
}

std::string SavePassphrase::Resolve(const std::filesystem::path& dataDir) {
    if (const char* fromEnvironment = std::getenv(ENVIRONMENT_VARIABLE); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    const std::filesystem::path file = dataDir / FILE_NAME;
    std::error_code error;
    // Whatever is there, a dangling link too, is read or refused, never replaced.
    const std::filesystem::file_status found = std::filesystem::symlink_status(file, error);
    if (std::filesystem::exists(found)) return ReadSettingsFile(file);
    if (error && found.type() != std::filesystem::file_type::not_found)
        throw std::system_error(error, "cannot read the save pass phrase file " + file.string());
    std::filesystem::create_directories(dataDir, error);
    if (error) throw std::system_error(error, "cannot create the data directory " + dataDir.string());
    return CreateSettingsFile(file);
}
