#pragma once
// Saveable: a data asset that keeps its values in its own encrypted save file in the per-user
// data directory (Engine::Current().Config().dataDir).
//
// File names: S = SO::TextEncryption::Encrypt(asset name, pass phrase);
//   <dataDir>/S                the container (see Encryption.h)
//   <dataDir>/S.tmp-XXXXXX     the next container, only during a Save (one name per writer)
//   <dataDir>/S.damaged        the last container that failed its checks, kept for recovery
// The payload stays in memory. Older builds passed it through a plain file <dataDir>/tempS and
// wrote the next container to S.tmp; a load removes such leftovers of a crash, when no other
// game holds the data folder (DataFolderLock).
//
// A save replaces S atomically: a crash or a full disk mid-save leaves the old save loadable.
// A container that fails its checks is moved aside to S.damaged and nothing of it is applied.
// A save file that cannot be read (an I/O error, no permission) stays in place, and the asset
// does not save again in that run: its values are defaults, and writing them would destroy the
// save. Assets of the same name share one file. With no engine or an engine without a data
// directory, the paths stay empty and nothing is saved or loaded.

#include "game/core/EngineTypes.h"

#include "engine/data/DataAsset.h"
#include "engine/io/BinaryReader.h"
#include "engine/io/BinaryWriter.h"

#include <functional>
#include <string>

namespace Talvik::SaveSystem {

class Saveable : public volley::DataAsset {
public:
    using WriteAction = std::function<void(volley::BinaryWriter&)>;
    using ReadAction = std::function<void(volley::BinaryReader&)>;

    /// Deletes the save file if the paths are set and it exists; the values in memory stay.
    void RemoveStoredFile();

    /// Empty until Initialize ran.
    const std::string& FilePath() const { return _filePath; }
    /// Where older builds kept the plain payload during a save or load; removed at load.
    const std::string& TempFilePath() const { return _tempFilePath; }
    /// Why the stored file is kept and not overwritten in this run (a load could not read
    /// it); empty while saving is allowed. Stays set for the life of the asset.
    const std::string& KeptBecause() const { return keptBecause; }
    /// Where a rejected container is moved; empty until Initialize ran.
    std::string DamagedFilePath() const;

    /// Re-runs the enabling step, as the engine does once after loading the asset's fields:
    /// paths anew, then the subclass's load. Errors are caught and logged here, the callback
    /// boundary of the asset.
    void Enable();

protected:
    /// Computes the paths and reads the pass-phrase setting for the asset name `s`.
    void Initialize(const std::string& s);
    /// Writes the payload through `writeAction` (may be empty) into a new container. Errors
    /// escape to the caller; a failed write leaves the old save and escapes as a
    /// volley::AlreadyReportedError, having been logged once per file until a write succeeds and
    /// counted after that (volley::WriteFailures). Does nothing without paths or after a load
    /// found the save unreadable.
    void Save(const WriteAction& writeAction);
    /// Reads the payload through `readAction` (may be empty) when a save file exists.
    void Load(const ReadAction& readAction);

    /// The enabling step of the concrete asset: Initialize, then Load.
    virtual void OnEnable() {}
    void OnLoaded() override;

private:
    void RemoveLeftovers();

    std::string _filePath;
    std::string _tempFilePath;
    std::string assetName;
    // The save pass phrase; never logged.
    std::string Password;
    std::string keptBecause;
    bool bToldKept = false;
};

} // namespace Talvik::SaveSystem
