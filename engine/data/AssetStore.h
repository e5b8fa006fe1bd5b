#pragma once
// AssetStore: loads templates (assets/templates/NAME.json) and data assets
// (assets/data/NAME.json, { "type": "TypeName", fields... }) by name, once, and owns them for
// the engine's lifetime. Names are plain relative paths; anything that could leave the assets
// folder is refused.

#include "engine/core/TypeName.h"
#include "engine/data/DataAsset.h"
#include "engine/data/Template.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace volley {

class BuildSettings;
class TypeRegistry;

class AssetStore {
public:
    AssetStore(std::filesystem::path assetsDir, const TypeRegistry& registry, const BuildSettings& build);
    ~AssetStore();

    /// The template of that name, loading it on first use; throws DataError. A template that
    /// is being loaded is an error (it would contain itself) unless `allowLoading`, which a
    /// reference field uses: it may name the template it sits in.
    Template& LoadTemplate(std::string_view name, bool allowLoading = false);
    /// The data asset of that name, loading it on first use; throws DataError.
    DataAsset& LoadAsset(std::string_view name);
    /// Typed form; throws DataError when the asset is of another type.
    template <class T>
    T& Load(std::string_view name) {
        DataAsset& asset = LoadAsset(name);
        if (auto* typed = dynamic_cast<T*>(&asset)) return *typed;
        ThrowWrongType(name, TypeNameOf<T>());
    }

    const TypeRegistry& Registry() const { return registry; }
    const BuildSettings& Build() const { return build; }
    const std::filesystem::path& Directory() const { return directory; }
    /// A file path as error messages show it: relative to the assets folder's parent when inside it.
    std::string DisplayPath(const std::filesystem::path& file) const;

private:
    [[noreturn]] void ThrowWrongType(std::string_view name, const std::string& expected) const;
    std::filesystem::path FileFor(const char* folder, std::string_view name) const;

    std::filesystem::path directory;
    const TypeRegistry& registry;
    const BuildSettings& build;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
    std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> dataAssets;
    std::set<std::string, std::less<>> loading;
};

} // namespace volley
