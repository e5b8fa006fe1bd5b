#include "game/toolkit/SpawnerExample.h"

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"

#include <stdexcept>

void SpawnerExample::Describe(FieldVisitor& v) {
    v.Field("cubePrefab", cubePrefab);
    v.Field("spherePrefab", spherePrefab);
    v.Field("number", number, Range{0, 1000});
}

void SpawnerExample::OnEnable() {
    if (!cubePrefab || !spherePrefab)
        throw std::runtime_error("SpawnerExample on " + Node().Path() + ": " + (cubePrefab ? "spherePrefab" : "cubePrefab") +
                                 " is not set; it spawns nothing");
    // The pools are static and may outlive this component: the callbacks check it is still here.
    const Ref<SpawnerExample> self = this;
    // make_unique finishes the new pool before the assignment destroys the old one, so for a
    // moment both exist.
    _cubePool = std::make_unique<ObjectPoolVesk<PoolObject>>(
        cubePrefab,
        [self](PoolObject& cube) {
            if (SpawnerExample* spawner = self.UnsafeGet()) spawner->CubePulled(cube);
        },
        [self](PoolObject& cube) {
            if (SpawnerExample* spawner = self.UnsafeGet()) spawner->CubePushed(cube);
        },
        number);
    _spherePool = std::make_unique<ObjectPoolVesk<PoolObject>>(spherePrefab, 0);
}

void SpawnerExample::CubePulled(PoolObject&) {}

void SpawnerExample::CubePushed(PoolObject&) {}

void SpawnerExample::OnUpdate() {
    const volley::Input& input = Engine::Current().GetInput();
    if (input.PointerDown()) SpawnCube();
    if (input.ButtonDown(volley::PointerButton::PB_Secondary)) SpawnSphere();
}

SpawnerExample::PoolObject& SpawnerExample::SpawnCube() {
    return Place(_cubePool.get());
}

SpawnerExample::PoolObject& SpawnerExample::SpawnSphere() {
    return Place(_spherePool.get());
}

SpawnerExample::PoolObject& SpawnerExample::Place(ObjectPoolVesk<PoolObject>* pool) {
    // The pool is null until an OnEnable has passed its prefab check, and the public SpawnCube and
    // SpawnSphere can be called before that.
    if (!pool) throw std::logic_error("SpawnerExample on " + Node().Path() + " spawns only once enabled");
    PoolObject& pulled = pool->Pull(Node().Position());
    // A reused body may still carry the speed of its last use; objects without a Rigidbody skip
    // this.
    if (auto* body = pulled.GetComponent<volley::Rigidbody>()) body->SetVelocity(Vec3::Zero());
    return pulled;
}
