#include "engine/io/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define VOLLEY_HAS_FSYNC 1
#endif

namespace volley {

namespace {

[[noreturn]] void Fail(std::string_view action, const std::filesystem::path& path, std::error_code error) {
    throw std::runtime_error(std::string(action) + " " + path.string() + ": " + error.message());
}

// A failed stdio call need not set errno; a zero error code would read as success.
std::error_code LastError() {
    int code = errno;
    return code != 0 ? std::error_code(code, std::generic_category()) : std::make_error_code(std::errc::io_error);
}

// Writes and flushes to the device; returns the first error, or none. Removes the file again
// if it created it and then failed, so that no half-written temporary stays behind.
std::error_code WriteAndSync(const std::filesystem::path& path, std::string_view bytes) {
    errno = 0;
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file) return LastError();
    std::error_code error;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) error = LastError();
    if (!error && std::fflush(file) != 0) error = LastError();
#ifdef VOLLEY_HAS_FSYNC
    // Without this, a power loss soon after the rename can leave an empty file under the final
    // name on some file systems: the rename reached the disk before the data did.
    if (!error && fsync(fileno(file)) != 0) error = LastError();
#endif
    if (std::fclose(file) != 0 && !error) error = LastError();
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    return error;
}

} // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code error;
    std::filesystem::path parent = path.parent_path();
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, error);
        if (error) Fail("cannot create the directory for", path, error);
    }
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    error = WriteAndSync(temporary, bytes);
    if (error) Fail("cannot write", path, error);
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        Fail("cannot write", path, error);
    }
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    errno = 0;
    std::FILE* file = std::fopen(path.string().c_str(), "rb");
    if (!file) {
        if (errno == ENOENT) return std::nullopt;
        Fail("cannot read", path, LastError());
    }
    std::string bytes;
    char buffer[16384];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
    // A directory opens fine on POSIX and fails only here, with EISDIR.
    bool bFailed = std::ferror(file) != 0;
    std::error_code error = LastError();
    std::fclose(file);
    if (bFailed) Fail("cannot read", path, error);
    return bytes;
}

} // namespace volley
