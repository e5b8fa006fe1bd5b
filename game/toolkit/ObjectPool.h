#pragma once
// ObjectPool: keeps inactive scene objects in first-in-first-out queues keyed by their name, and
// makes new ones from a template when its queue is empty. A new object takes exactly the
// template's name so that it files under the same key when it comes back.
//
// Instance is the first ObjectPool created; a later one does not replace it, and it is cleared
// when that pool is destroyed. The queues hold Refs: an object destroyed meanwhile (with its
// scene, say) is skipped, never handed out, and an object pooled twice is queued once.

#include "game/core/EngineTypes.h"

#include <deque>
#include <map>
#include <string>

class ObjectPool : public Component {
public:
    static inline Ref<ObjectPool> Instance;

    /// An active object made from `prefab`: the oldest one waiting under its name, else a new one.
    SceneNode& GetGameObject(const Template& prefab);
    /// Takes `object` back under its name and deactivates it.
    void PoolGameObject(SceneNode& object);
    /// Objects waiting under `name` that still exist.
    int QueuedCount(const std::string& name) const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    SceneNode& CreateNewObject(const Template& prefab);

    std::map<std::string, std::deque<Ref<SceneNode>>, std::less<>> objectPool;
};
