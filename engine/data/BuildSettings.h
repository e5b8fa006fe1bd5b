#pragma once
// BuildSettings: assets/build.json, the project's settings: the scenes by build index
// (0 logo, 1 loading, 2 and up levels) and the physics layer names (index = layer number).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace volley {

class BuildSettings {
public:
    /// Reads and checks a build file; throws DataError naming the fault.
    static BuildSettings Load(const std::filesystem::path& file);

    /// Layer number of a name, or -1 when the build has no such layer.
    int NameToLayer(std::string_view name) const;
    /// Name of a layer number, or empty.
    std::string LayerToName(int layer) const;

    /// Scene files by build index, as full paths.
    std::vector<std::filesystem::path> scenes;
    /// Layer names; "Default" is layer 0 when the file names none.
    std::vector<std::string> layers{"Default"};
};

} // namespace volley
