#pragma once
// ScenePool: recycles the instances of templates that a level makes and drops by the dozen each
// second (arrows, their landing marks, explosion effects) in place of Engine::Instantiate and
// Engine::Destroy. A recycled instance must be indistinguishable from a fresh one, or a level
// would play differently with the pool than without it:
//  - Spawn puts a waiting instance back the way its template has it (RestoreNodeTree), resets
//    what the fields do not cover (body velocities, particles, IRecyclable components), gives
//    its objects new ids in the order a clone takes them (contacts are ordered by id), and
//    activates it at the given placement as the scene's last root (or its parent's last child),
//    as Instantiate does.
//  - Release takes an instance back at the moment Engine::Destroy would have destroyed it: a
//    carrier component (a PoolReturnTicket, or a ParticleController) is destroyed in its place,
//    and that destruction deactivates and parks the instance, so bodies, colliders and particle
//    systems leave their worlds in the same order among the frame's destroys. Where a fresh
//    instance would get OnDestroy, IRecyclable components get OnReturnedToPool; what was added
//    to the instance since its spawn (an ability component and its model on an arrow) is
//    deactivated with it, then parked too if it came from the pool, else destroyed in the next
//    round of the same frame's destroys.
//
// Only templates whose every component is of a kind the pool knows how to reset are recycled:
// rigid bodies, sphere and capsule colliders, mesh renderers, particle systems, and components
// implementing IRecyclable. Other templates, and instances that lost a part of their template,
// are made and destroyed as usual. A reused instance has
// had its first frame already, so spawn only where a fresh one would get its first frame before
// any per-frame callback of its own: from animation events, routines or trigger contacts (the
// game's arrows, marks and effects), or for kinds without per-frame callbacks.
//
// One pool per scene, made on the first Spawn as a root node whose inactive child holds the
// waiting instances. It closes when disabled, which a scene being unloaded does before any
// destroy callback, so nothing goes back into a dying scene: what is out then dies with it.

#include "game/core/EngineTypes.h"

#include <unordered_map>
#include <vector>

class ScenePool : public Component {
public:
    /// Name of the root node that holds a scene's pool.
    static constexpr const char* HOST_NAME = "ScenePool";
    /// Off: Spawn instantiates and Release destroys, for comparing runs and benchmarks.
    /// Instances spawned while on still go back.
    static inline bool bEnabled = true;

    /// A waiting instance of `source` handed out as new, else Engine::Instantiate (a root of the
    /// active scene, or the last child of `parent`, at a world placement).
    static SceneNode& Spawn(const Template& source, Vec3 position, Quat rotation, SceneNode* parent = nullptr);
    /// Back to the pool after `delay` seconds of scaled time, or Engine::Destroy(instance, delay)
    /// when it is not a pooled instance shaped as spawned.
    static void Release(SceneNode& instance, float delay = 0.0f);
    /// Release with `carrier`, a component added to the instance after its spawn, destroyed in
    /// the node's place; the carrier's OnDestroy must call ReturnFrom. Not pooled: destroys the
    /// node.
    static void ReleaseWith(Component& carrier, float delay);
    /// From a carrier's OnDestroy: parks its node if the carrier stood for it. Does nothing when
    /// the node itself is being destroyed or its scene unloaded.
    static void ReturnFrom(Component& carrier);
    /// The node is an instance made by the active scene's pool.
    static bool Owns(const SceneNode& instance);

    /// For tests and benchmarks, about the active scene's pool: instances of `source` it holds
    /// ready, how many it had to make, and how many it handed out (made or reused).
    static int WaitingCount(const Template& source);
    static int MadeCount(const Template& source);
    static int HandedOutCount(const Template& source);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Member {
        Ref<SceneNode> node;
        const Template* source = nullptr;
        Ref<Component> carrier; // set between release and return
    };
    struct Kind {
        std::vector<Ref<SceneNode>> waiting; // a stack
        int made = 0;
        int handedOut = 0;
        bool bRecyclable = false;
    };

    /// The active scene's open pool, made when missing; null when closed or no scene runs.
    static ScenePool* Open();
    /// The active scene's pool if made, open or not.
    static ScenePool* Existing();
    Kind& KindOf(const Template& source);
    static const Kind* KindIn(const ScenePool* pool, const Template& source);
    Member* Find(const SceneNode& instance);
    /// `instance` is an active member that still holds everything its template has.
    Member* Releasable(SceneNode& instance);
    bool Reissue(SceneNode& instance, const Template& source, Vec3 position, Quat rotation, SceneNode* parent);
    void Park(SceneNode& instance, Member& member, const Component* carrier);
    void DisposeAdditions(const SceneNode& source, SceneNode& instance, const Component* carrier);

    static inline Ref<ScenePool> current;
    Ref<SceneNode> waitingHolder;
    std::unordered_map<const Template*, Kind> kinds;
    std::unordered_map<const SceneNode*, Member> members;
    bool bOpen = false;
};
