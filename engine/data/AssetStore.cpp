/*
 * Turns asset names into JSON files under the assets directory, builds each object on first
 * request and answers later requests from a map. Loading can recurse, because a reference field
 * met by JsonFieldReader calls back into LoadTemplate or LoadAsset. Names being built sit in
 * loading, which is how a cycle is noticed. A template enters its map before it is built, a data
 * asset only after its fields were read and OnLoaded accepted it.
 */
#include "engine/data/AssetStore.h"

#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/data/NodeBuilder.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/JsonFile.h"

#include <nlohmann/json.hpp>

namespace volley {

// The registry and settings are held by reference, so both must outlive the store.
AssetStore::AssetStore(std::filesystem::path assetsDir, const TypeRegistry& types, const BuildSettings& settings)
    : directory(std::move(assetsDir)), registry(types), build(settings) {}

AssetStore::~AssetStore() = default;

std::string AssetStore::DisplayPath(const std::filesystem::path& file) const {
    if (directory.empty()) return file.string();
    // Measured from the parent so the folder's own name stays visible: with directory game/assets,
    // the file game/assets/data/a.json shows as assets/data/a.json.
    const std::filesystem::path relative = file.lexically_relative(directory.parent_path());
    if (relative.empty() || relative.native().rfind("..", 0) == 0) return file.string();
    return relative.string();
}

// Appends the extension and never replaces one, so "a.b" gives a.b.json; a slash in the name leads
// to a subfolder. The name is not checked here, so callers pass it through IsSafeRelativePath
// first.
std::filesystem::path AssetStore::FileFor(const char* folder, std::string_view name) const {
    return directory / folder / (std::string(name) + ".json");
}

void AssetStore::ThrowWrongType(std::string_view name, const std::string& expected) const {
    throw DataError(DisplayPath(FileFor("data", name)), "", "type", "asset is not a " + expected);
}

Template& AssetStore::LoadTemplate(std::string_view name, bool allowLoading) {
    if (auto it = templates.find(name); it != templates.end()) {
        // Found but still in loading means the root is not set yet, so only a caller that merely
        // keeps the address may have it.
        if (loading.count(name) && !allowLoading)
            throw DataError(DisplayPath(FileFor("templates", name)), "", "", "template \"" + std::string(name) + "\" contains itself");
        return *it->second;
    }
    if (!IsSafeRelativePath(name))
        throw DataError(DisplayPath(directory / "templates"), "", "", "\"" + std::string(name) + "\" is not a valid template name");
    const std::filesystem::path file = FileFor("templates", name);
    if (!std::filesystem::exists(file))
        throw DataError(DisplayPath(file), "", "", "unknown template \"" + std::string(name) + "\" (file not found)");
    // Registered before building so a reference field may name the template it sits in.
    auto made = std::make_unique<Template>(std::string(name), nullptr);
    Template& result = *made;
    templates.emplace(std::string(name), std::move(made));
    loading.insert(std::string(name));
    try {
        NodeBuilder builder(*this, file, -1, NodeBuilder::Mode::NBM_Template);
        builder.BuildAll();
        result.root = builder.TakeRoot();
    } catch (...) {
        // Both entries go, so a later request reads the file again and does not receive a template
        // without a root.
        loading.erase(loading.find(name));
        templates.erase(templates.find(name));
        throw;
    }
    loading.erase(loading.find(name));
    return result;
}

DataAsset& AssetStore::LoadAsset(std::string_view name) {
    if (auto it = dataAssets.find(name); it != dataAssets.end()) return *it->second;
    if (!IsSafeRelativePath(name))
        throw DataError(DisplayPath(directory / "data"), "", "", "\"" + std::string(name) + "\" is not a valid asset name");
    const std::filesystem::path file = FileFor("data", name);
    const std::string fileName = DisplayPath(file);
    // Also catches longer loops: if a names b and b names a, the second request for a arrives
    // while the first is still reading fields.
    if (loading.count(name)) throw DataError(fileName, "", "", "asset \"" + std::string(name) + "\" refers to itself");
    const nlohmann::json document = ReadJsonFile(file, fileName, "unknown asset \"" + std::string(name) + "\" (file not found)");
    if (!document.is_object()) throw DataError(fileName, "", "", "expected an object");
    auto type = document.find("type");
    if (type == document.end() || !type->is_string()) throw DataError(fileName, "", "type", "expected the asset type name");
    std::unique_ptr<DataAsset> asset = registry.CreateAsset(type->get<std::string>());
    if (!asset) throw DataError(fileName, "", "type", "unknown asset type \"" + type->get<std::string>() + "\"");
    asset->name = std::string(name);
    std::vector<PendingRef> refs;
    std::vector<PendingCall> calls;
    loading.insert(std::string(name));
    try {
        // The type key was read above, so it is passed as already consumed and RejectUnknownKeys
        // lets it through.
        JsonFieldReader reader(document, FieldContext{fileName, "", type->get<std::string>()}, *this, refs, calls, {"type"});
        try {
            asset->Describe(reader);
        } catch (const nlohmann::json::exception& error) {
            throw DataError(fileName, "", type->get<std::string>(), error.what());
        }
        reader.RejectUnknownKeys();
        // Nothing here resolves queued names, so the lists serve only to report the first
        // offending field.
        if (!refs.empty()) throw DataError(fileName, "", refs.front().field, "a data asset cannot refer to scene nodes");
        if (!calls.empty()) throw DataError(fileName, "", calls.front().field, "a data asset cannot wire calls");
    } catch (...) {
        // Left behind, the name would make the next attempt look like a self-reference.
        loading.erase(loading.find(name));
        throw;
    }
    loading.erase(loading.find(name));
    // Checked before it is stored, so an asset that rejects itself is never handed out later.
    try {
        asset->OnLoaded();
    } catch (const std::exception& error) {
        throw DataError(fileName, "", "", std::string("rejected by the asset: ") + error.what());
    }
    DataAsset& result = *asset;
    dataAssets.emplace(std::string(name), std::move(asset));
    return result;
}

} // namespace volley
