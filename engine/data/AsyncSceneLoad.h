#pragma once
// AsyncSceneLoad: a scene load spread over frames. Progress rises from 0 while the file is
// read and built; the engine activates the scene at the end of the frame in which building
// completes, and only then does Progress() reach 1 and IsDone() turn true. A broken file is
// logged as an error; the load then ends (progress 1, Failed() true) and the current scene stays.

#include "engine/data/NodeBuilder.h"

#include <filesystem>
#include <memory>
#include <string>

namespace volley {

class AsyncSceneLoad {
public:
    /// Nodes built per frame.
    static constexpr size_t NODES_PER_FRAME = 32;

    AsyncSceneLoad(AssetStore& assets, std::filesystem::path file, int buildIndex);

    float Progress() const;
    bool IsDone() const { return bDone; }
    bool Failed() const { return bFailed; }
    /// The logged reason of a failed load.
    const std::string& Error() const { return error; }
    int BuildIndex() const { return buildIndex; }

    /// Engine side: one slice of work; true when the load is over (built or failed).
    bool Step();
    /// Engine side: the built scene, once; marks the load done.
    std::unique_ptr<Scene> TakeScene();

private:
    NodeBuilder builder;
    int buildIndex;
    bool bBuilt = false;
    bool bDone = false;
    bool bFailed = false;
    std::string error;
};

} // namespace volley
