#include "SaveTool.h"

#include "game/save/CryptoHelpException.h"
#include "game/save/Encryption.h"
#include "game/save/SavePassphrase.h"
#include "game/save/TextEncryption.h"

#include "engine/crypto/OpenSslError.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/BinaryReader.h"
#include "engine/io/DataDirectory.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include <stdlib.h>
#include <unistd.h>

namespace {

const char* USAGE =
    "usage: volley-save [--data-dir DIR] COMMAND\n"
    "  name ASSET        print the storage name of the save file of data asset ASSET\n"
    "  show FILE         decrypt the save container FILE and print its payload: an integer\n"
    "                    for a 4-byte payload, hex for any other size. With --data-dir, a\n"
    "                    relative FILE not found as given is looked for in DIR\n"
    "  encrypt IN OUT    write the container of the plain file IN to OUT\n"
    "  decrypt IN OUT    write the payload of the container IN to OUT (only when it passes\n"
    "                    every check; OUT is left alone otherwise)\n"
    "options:\n"
    "  --data-dir DIR    per-user data folder whose pass-phrase setting to use\n"
    "                    (default: the game's, $XDG_DATA_HOME/volley, else\n"
    "                    ~/.local/share/volley)\n"
    "  --help            show this text\n"
    "The pass phrase is the game's: $VOLLEY_SAVE_PASSPHRASE when set, else the file\n"
    "save-passphrase in the data folder, created on first use.\n"
    "Exit codes: 0 done, 1 failed (a rejected container, a file error), 2 usage error.\n";

// Not derived from std::exception, so it needs its own handler in RunSaveTool, the one that also
// prints the usage text and returns 2.
struct UsageError {
    std::string message;
};

// A private temporary file: created 0600 by mkstemp in `folder`, removed when this goes.
class ScratchFile {
public:
    explicit ScratchFile(const std::filesystem::path& folder, const std::string& stem) {
        // mkstemp needs the six X's at the end and overwrites them in place with the name it
        // chose, so the pattern is a modifiable string that afterwards holds the real path.
        std::string pattern = (folder / (stem + "XXXXXX")).string();
        const int descriptor = mkstemp(pattern.data());
        if (descriptor < 0) throw std::system_error(errno, std::generic_category(), "cannot create a file in " + folder.string());
        // Only the reserved name is needed; later steps open the file by path.
        close(descriptor);
        path = pattern;
    }
    ~ScratchFile() {
        if (path.empty()) return;
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    // A copy would remove the same file a second time, or remove it while the other object still
    // uses it.
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::filesystem::path& Path() const { return path; }
    /// Moves the file to `target`; it is no longer removed.
    void MoveTo(const std::filesystem::path& target) {
        // If the rename throws, `path` is still set and the destructor removes the file. Clearing
        // it afterwards marks the file as handed over.
        std::filesystem::rename(path, target);
        path.clear();
    }

private:
    std::filesystem::path path;
};

std::string ReadAll(const std::filesystem::path& file) {
    std::optional<std::string> bytes = volley::ReadWholeFile(file);
    if (!bytes) throw std::runtime_error("cannot open " + file.string() + ": no such file");
    return *bytes;
}

std::string FormatPayload(const std::string& bytes) {
    if (bytes.size() == 4) {
        // The cast to a signed type lets negative values print as such: 0xFFFFFFFF comes out as
        // -1.
        const int32_t value = static_cast<int32_t>(
            volley::BinaryReader::DecodeUInt32(reinterpret_cast<const uint8_t*>(bytes.data())));
        return std::to_string(value);
    }
    static const char* DIGITS = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // Taking each byte as unsigned keeps the index within 0 to 15. Byte 0x3F gives 3 and 15,
    // written "3f"; an empty payload gives an empty string.
    for (unsigned char byte : bytes) {
        hex += DIGITS[byte >> 4];
        hex += DIGITS[byte & 15];
    }
    return hex;
}

// IV and salt, then whole blocks: at least the 64 bytes of the smallest record.
bool HasContainerSize(const std::filesystem::path& file) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file, error);
    // 96 and 112 bytes pass, since 64 and 80 are multiples of 16. 100 bytes fail with 4 left over,
    // and a file whose size cannot be read fails too.
    return !error && size >= 96 && (size - 32) % 16 == 0;
}

// Where `show` reads FILE: as given, else (relative, with --data-dir) in the data folder, so
// the name that `name` prints is enough. Only where to look changes: FILE may name any file.
std::filesystem::path ContainerToShow(const std::string& file, const std::optional<std::filesystem::path>& dataDir) {
    const std::filesystem::path given = file;
    std::error_code error;
    if (!dataDir || given.is_absolute() || std::filesystem::exists(given, error)) return given;
    const std::filesystem::path inDataDir = *dataDir / given;
    if (std::filesystem::exists(inDataDir, error)) return inDataDir;
    throw std::runtime_error("cannot open " + file + ": no such file, here or in " + dataDir->string());
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    const std::filesystem::path parent = file.parent_path();
    // A bare name such as "out.bin" has an empty parent path, which stands for the current folder.
    return parent.empty() ? std::filesystem::path(".") : parent;
}

