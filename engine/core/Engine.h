#pragma once
// Engine: the frame loop and the owner of the running scenes.
//
// One call of Frame(dt) does, in order:
//   1. input snapshot (Escape or P toggles the pause, see Time::Paused)
//   2. OnFirstFrame for components that have not had theirs
//   3. physics steps, 0.02 s of scaled time each, as many as the accumulator holds:
//      OnPhysicsStep callbacks, the physics world's step, trigger-enter callbacks
//      (Time::DeltaTime() reads the fixed step inside them)
//   4. OnUpdate
//   5. routine pass (time, condition and next-frame waits)
//   6. animation update (fires animation events)
//   7. particles
//   8. end-of-frame routine pass
//   9. deferred destroys
//  10. scene loads requested during the frame, and the asynchronous load's next slice
// Tweens slot in between 6 and 7.
//
// Exactly one Engine exists at a time; Engine::Current() reaches it from anywhere on the
// main thread. Destroying the Engine quits the application: OnApplicationQuit, then every
// node is disabled and destroyed.

#include "engine/animation/AnimationSystem.h"
#include "engine/input/Input.h"
#include "engine/io/DataFolderLock.h"
#include "engine/io/Preferences.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/random/Random.h"
#include "engine/render/ParticleWorld.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenSystem.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace volley {

class AssetStore;
class AsyncSceneLoad;
class Collider;
class BuildSettings;
class Component;
class Template;
class TypeRegistry;

struct EngineConfig {
    /// Folder holding build.json, scenes/, templates/ and data/. Empty: no build list.
    std::filesystem::path assetsDir;
    /// Per-user data folder (preferences, saves). Empty: preferences kept in memory only.
    std::filesystem::path dataDir;
    uint64_t seed = 1;
    /// Component and asset types the data files may name. Null: engine types only.
    const TypeRegistry* registry = nullptr;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The one live engine; throws std::logic_error when there is none.
    static Engine& Current();
    static bool Exists();
    /// 1 for the first engine of the process, 2 for the next, ...: tells a run's engine from an
    /// earlier one made at the same address (for what must happen once per run).
    uint64_t Serial() const { return serial; }

    /// Runs one frame of `dt` unscaled seconds (see the order above).
    void Frame(float dt);
    /// True while Frame is running.
    bool InFrame() const { return frameDepth > 0; }

    Time& GetTime() { return time; }
    Random& GetRandom() { return random; }
    Preferences& Prefs() { return *preferences; }
    Input& GetInput() { return input; }
    RoutineScheduler& Routines() { return routines; }
    PhysicsWorld& Physics() { return physics; }
    AnimationSystem& Animation() { return animation; }
    ParticleWorld& Particles() { return particles; }
    TweenSystem& Tweens() { return tweens; }
    AssetStore& Assets() { return *assets; }
    const TypeRegistry& Registry() const { return *registry; }
    const BuildSettings& Build() const { return *build; }
    const EngineConfig& Config() const { return config; }

    // Scenes ---------------------------------------------------------------------------------
    /// The loaded scene (an empty "Untitled" scene before any load).
    Scene& ActiveScene() { return *activeScene; }
    /// Holds the nodes marked to survive scene loads.
    Scene& PersistentScene() { return *persistentScene; }
    /// Scenes in the build list.
    int SceneCount() const;
    /// Replaces the active scene with build index `buildIndex`. Inside a frame the switch
    /// happens at the end of the frame; outside, at once. A bad index or a broken scene file
    /// is logged as an error and the current scene stays. Every switch empties the physics
    /// accumulator and sets the time scale back to 1, so a scene plays alike whatever ran
    /// before it.
    void LoadScene(int buildIndex);
    /// Starts loading `buildIndex` over the coming frames; the new scene replaces the active
    /// one when complete. Returns null (after logging) for an index not in the build.
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(int buildIndex);
    /// Replaces the active scene with the scene file `file` (a path under the assets folder,
    /// such as "scenes/demos/Pools.json"), which need not be in the build list; its build index
    /// reads -1. Outside a frame only. Returns false (after logging) for a broken file.
    bool LoadSceneFile(const std::filesystem::path& file);
    /// Why the last scene load failed (a bad index or a broken file, as logged); empty while
    /// no load has failed. The front ends end the run or show it, rather than wait in the old
    /// scene for ever.
    const std::string& SceneLoadError() const { return sceneLoadError; }
    /// Replaces the active scene with an empty one made in code (tests, tools).
    Scene& NewScene(std::string name);
    /// Moves the node's root into the surviving scene.
    void MarkSurviveLoads(SceneNode& node);

