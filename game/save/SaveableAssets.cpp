#include "game/save/SaveableAssets.h"

#include "game/core/EngineTypes.h"
#include "game/save/CryptoHelpException.h"
#include "game/save/Encryption.h"
#include "game/save/SaveKeys.h"
#include "game/save/SavePassphrase.h"
#include "game/save/Saveable.h"

#include "engine/data/AssetStore.h"
#include "engine/data/JsonFile.h"
#include "engine/data/TypeRegistry.h"
#include "engine/io/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Talvik::SaveSystem {

namespace {

// The asset type a data file names, or "" when it is an object without a type. A file that is
// not JSON at all (cut short, say) is refused here: skipping it would leave a saveable asset
// at its defaults without a word.
std::string TypeOf(const std::filesystem::path& file, const std::string& displayName) {
    const nlohmann::json document = volley::ReadJsonFile(file, displayName);
    if (!document.is_object()) return {};
    const auto type = document.find("type");
    return type != document.end() && type->is_string() ? type->get<std::string>() : std::string();
}

bool IsSaveableType(const volley::TypeRegistry& registry, const std::string& type) {
    if (type.empty()) return false;
    const std::unique_ptr<volley::DataAsset> probe = registry.CreateAsset(type);
    return dynamic_cast<const Saveable*>(probe.get()) != nullptr;
}

// Could `file` be a save container of some asset? Its name is a storage name (letters and
// digits) and its size one a container can have.
bool LooksLikeASave(const std::filesystem::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name == SavePassphrase::FILE_NAME) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c)) return false;
    std::error_code error;
    if (!entry.is_regular_file(error)) return false;
    const uintmax_t size = entry.file_size(error);
    return !error && size >= 96 && (size - 32) % 16 == 0;
}

// Saves made under another pass phrase have other names, so nothing loads them and nothing
// touches them; without a word the player would just see every value reset. When the folder
// holds containers that are none of this build's and fail the tag check under this pass
// phrase, say so once.
void WarnAboutForeignSaves(const std::set<std::string>& ownFiles) {
    if (!Engine::Exists()) return;
    const std::filesystem::path dataDir = Engine::Current().Config().dataDir;
    if (dataDir.empty() || ownFiles.empty()) return;
    std::string password;
    try {
        password = SavePassphrase::Resolve(dataDir);
    } catch (const std::exception&) {
        return; // the assets' own loads have reported it
    }
    int unreadable = 0;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(dataDir, error); !error && it != std::filesystem::directory_iterator();
         it.increment(error)) {
        if (!LooksLikeASave(*it) || ownFiles.count(it->path().string())) continue;
        std::optional<std::string> bytes;
        try {
            bytes = volley::ReadWholeFile(it->path());
        } catch (const std::exception&) {
            continue;
        }
        if (!bytes) continue;
        std::vector<uint8_t> payload;
        try {
            Encryption::DecryptBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()),
                                     SaveKeys::For(password).Source(), payload);
        } catch (const CryptoHelpException& failure) {
            // Failed at the tag: nothing decrypted. That is what another pass phrase gives.
            if (payload.empty() && std::string(failure.what()) == "File destroyed") ++unreadable;
        } catch (const std::exception&) {
        }
    }
    if (unreadable > 0)
        volley::Log::Warning("The saves in " + dataDir.string() + " cannot be read with this pass phrase (" +
                             std::to_string(unreadable) + (unreadable == 1 ? " file" : " files") +
                             "). They are kept; with the pass phrase they were made with, the game reads them again.");
}

} // namespace

int LoadSaveableAssets(volley::AssetStore& store) {
    // No assets folder: a relative "data" would land in the working directory.
    if (store.Directory().empty()) return 0;
    const std::filesystem::path dataFolder = store.Directory() / "data";
    std::error_code error;
    if (!std::filesystem::is_directory(dataFolder, error)) return 0;
    std::vector<std::string> names;
    for (auto it = std::filesystem::recursive_directory_iterator(dataFolder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError) || it->path().extension() != ".json") continue;
        if (!IsSaveableType(store.Registry(), TypeOf(it->path(), store.DisplayPath(it->path())))) continue;
        std::filesystem::path relative = it->path().lexically_relative(dataFolder);
        relative.replace_extension();
        names.push_back(relative.generic_string());
    }
    std::sort(names.begin(), names.end());
    std::set<std::string> ownFiles;
    for (const std::string& name : names) {
        const auto* saveable = dynamic_cast<const Saveable*>(&store.LoadAsset(name));
        if (saveable && !saveable->FilePath().empty()) ownFiles.insert(saveable->FilePath());
    }
    WarnAboutForeignSaves(ownFiles);
    return static_cast<int>(names.size());
}

} // namespace Talvik::SaveSystem
