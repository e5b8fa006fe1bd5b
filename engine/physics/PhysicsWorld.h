#pragma once
// PhysicsWorld: the rigid bodies and colliders of the running scenes. The Engine owns one
// (Engine::Current().Physics()) and, at each fixed step, after the components' OnPhysicsStep,
// calls Step(0.02) and then DispatchTriggerEnters(). Bodies and colliders join and leave by
// themselves as they are enabled and disabled.
//
// One Step, in order:
//   1. bodies move: MovePosition targets, or velocity, forces and gravity, exactly for constant
//      acceleration (x += v dt + a dt^2 / 2, then v += a dt), then drag
//   2. broadphase: a grid over the ground plane proposes pairs whose swept boxes overlap
//   3. the layer matrix drops pairs that may not touch; pairs with no body at all never touch
//   4. solid pairs with a dynamic body are pushed apart (kinematic and static bodies push but do
//      not give way; two dynamic bodies share the push by inverse mass)
//   5. trigger pairs (at least one trigger) are tested; a sphere is swept along its motion
//      relative to the other shape, so a small fast body cannot pass through between steps
//   6. pairs touching now but not at the last step are queued for DispatchTriggerEnters()
//
// Not thread-safe; call from the main thread, never from inside Step().

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

namespace volley {

class BuildSettings;
class Collider;
class Rigidbody;

class PhysicsWorld {
public:
    /// Width of a broadphase grid column, world units.
    static constexpr float CELL_SIZE = 2.0f;
    /// Rounds of push-apart per step. A crowd pulled hard onto one point needs several: each
    /// round pushes only neighbours, and the squeeze has to travel through the whole crowd.
    static constexpr int PUSH_PASSES = 4;

    /// Reads gravity and the layer collision matrix from `assetsDir`/physics.json (see
    /// PhysicsSettings.h). An empty folder or a missing file gives the defaults; bad data throws
    /// DataError. Resets what earlier calls set.
    void Configure(const BuildSettings& build, const std::filesystem::path& assetsDir);
    /// Advances every body by one step of `dt` seconds; a dt that is not positive does nothing.
    void Step(float dt);
    /// Calls Engine::DispatchTriggerEnter for each pair that began to touch in the steps since
    /// the last call: first on A's node with B's collider, then on B's node with A's collider.
    /// Each call is skipped when either collider has since been destroyed or disabled, so the
    /// callbacks may destroy, disable, move or re-layer anything.
    void DispatchTriggerEnters();

    /// World units per second squared; (0, -9.81, 0) unless physics.json says otherwise.
    Vec3 Gravity() const { return gravity; }
    void SetGravity(Vec3 value) { gravity = value; }
    const CollisionMatrix& Matrix() const { return matrix; }
    CollisionMatrix& Matrix() { return matrix; }

    /// Enabled colliders (triggers too) on the layers of `mask` that touch or lie inside the
    /// sphere, where they stand now, in no particular order. Reads live positions, so it also
    /// sees colliders added or moved since the last Step().
    std::vector<Ref<Collider>> OverlapSphere(Vec3 center, float radius, LayerMask mask = LayerMask::All()) const;

    /// Enabled colliders (triggers too) on the layers of `mask` whose shape the ray enters within
    /// `maxDistance` of its origin, nearest first (equal distances in the world's list order).
    /// A shape the ray starts inside is not hit, so a volume around the camera never hides what
    /// lies beyond it. Reads live positions, like OverlapSphere. A ray without a usable
    /// direction hits nothing.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                       LayerMask mask = LayerMask::All()) const;
    /// The nearest hit of RaycastAll, if any.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask mask = LayerMask::All()) const;
    /// RaycastAll along the main camera's ray through `screenPoint` (pixels, origin at the
    /// bottom left), up to the camera's far clip: what a pointer at that point is over, nearest
    /// first. Empty without a main camera (Camera::Main()).
    std::vector<RaycastHit> RaycastFromScreen(Vec2 screenPoint, LayerMask mask = LayerMask::All()) const;

    /// Enabled bodies and colliders now registered.
    size_t BodyCount() const { return bodies.size(); }
    size_t ColliderCount() const { return colliders.size(); }

    // Registration, called by Rigidbody and Collider from OnEnable and OnDisable. Registering
    // twice or unregistering what is not registered does nothing.
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);

private:
    struct BodyState {
        Rigidbody* body = nullptr;
        Vec3 end;          // position after moving, before push-apart
        Vec3 displacement; // this step's motion
        Vec3 shift;        // push-apart so far
        float inverseMass = 1.0f;
        bool bDynamic = false;
        Vec3 freeMask{1, 1, 1}; // 0 on frozen position axes
    };
    struct Proxy {
        Collider* collider = nullptr;
        uint64_t id = 0;
        int body = -1; // index into bodyStates, -1 static
        Vec3 bottom;
        Vec3 top;
        float radius = 0.0f;
        int layer = 0;
        bool bTrigger = false;
        bool bPoint = false; // a sphere: swept along its motion
    };
    struct Candidate {
        int a;
        int b;
    };
    struct Touch {
        uint64_t idA;
        uint64_t idB;
        int proxyA;
        int proxyB;
    };
    struct PendingEnter {
        Ref<Collider> a;
        Ref<Collider> b;
    };

    /// Removes entry `index`, moving the last entry into its place.
    template <class T>
    static void SwapRemove(std::vector<Ref<T>>& list, size_t index);
    void PruneDestroyed();
    void MoveBodies(float dt);
    void BuildProxies();
    void PushApart(const Proxy& a, const Proxy& b);
    bool Touching(const Proxy& a, const Proxy& b) const;
    Vec3 ShiftOf(const Proxy& proxy) const;
    void QueueEnters();

    Vec3 gravity{0.0f, -9.81f, 0.0f};
    CollisionMatrix matrix;
    std::vector<Ref<Rigidbody>> bodies;
    std::vector<Ref<Collider>> colliders;

    // Per-step scratch, kept to reuse its memory.
    std::vector<BodyState> bodyStates;
    std::vector<Proxy> proxies;
    std::vector<Aabb> boxes;
    std::vector<Candidate> candidates;
    std::vector<Touch> touches;
    BroadPhase broadPhase;

    /// Trigger pairs touching at the last step, sorted by (idA, idB).
    std::vector<std::pair<uint64_t, uint64_t>> touching;
    std::vector<std::pair<uint64_t, uint64_t>> touchingNext;
    std::vector<PendingEnter> pendingEnters;
    std::vector<PendingEnter> spareEnters; // the emptied list of the last dispatch, room kept
};

} // namespace volley
