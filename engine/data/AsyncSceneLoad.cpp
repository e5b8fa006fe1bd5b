/*
 * Drives a NodeBuilder in slices: Step is called until it returns true, then TakeScene hands over
 * the scene and marks the load done.
 */
#include "engine/data/AsyncSceneLoad.h"

#include "engine/data/DataError.h"
#include "engine/io/Log.h"

namespace volley {

AsyncSceneLoad::AsyncSceneLoad(AssetStore& assets, std::filesystem::path file, int index)
    : builder(assets, std::move(file), index), buildIndex(index) {}

float AsyncSceneLoad::Progress() const {
    if (bDone) return 1.0f;
    // Held below 1 until activation, so a waiting routine sees the scene switch first.
    return std::min(builder.Progress(), 0.95f);
}

bool AsyncSceneLoad::Step() {
    if (bDone) return true;
    try {
        bBuilt = builder.Step(NODES_PER_FRAME);
    } catch (const DataError& fault) {
        error = std::string("scene not loaded: ") + fault.what();
        Log::Error(error);
        bDone = true;
        bFailed = true;
        return true;
    }
    return bBuilt;
}

std::unique_ptr<Scene> AsyncSceneLoad::TakeScene() {
    // After a failed load bBuilt is still false, so the caller gets null and must check for it.
    if (!bBuilt) return nullptr;
    bDone = true;
    return builder.TakeScene();
}

} // namespace volley
