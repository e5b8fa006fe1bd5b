/*
 * Holds the top nodes of a tree and passes their ownership in and out. AddRoot takes only a node
 * with neither parent nor scene, and TakeRoot returns one with the scene cleared from its whole
 * subtree. Find descends by name, taking the first match at each level.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

namespace volley {

Scene::~Scene() = default;

SceneNode& Scene::AddRoot(std::unique_ptr<SceneNode> node) {
    if (!node) throw std::invalid_argument("AddRoot: null node");
    if (node->parent || node->scene) throw std::logic_error("AddRoot: " + node->Path() + " already has an owner");
    SceneNode& added = *node;
    roots.push_back(std::move(node));
    added.SetSceneRecursive(this);
    if (bRunning) Engine::Current().ApplyActivation(added);
    return added;
}

SceneNode* Scene::Find(std::string_view path) const {
    SceneNode* current = nullptr;
    size_t start = 0;
    // For "A/B" start goes 0, 2, 4 and stops past the size of 3. An empty path still makes one
    // pass, looking for a root with an empty name.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        SceneNode* next = nullptr;
        if (!current) {
            for (const auto& root : roots)
                if (root->Name() == part) {
                    next = root.get();
                    break;
                }
        } else {
            next = current->FindChild(part);
        }
        if (!next) return nullptr;
        current = next;
        start = end + 1;
    }
    return current;
}

std::unique_ptr<SceneNode> Scene::TakeRoot(const SceneNode& node) {
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == &node; });
    if (it == roots.end()) return nullptr;
    std::unique_ptr<SceneNode> owned = std::move(*it);
    roots.erase(it);
    owned->SetSceneRecursive(nullptr);
    return owned;
}

} // namespace volley
