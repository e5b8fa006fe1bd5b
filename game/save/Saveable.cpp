#include "game/save/Saveable.h"

#include "game/save/CryptoHelpException.h"
#include "game/save/Encryption.h"
#include "game/save/SavePassphrase.h"
#include "game/save/TextEncryption.h"

#include "engine/core/TypeName.h"
#include "engine/crypto/OpenSslError.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace Talvik::SaveSystem {

namespace {

// Removes the plain payload file on every way out of a Save or Load.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& file) : path(file) {}
    ~TemporaryFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

private:
    std::filesystem::path path;
};

void ReadPayload(const std::string& file, const Saveable::ReadAction& readAction) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::system_error(errno, std::generic_category(), "cannot open " + file);
    volley::BinaryReader reader(in);
    if (readAction) readAction(reader);
}

} // namespace

void Saveable::OnLoaded() {
    Enable();
}

void Saveable::Enable() {
    try {
        OnEnable();
    } catch (...) {
        volley::Log::Error(volley::DescribeCurrentException());
    }
}

void Saveable::Initialize(const std::string& s) {
    _filePath.clear();
    _tempFilePath.clear();
    Password.clear();
    assetName = s;
    if (!Engine::Exists()) return;
    const std::filesystem::path dataDir = Engine::Current().Config().dataDir;
    if (dataDir.empty()) return;
    Password = SavePassphrase::Resolve(dataDir);
    const std::string storageName = SO::TextEncryption::Encrypt(s, Password);
    _filePath = (dataDir / storageName).string();
    _tempFilePath = (dataDir / ("temp" + storageName)).string();
}

std::string Saveable::DamagedFilePath() const {
    return _filePath.empty() ? std::string() : _filePath + ".damaged";
}

void Saveable::RemoveStoredFile() {
    if (_filePath.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(_filePath, ignored);
}

void Saveable::Save(const WriteAction& writeAction) {
    if (_filePath.empty() || _tempFilePath.empty()) return;
    std::filesystem::create_directories(std::filesystem::path(_tempFilePath).parent_path());
    TemporaryFile plain(_tempFilePath);
    {
        std::ofstream out(_tempFilePath, std::ios::binary | std::ios::trunc);
        if (!out) throw std::system_error(errno, std::generic_category(), "cannot create " + _tempFilePath);
        volley::BinaryWriter writer(out);
        if (writeAction) writeAction(writer);
        writer.Flush();
        out.close();
        if (!out) throw std::runtime_error("cannot write " + _tempFilePath);
    }
    volley::Log::Info("Saving..");
    Encryption::EncryptFile(_tempFilePath, _filePath, Password);
}

void Saveable::Load(const ReadAction& readAction) {
    if (_filePath.empty() || _tempFilePath.empty()) return;
    std::error_code error;
    if (!std::filesystem::exists(_filePath, error)) {
        if (error)
            volley::Log::Warning("Could not read the saved file for: " + assetName + ". The file is kept." +
                                 "\nError: " + error.message());
        return;
    }
    TemporaryFile plain(_tempFilePath);
    Rejection rejection = Rejection::R_None;
    std::string reason;
    try {
        Encryption::DecryptFile(_filePath, _tempFilePath, Password);
    } catch (const CryptoHelpException& failure) {
        rejection = Rejection::R_Rejected;
        reason = volley::DescribeException(failure);
    } catch (const volley::OpenSslError& failure) {
        rejection = Rejection::R_Rejected;
        reason = volley::DescribeException(failure);
    } catch (const volley::EndOfStreamError& failure) {
        rejection = Rejection::R_Rejected;
        reason = volley::DescribeException(failure);
    } catch (const std::system_error& failure) {
        rejection = Rejection::R_ReadFailed;
        reason = volley::DescribeException(failure);
    }

    if (rejection == Rejection::R_ReadFailed) {
        // Not the container's fault: the next start may well read it.
        volley::Log::Warning("Could not read the saved file for: " + assetName + ". The file is kept." +
                             "\nError: " + reason);
        return;
    }
    if (rejection == Rejection::R_Rejected) {
        volley::Log::Warning("An error occured while decrypting the saved file for: " + assetName +
                             ". File is deleted." + "\nError: " + reason);
        // Kept under one fixed name rather than deleted, so the save can still be recovered.
        const std::string damaged = DamagedFilePath();
        std::filesystem::rename(_filePath, damaged, error);
        if (error) {
            volley::Log::Warning("Could not move the damaged save file aside: " + error.message());
            std::filesystem::remove(_filePath, error);
        } else {
            volley::Log::Info("The damaged save file was kept as " + std::filesystem::path(damaged).filename().string());
        }
        // Nothing of a rejected container is applied. When nothing was decrypted at all the
        // reader meets the end of the data, and that error ends the enabling step as before.
        std::error_code sizeError;
        if (std::filesystem::file_size(_tempFilePath, sizeError) == 0 && !sizeError) ReadPayload(_tempFilePath, readAction);
        return;
    }
    ReadPayload(_tempFilePath, readAction);
    volley::Log::Info("Loading...");
}

} // namespace Talvik::SaveSystem