    // Objects --------------------------------------------------------------------------------
    /// New empty node under `parent`, or a root of the active scene.
    SceneNode& CreateNode(std::string name, SceneNode* parent = nullptr);
    /// Clones a template at a world placement, under `parent` or as a root of the active scene.
    /// OnCreate and OnEnable run inside this call; OnFirstFrame at the next frame.
    SceneNode& Instantiate(const Template& source, Vec3 position, Quat rotation, SceneNode* parent = nullptr);
    /// Destroys at the end of the frame, or after `delay` seconds of scaled time. Destroying
    /// a node destroys its subtree. Repeated calls keep the earliest moment.
    void Destroy(SceneNode& node, float delay = 0.0f);
    void Destroy(Component& component, float delay = 0.0f);
    /// Asks the front end to stop after this frame.
    void RequestQuit() { bQuitRequested = true; }
    bool QuitRequested() const { return bQuitRequested; }

    /// First component of type T on an active node, enabled or not, searching the active
    /// scene then the surviving scene, roots in order, nodes in pre-order.
    template <class T>
    T* FindFirst() const {
        T* found = nullptr;
        ForEachFound<T>([&](T& component) {
            found = &component;
            return false;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> found;
        ForEachFound<T>([&](T& component) {
            found.push_back(&component);
            return true;
        });
        return found;
    }
    /// Calls `visit(T&)` for what FindAll<T> returns, in the same order, until it returns
    /// false; allocates nothing. `visit` must not destroy or create objects.
    template <class T, class Visit>
    void ForEachFound(Visit&& visit) const {
        if (const std::vector<RefBase>* kept = KeptComponents()) {
            for (const RefBase& ref : *kept)
                if (T* typed = ComponentCast<T>(LiveComponent(ref)))
                    if (!visit(*typed)) return;
            return;
        }
        WalkActiveNodes([&](SceneNode& node) {
            for (size_t i = 0; i < node.ComponentCount(); ++i)
                if (T* typed = ComponentCast<T>(LiveComponent(node.ComponentAt(i))))
                    if (!visit(*typed)) return false;
            return true;
        });
    }
    /// Calls `visit(SceneNode&)` for each active node, active scene then surviving scene, in
    /// pre-order, until it returns false; allocates nothing and reads a kept list when it is
    /// up to date. `visit` must not change the scene's structure.
    template <class Visit>
    void ForEachActiveNode(Visit&& visit) const {
        if (KeptComponents()) {
            for (SceneNode* node : keptNodes)
                if (!visit(*node)) return;
            return;
        }
        WalkActiveNodes(visit);
    }
    /// First active node with that tag, or null.
    SceneNode* FindWithTag(std::string_view tag) const;

    /// Calls OnTriggerEnter(other) on every active, enabled component of `target` that has had
    /// its first frame. For the physics world.
    void DispatchTriggerEnter(SceneNode& target, Collider& other);

    // Lifecycle, called by SceneNode and Component -------------------------------------------
    void ApplyActivation(SceneNode& node);
    void ActivateComponent(Component& component);
    void ApplyComponentEnabled(Component& component);

private:
    struct PendingDestroy {
        RefBase target;
        double atTime;
    };

    /// Visits active nodes (active scene, then the surviving scene, pre-order) until `visit`
    /// returns false.
    template <class Visit>
    void WalkActiveNodes(Visit&& visit) const {
        for (Scene* scene : {activeScene.get(), persistentScene.get()}) {
            if (!scene) continue;
            for (auto& root : scene->roots)
                if (!WalkActive(*root, visit)) return;
        }
    }
    template <class Visit>
    static bool WalkActive(SceneNode& node, Visit& visit) {
        // A scene being started counts its active nodes before their creation has reached them,
        // so a lookup made while the scene's objects are created sees the whole scene.
        const bool bStarting = node.bActiveSelf && node.scene && node.scene->IsRunning();
        if (!(node.bActiveApplied || bStarting) || node.bPendingDestroy) return true;
        if (!visit(node)) return false;
        for (auto& child : node.children)
            if (!WalkActive(*child, visit)) return false;
        return true;
    }
    /// The component if it lives and has not been destroyed, else null.
    static Component* LiveComponent(const RefBase& ref);
    static Component* LiveComponent(Component& component);
    /// Every component of the active nodes in walk order, as of now; null while a pass over
    /// the list runs and the list is stale (then the caller walks the tree itself).
    const std::vector<RefBase>* KeptComponents() const;
    /// Pulls a scratch list for a snapshot off a stack, so nested snapshots do not share one.
    std::vector<RefBase>& TakeScratch();
    void GiveBackScratch();
    void RunFirstFrames();
    void RunPhysicsStep();
    void RunUpdates();
    void RunDestroys(bool everything);
    void RunSceneLoads();
    void FailSceneLoad(const std::string& message);
    void SwitchToScene(std::unique_ptr<Scene> next);
    void DestroyNodeNow(SceneNode& node);
    void DestroyComponentNow(Component& component);
    void DeactivateForDestroy(SceneNode& node);
    void DestroyCallbacks(SceneNode& node);
    void UnloadScene(Scene& scene);
    void StartScene(Scene& scene);
    void Shutdown();
    template <class Callback>
    void ForEachRunningComponent(Callback&& callback);

    EngineConfig config;
    uint64_t serial = 0;
    std::unique_ptr<TypeRegistry> ownRegistry;
    const TypeRegistry* registry = nullptr;
    std::unique_ptr<BuildSettings> build;
    std::unique_ptr<AssetStore> assets;
    // Held before the preferences load and while anything may write to the data folder.
    std::unique_ptr<DataFolderLock> dataFolderLock;
    std::unique_ptr<Preferences> preferences;
    Time time;
    Random random;
    Input input;
    RoutineScheduler routines;
    PhysicsWorld physics;
    AnimationSystem animation;
    ParticleWorld particles;
    TweenSystem tweens;
    std::unique_ptr<Scene> persistentScene;
    std::unique_ptr<Scene> activeScene;
    std::vector<RefBase> firstFramePending;
    std::vector<RefBase> firstFrameDue;
    std::vector<PendingDestroy> pendingDestroys;
    std::vector<PendingDestroy> destroysDue;
    std::vector<PendingDestroy> destroysLater;
    int destroyDepth = 0;
    // The components the per-frame passes run over: rebuilt only when the scene structure
    // changed (SceneNode::StructureVersion), never while a pass walks it.
    mutable std::vector<RefBase> keptComponents;
    mutable std::vector<SceneNode*> keptNodes; // valid exactly while keptVersion is current
    mutable uint64_t keptVersion = 0;
    int passDepth = 0;
    std::vector<std::unique_ptr<std::vector<RefBase>>> scratchLists;
    size_t scratchDepth = 0;
    int pendingSceneLoad = -1;
    std::string sceneLoadError;
    std::shared_ptr<AsyncSceneLoad> asyncLoad;
    int frameDepth = 0;
    bool bQuitRequested = false;
    bool bShutDown = false;
};

} // namespace volley