// DecryptFile with the game's two verdicts for what the cipher library would otherwise report
// in its own words: a container cut short or with bytes added. A size no container can have
// is "File size mismatch"; anything else the library refuses (the padding) "File destroyed".
void Decrypt(const std::filesystem::path& in, const std::filesystem::path& out, const std::string& password) {
    try {
        Encryption::DecryptFile(in, out, password);
    } catch (const volley::OpenSslError&) {
        throw CryptoHelpException(HasContainerSize(in) ? "File destroyed" : "File size mismatch");
    } catch (const volley::EndOfStreamError&) {
        throw CryptoHelpException(HasContainerSize(in) ? "File destroyed" : "File size mismatch");
    }
}

} // namespace

// Stops at the first problem and reports it in `error` without throwing. Options may stand before,
// between or after the command words, and a repeated --data-dir overrides the earlier one.
SaveToolCommand ParseSaveToolCommandLine(const std::vector<std::string>& args) {
    SaveToolCommand parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            parsed.bHelp = true;
            return parsed;
        }
        if (arg == "--data-dir") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                parsed.error = "--data-dir needs a folder";
                return parsed;
            }
            // Steps over the folder, so the loop does not read it as a command word.
            parsed.dataDir = args[++i];
        } else if (arg.rfind("--data-dir=", 0) == 0) {
            // "--data-dir=" is 11 characters long, so a length of exactly 11 means that no folder
            // follows.
            if (arg.size() == 11) {
                parsed.error = "--data-dir needs a folder";
                return parsed;
            }
            parsed.dataDir = arg.substr(11);
        } else if (arg == "--") {
            // Everything after "--" is taken literally, which allows file names that begin with a
            // dash. A lone "-" is an ordinary word even without it.
            parsed.words.insert(parsed.words.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        } else if (arg.size() > 1 && arg[0] == '-') {
            parsed.error = "unknown option " + arg;
            return parsed;
        } else {
            parsed.words.push_back(arg);
        }
    }
    if (parsed.words.empty()) {
        parsed.error = "no command given";
        return parsed;
    }
    const std::string& command = parsed.words[0];
    // Counts the command word itself, with 0 for an unknown command. "encrypt a" has 2 words where
    // 3 are wanted, so the message says that encrypt takes 2 arguments.
    const size_t wanted = command == "name" || command == "show" ? 2 : command == "encrypt" || command == "decrypt" ? 3 : 0;
    if (wanted == 0) {
        parsed.error = "unknown command \"" + command + "\"";
    } else if (parsed.words.size() != wanted) {
        parsed.error = command + " takes " + std::to_string(wanted - 1) + (wanted == 2 ? " argument" : " arguments");
    }
    return parsed;
}

namespace {

// `subject` names the container being read, for the error line.
int Run(const std::vector<std::string>& args, std::ostream& out, std::string& subject) {
    const SaveToolCommand parsed = ParseSaveToolCommandLine(args);
    if (parsed.bHelp) {
        out << USAGE;
        return 0;
    }
    if (!parsed.error.empty()) throw UsageError{parsed.error};
    const std::optional<std::filesystem::path>& dataDir = parsed.dataDir;
    const std::vector<std::string>& words = parsed.words;
    const std::string& command = words[0];

    const std::string password = SavePassphrase::Resolve(dataDir ? *dataDir : volley::DefaultDataDirectory());
    if (command == "name") {
        out << SO::TextEncryption::Encrypt(words[1], password) << "\n";
    } else if (command == "show") {
        const std::filesystem::path container = ContainerToShow(words[1], dataDir);
        ScratchFile plain(std::filesystem::temp_directory_path(), "volley-save-show-");
        subject = container.string();
        Decrypt(container, plain.Path(), password);
        out << FormatPayload(ReadAll(plain.Path())) << "\n";
    } else if (command == "encrypt") {
        Encryption::EncryptFile(words[1], words[2], password);
    } else {
        // Decrypted beside OUT and moved over it only when every check passed, so a rejected
        // container never leaves half a payload under OUT's name.
        const std::filesystem::path target = words[2];
        std::string stem = target.filename().string();
        stem.insert(0, 1, '.');
        stem += ".part-";
        ScratchFile plain(FolderOf(target), stem);
        subject = words[1];
        Decrypt(words[1], plain.Path(), password);
        plain.MoveTo(target);
    }
    return 0;
}

} // namespace

// The handler for CryptoHelpException stands before the general one so that its line can include
// the container's name. Other standard exceptions, such as file errors, carry their whole message
// themselves.
int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string subject;
    try {
        return Run(args, out, subject);
    } catch (const UsageError& error) {
        err << "volley-save: " << error.message << "\n" << USAGE;
        return 2;
    } catch (const CryptoHelpException& error) {
        // The container's own verdict, as the game reports it.
        err << "volley-save: " << subject << ": " << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        err << "volley-save: " << error.what() << "\n";
        return 1;
    }
}
