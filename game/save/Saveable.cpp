#include "game/save/Saveable.h"

#include "game/save/CryptoHelpException.h"
#include "game/save/Encryption.h"
#include "game/save/SaveKeys.h"
#include "game/save/SavePassphrase.h"
#include "game/save/TextEncryption.h"

#include "engine/core/TypeName.h"
#include "engine/crypto/OpenSslError.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolderLock.h"
#include "engine/io/WriteFailures.h"

#include <sstream>
#include <system_error>

namespace Talvik::SaveSystem {

namespace {

void ReadPayload(std::span<const uint8_t> payload, const Saveable::ReadAction& readAction) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(payload.data()), payload.size()), std::ios::binary);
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
        volley::LogCurrentException();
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

void Saveable::RemoveLeftovers() {
    // The plain payload file of older builds, and half-written containers of a crash; only
    // when no other game on the folder could be writing one of them right now.
    volley::DataFolderLock::WhenAlone(std::filesystem::path(_filePath).parent_path(), [this] {
        std::error_code error;
        if (std::filesystem::is_regular_file(_tempFilePath, error)) std::filesystem::remove(_tempFilePath, error);
        volley::AtomicFile::RemoveLeftovers(_filePath);
    });
}

void Saveable::Save(const WriteAction& writeAction) {
    if (_filePath.empty() || _tempFilePath.empty()) return;
    if (!keptBecause.empty()) {
        // The save on disk could not be read at start; what is in memory are defaults, and
        // writing them would destroy it. Said once per run.
        if (!bToldKept)
            volley::Log::Warning("Not saving " + assetName + ": its saved file could not be read at start and is kept (" +
                                 keptBecause + ").");
        bToldKept = true;
        return;
    }
    std::ostringstream buffer(std::ios::binary);
    volley::BinaryWriter writer(buffer);
    if (writeAction) writeAction(writer);
    writer.Flush();
    const std::string payload = buffer.str();
    volley::Log::Info("Saving..");
    SaveKeys& keys = SaveKeys::For(Password);
    const std::vector<uint8_t> container = Encryption::EncryptBytes(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(payload.data()), payload.size()), keys.WritingKey(),
        keys.NewNonces());
    try {
        volley::WriteFileAtomically(
            _filePath, std::string_view(reinterpret_cast<const char*>(container.data()), container.size()));
    } catch (const std::system_error& failure) {
        // A full or read-only disk fails every save of the run: said once, then counted. The
        // error still leaves the setter, as every save error does; the boundary that catches
        // it adds no second line.
        const std::string message = "Could not save " + assetName + ": " + failure.what() +
                                    ". The value is kept in memory only; later failed writes of this file are counted.";
        volley::WriteFailures::Failed(_filePath, message);
        throw volley::AlreadyReportedError(message);
    }
    volley::WriteFailures::Succeeded(_filePath);
}

void Saveable::Load(const ReadAction& readAction) {
    if (_filePath.empty() || _tempFilePath.empty()) return;
    RemoveLeftovers();
    std::optional<std::string> stored;
    std::string readError;
    try {
        stored = volley::ReadWholeFile(_filePath);
    } catch (const std::system_error& failure) {
        readError = volley::DescribeException(failure);
    }
    if (!readError.empty()) {
        // Not the container's fault (a disk error, no permission): the next start may well
        // read it, so nothing may overwrite it in this run.
        keptBecause = readError;
        volley::Log::Warning("Could not read the saved file for: " + assetName +
                             ". The file is kept and not overwritten in this run.\nError: " + readError);
        return;
    }
    if (!stored) return;

    std::vector<uint8_t> payload;
    std::string reason;
    try {
        Encryption::DecryptBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(stored->data()), stored->size()),
                                 SaveKeys::For(Password).Source(), payload);
    } catch (const CryptoHelpException& failure) {
        reason = volley::DescribeException(failure);
    } catch (const volley::OpenSslError& failure) {
        reason = volley::DescribeException(failure);
    } catch (const volley::EndOfStreamError& failure) {
        reason = volley::DescribeException(failure);
    }

    if (!reason.empty()) {
        // Kept under one fixed name rather than deleted, so the save can still be recovered.
        const std::string damaged = DamagedFilePath();
        std::error_code error;
        std::filesystem::rename(_filePath, damaged, error);
        if (error) {
            const std::string moveError = error.message();
            std::filesystem::remove(_filePath, error);
            volley::Log::Warning("An error occured while decrypting the saved file for: " + assetName +
                                 ". File is deleted (it could not be moved to " + damaged + ": " + moveError + ")." +
                                 "\nError: " + reason);
        } else {
            volley::Log::Warning("An error occured while decrypting the saved file for: " + assetName +
                                 ". File is moved to " + damaged + "." + "\nError: " + reason);
        }
        // Nothing of a rejected container is applied. When nothing was decrypted at all the
        // reader meets the end of the data, and that error ends the enabling step as before.
        if (payload.empty()) ReadPayload(payload, readAction);
        return;
    }
    ReadPayload(payload, readAction);
    volley::Log::Info("Loading...");
}

} // namespace Talvik::SaveSystem
