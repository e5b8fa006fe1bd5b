#pragma once
// ObjectPoolVesk: keeps inactive instances of one template on a stack and hands them out again,
// the most recently returned first. It pre-creates numToSpawn of them and grows on demand: an
// object made because the stack was empty joins it when it comes back. Each pull gives the
// object a way back to Push (IPoolable::Initialize), so a PoolObject returns by itself when its
// node is deactivated.
//
// Where the plain scheme would fault, the pool holds firm:
//  - an object already on the stack is not stacked again, so ReturnToPool() on a pulled object
//    (whose deactivation inside Push returns it a second time) leaves it there once;
//  - the way back is cut when the pool goes: an object that comes back after that has no pool
//    to join and is destroyed, and the objects still on the stack go with the pool;
//  - the stack holds Refs, so an object destroyed with its scene is never handed out.

#include "game/core/EngineTypes.h"
#include "game/toolkit/IPool.h"
#include "game/toolkit/IPoolable.h"

#include "engine/core/TypeName.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

template <class T>
class ObjectPoolVesk : public IPool<T> {
    static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<IPoolable<T>, T>,
                  "ObjectPoolVesk pools components that implement IPoolable of themselves");

public:
    using Callback = std::function<void(T&)>;

    ObjectPoolVesk(Ref<Template> pooledObject, int numToSpawn)
        : ObjectPoolVesk(std::move(pooledObject), nullptr, nullptr, numToSpawn) {}
    ObjectPoolVesk(Ref<Template> pooledObject, Callback pull, Callback push, int numToSpawn)
        : pullObject(std::move(pull)), pushObject(std::move(push)), prefab(std::move(pooledObject)) {
        Spawn(numToSpawn);
    }
    ~ObjectPoolVesk() override {
        if (!Engine::Exists()) return;
        for (const Ref<T>& entry : pooledObjects)
            if (T* waiting = entry.UnsafeGet()) Engine::Current().Destroy(waiting->Node());
    }
    // The way back of every pulled object points at this pool.
    ObjectPoolVesk(const ObjectPoolVesk&) = delete;
    ObjectPoolVesk& operator=(const ObjectPoolVesk&) = delete;

    /// Objects on the stack that still exist.
    int PooledCount() const {
        int count = 0;
        for (const Ref<T>& entry : pooledObjects) count += entry ? 1 : 0;
        return count;
    }
    /// Objects this pool has made, pre-created ones included.
    int CreatedCount() const { return createdCount; }

    T& Pull() override {
        T* object = nullptr;
        while (!object && !pooledObjects.empty()) {
            object = pooledObjects.back().UnsafeGet();
            pooledObjects.pop_back();
        }
        if (!object) object = &Make();
        object->Node().SetActive(true);
        std::weak_ptr<bool> pool = alive;
        object->Initialize([this, pool](T& t) {
            if (!pool.expired()) Push(t);
            else if (Engine::Exists()) Engine::Current().Destroy(t.Node());
        });
        if (pullObject) pullObject(*object);
        return *object;
    }
    T& Pull(Vec3 position) {
        T& object = Pull();
        object.Node().SetPosition(position);
        return object;
    }
    T& Pull(Vec3 position, Quat rotation) {
        T& object = Pull();
        object.Node().SetPositionAndRotation(position, rotation);
        return object;
    }
    SceneNode& PullGameObject() { return Pull().Node(); }
    SceneNode& PullGameObject(Vec3 position) { return Pull(position).Node(); }
    SceneNode& PullGameObject(Vec3 position, Quat rotation) { return Pull(position, rotation).Node(); }

    void Push(T& t) override {
        for (const Ref<T>& entry : pooledObjects)
            if (entry == &t) return;
        pooledObjects.emplace_back(&t);
        if (pushObject) pushObject(t);
        t.Node().SetActive(false);
    }

private:
    void Spawn(int numToSpawn) {
        for (int i = 0; i < numToSpawn; ++i) {
            T& made = Make();
            pooledObjects.emplace_back(&made);
            // No way back is set yet, so this deactivation returns nothing.
            made.Node().SetActive(false);
        }
    }

    T& Make() {
        const Template* source = prefab.UnsafeGet();
        if (!source) throw std::runtime_error("ObjectPoolVesk<" + volley::TypeNameOf<T>() + ">: the template to pool is not set or gone");
        const SceneNode& root = source->Root();
        SceneNode& node = Engine::Current().Instantiate(*source, root.LocalPosition(), root.LocalRotation());
        T* made = node.template GetComponent<T>();
        if (!made) {
            Engine::Current().Destroy(node);
            throw std::runtime_error("ObjectPoolVesk: template " + source->Name() + " has no " + volley::TypeNameOf<T>() + " to pool");
        }
        ++createdCount;
        return *made;
    }

    Callback pullObject;
    Callback pushObject;
    std::vector<Ref<T>> pooledObjects; // a stack: the back comes out first
    Ref<Template> prefab;
    int createdCount = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true); // the way back checks it is still here
};
