#pragma once
// SavePassphrase: the setting that keys every save file and its name.
//
// Looked up in this order, on every call:
//   1. the environment variable VOLLEY_SAVE_PASSPHRASE, when set and not empty;
//   2. the settings file "save-passphrase" in the per-user data directory (its first line);
//      anything there but a regular file (a directory, a symbolic link, ...) is refused as it is;
//   3. neither: a new random pass phrase of 44 printable ASCII characters is created, stored
//      in that file (owner read/write only) and used from then on.
// Changing the pass phrase makes earlier saves unreachable: their names and keys differ.
//
// The pass phrase is a secret. Never log it, show it or put it in an error message.

#include <filesystem>
#include <string>

class SavePassphrase {
public:
    SavePassphrase() = delete;

    static constexpr const char* ENVIRONMENT_VARIABLE = "VOLLEY_SAVE_PASSPHRASE";
    static constexpr const char* FILE_NAME = "save-passphrase";
    static constexpr size_t GENERATED_LENGTH = 44;

    /// The pass phrase for saves under `dataDir`, creating the settings file when needed (and
    /// `dataDir` with it). Throws std::runtime_error when the file exists but cannot be read or
    /// holds no pass phrase, or cannot be created; the message never holds the pass phrase.
    static std::string Resolve(const std::filesystem::path& dataDir);

    /// A fresh random pass phrase: GENERATED_LENGTH characters from '!' to '~' (no spaces),
    /// uniformly drawn from the secure generator.
    static std::string Generate();
};
