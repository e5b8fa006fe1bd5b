#pragma once
// NodeBuilder: turns a scene file or a template file into detached nodes, in slices so an
// asynchronous load can spread the work over frames. Nothing it builds gets a lifecycle call;
// on any DataError the partial result is simply dropped, so nothing is half-loaded.
//
// Node objects in the files:
//   { "name": "Crowd", "tag": "", "layer": "Default", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "template": "archer",                     // optional: start as a copy of a template
//     "components": [ { "type": "CrowdController", "attackRange": 12 } ],
//     "children": [ ... ] }
// A scene file is { "name": "Level_001", "nodes": [ ... ] }; a template file is one node object.
// References to nodes and components are slash-separated name paths: from the scene's roots
// ("Systems/GameManager"), or inside a template from its root ("" is the root itself).

#include "engine/data/JsonFieldReader.h"
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace volley {

class AssetStore;

class NodeBuilder {
public:
    enum class Mode { NBM_Scene, NBM_Template };

    NodeBuilder(AssetStore& assets, std::filesystem::path file, int buildIndex, Mode mode = Mode::NBM_Scene);
    ~NodeBuilder();

    /// Does the next slice of work; true when everything is built and resolved.
    /// Throws DataError on bad data.
    bool Step(size_t maxNodes);
    void BuildAll();
    /// 0 before the first step, rising to 1 when built.
    float Progress() const;

    /// The built scene (not running); only after the build completed.
    std::unique_ptr<Scene> TakeScene();
    /// The built template root; only after the build completed in template mode.
    std::unique_ptr<SceneNode> TakeRoot();

private:
    struct Entry {
        const nlohmann::json* json;
        int parent; // index into entries, -1 for roots
        std::string path;
        SceneNode* node = nullptr;
    };

    void Parse();
    void Flatten(const nlohmann::json& node, int parent, const std::string& parentPath, const std::string& where);
    void BuildEntry(Entry& entry);
    void ReadComponents(Entry& entry, SceneNode& node, const nlohmann::json& components);
    void Resolve();
    void CheckComponents();
    SceneNode* FindByPath(const std::string& path) const;
    [[noreturn]] void Fail(const std::string& objectPath, const std::string& field, const std::string& message) const;

    AssetStore& assets;
    std::filesystem::path file;
    std::string fileName;
    int buildIndex;
    Mode mode;
    nlohmann::json document;
    bool bParsed = false;
    bool bResolved = false;
    size_t nextEntry = 0;
    std::vector<Entry> entries;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<SceneNode> templateRoot;
    std::vector<PendingRef> refs;
    std::vector<PendingCall> calls;
    struct ReadComponent {
        Component* component;
        std::string objectPath;
        std::string typeName;
    };
    std::vector<ReadComponent> readComponents; // in file order, for their CheckLoaded
};

} // namespace volley
