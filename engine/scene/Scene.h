#pragma once
// Scene: owns its root nodes. The engine runs one loaded scene at a time plus the scene of
// nodes marked to survive scene loads.

#include "engine/scene/SceneNode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace volley {

class Scene {
public:
    Scene(std::string sceneName, int sceneBuildIndex) : name(std::move(sceneName)), buildIndex(sceneBuildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    /// Index in the build list; -1 for scenes made in code and the surviving-nodes scene.
    int BuildIndex() const { return buildIndex; }
    /// False while a load builds it and after it was unloaded: its nodes get no callbacks.
    bool IsRunning() const { return bRunning; }
    /// Time::FrameCount() when the scene started; its own frames are the ones after it, so
    /// a scene that has not run a frame yet reads the current frame count.
    uint64_t StartFrame() const { return startFrame; }

    size_t RootCount() const { return roots.size(); }
    SceneNode& Root(size_t index) const { return *roots.at(index); }
    /// Appends a root; when the scene runs, the node's subtree is activated inside the call.
    SceneNode& AddRoot(std::unique_ptr<SceneNode> node);
    /// Node at a slash-separated path of names from the roots ("Canvas/NextButton"), or null.
    SceneNode* Find(std::string_view path) const;

private:
    friend class Engine;
    friend class SceneNode;
    std::unique_ptr<SceneNode> TakeRoot(const SceneNode& node);

    std::string name;
    int buildIndex;
    bool bRunning = false;
    uint64_t startFrame = 0;
    std::vector<std::unique_ptr<SceneNode>> roots;
};

} // namespace volley
