#pragma once
// SpawnerExample: shows ObjectPoolVesk at work. Each time it is enabled it makes two new pools,
// cubes (with its own pull and push callbacks, `number` pre-created) and spheres (no callbacks,
// none pre-created), replacing the pools of the last enable. A primary press pulls a cube at
// this node and a secondary press a sphere, each standing still. The pulled objects come back
// when their nodes are deactivated (PoolObject).

#include "game/core/EngineTypes.h"
#include "game/toolkit/ObjectPoolVesk.h"
#include "game/toolkit/PoolObject.h"

#include <memory>

class SpawnerExample : public Component {
public:
    using PoolObject = SO::ObjectPoolButBetter::PoolObject;

    void Describe(FieldVisitor& visitor) override;

    /// Set before the component is enabled (tests; scenes set the fields).
    void SetPrefabs(Ref<Template> cube, Ref<Template> sphere) {
        cubePrefab = std::move(cube);
        spherePrefab = std::move(sphere);
    }
    void SetNumber(int cubesAhead) { number = cubesAhead; }

    /// What a press does: one object pulled at this node, its body (if any) at rest.
    PoolObject& SpawnCube();
    PoolObject& SpawnSphere();

    /// The pools of the last enable; null before the first.
    static ObjectPoolVesk<PoolObject>* CubePool() { return _cubePool.get(); }
    static ObjectPoolVesk<PoolObject>* SpherePool() { return _spherePool.get(); }

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    // Hooks for pulled and pushed cubes, empty here: where a game would reset or count them.
    void CubePulled(PoolObject& cube);
    void CubePushed(PoolObject& cube);
    PoolObject& Place(ObjectPoolVesk<PoolObject>* pool);

    Ref<Template> cubePrefab;
    static inline std::unique_ptr<ObjectPoolVesk<PoolObject>> _cubePool;
    static inline std::unique_ptr<ObjectPoolVesk<PoolObject>> _spherePool;
    Ref<Template> spherePrefab;
    int number = 0; // cubes to pre-create
};
