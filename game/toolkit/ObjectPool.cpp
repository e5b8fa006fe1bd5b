/*
 * Reuses scene nodes by name. PoolGameObject deactivates a node and appends it to the queue for
 * its name; GetGameObject takes from the front of the queue for the template's name and
 * instantiates only when no live node is left there.
 */
#include "game/toolkit/ObjectPool.h"

#include <algorithm>

void ObjectPool::OnCreate() {
    if (!Instance) Instance = this;
}

void ObjectPool::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

SceneNode& ObjectPool::GetGameObject(const Template& prefab) {
    if (auto found = objectPool.find(prefab.Name()); found != objectPool.end()) {
        std::deque<Ref<SceneNode>>& queue = found->second;
        while (!queue.empty()) {
            SceneNode* waiting = queue.front().UnsafeGet();
            queue.pop_front();
            // A destroyed node's entry is dropped and the search goes on: with two dead entries
            // ahead of a live one, the third is returned.
            if (!waiting) continue;
            waiting->SetActive(true);
            return *waiting;
        }
    }
    return CreateNewObject(prefab);
}

SceneNode& ObjectPool::CreateNewObject(const Template& prefab) {
    const SceneNode& root = prefab.Root();
    SceneNode& made = Engine::Current().Instantiate(prefab, root.LocalPosition(), root.LocalRotation());
    made.SetName(prefab.Name());
    return made;
}

void ObjectPool::PoolGameObject(SceneNode& object) {
    std::deque<Ref<SceneNode>>& queue = objectPool[object.Name()];
    // A second entry for the same node would let two callers receive it.
    const bool bQueued = std::any_of(queue.begin(), queue.end(), [&](const Ref<SceneNode>& entry) { return entry == &object; });
    if (!bQueued) queue.emplace_back(&object);
    object.SetActive(false);
}

int ObjectPool::QueuedCount(const std::string& name) const {
    const auto found = objectPool.find(name);
    if (found == objectPool.end()) return 0;
    // Dead entries stay queued until a pull reaches them, so the queue's size could be too high.
    return static_cast<int>(std::count_if(found->second.begin(), found->second.end(), [](const Ref<SceneNode>& entry) { return static_cast<bool>(entry); }));
}
