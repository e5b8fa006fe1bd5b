#include "engine/core/Engine.h"

#include "engine/core/HeapTrim.h"
#include "engine/core/TypeName.h"
#include "engine/data/AssetStore.h"
#include "engine/data/AsyncSceneLoad.h"
#include "engine/data/BuildSettings.h"
#include "engine/data/DataError.h"
#include "engine/data/NodeBuilder.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "engine/io/Log.h"
#include "engine/io/WriteFailures.h"
#include "engine/scene/Component.h"

#include <algorithm>
#include <stdexcept>

namespace volley {

namespace {
// The one engine that Current hands out; set by the constructor and cleared by the destructor or
// by a constructor that fails.
Engine* currentEngine = nullptr;

// Runs one callback behind the boundary every callback has: an escaping exception is logged.
template <class F>
void Guarded(F&& callback) {
    try {
        callback();
    } catch (...) {
        LogCurrentException();
    }
}
} // namespace

Engine::Engine(EngineConfig engineConfig) : config(std::move(engineConfig)), random(config.seed) {
    if (currentEngine) throw std::logic_error("an Engine already exists; destroy it before making another");
    currentEngine = this;
    static uint64_t made = 0;
    serial = ++made;
    try {
        if (config.registry) {
            registry = config.registry;
        } else {
            ownRegistry = std::make_unique<TypeRegistry>();
            registry = ownRegistry.get();
        }
        build = std::make_unique<BuildSettings>();
        if (!config.assetsDir.empty()) *build = BuildSettings::Load(config.assetsDir / "build.json");
        assets = std::make_unique<AssetStore>(config.assetsDir, *registry, *build);
        physics.Configure(*build, config.assetsDir);
        if (!config.dataDir.empty()) dataFolderLock = std::make_unique<DataFolderLock>(config.dataDir);
        preferences = std::make_unique<Preferences>(config.dataDir.empty() ? std::filesystem::path()
                                                                           : config.dataDir / "preferences.json");
    } catch (...) {
        currentEngine = nullptr;
        throw;
    }
    persistentScene = std::make_unique<Scene>("SurvivesLoads", -1);
    persistentScene->bRunning = true;
    activeScene = std::make_unique<Scene>("Untitled", -1);
    activeScene->bRunning = true;
    SceneNode::TouchStructure();
}

Engine::~Engine() {
    Shutdown();
    // The last saves are done: say what the failed writes of the run left unsaid.
    WriteFailures::Flush();
    currentEngine = nullptr;
}

Engine& Engine::Current() {
    if (!currentEngine) throw std::logic_error("no Engine exists: create one before using scenes, time or routines");
    return *currentEngine;
}

bool Engine::Exists() {
    return currentEngine != nullptr;
}

// [SECTION] Frame --------------------------------------------------------------------------

void Engine::Frame(float dt) {
    ++frameDepth;
    input.Snapshot();
    // Both keys in one frame are one press.
    if (input.KeyDown(Key::K_Escape) || input.KeyDown(Key::K_P)) time.bPaused = !time.bPaused;
    const int steps = time.BeginFrame(dt);
    // Comes before physics and updates because both skip a component whose first frame is not
    // done; one enabled before this frame thus gets OnFirstFrame and OnUpdate in the same frame.
    RunFirstFrames();
    const float frameDelta = time.deltaTime;
    // Callbacks in a physics step read the fixed step as their delta time; the frame's own delta
    // is put back before the updates.
    time.deltaTime = Time::FIXED_DELTA_TIME;
    for (int i = 0; i < steps; ++i) RunPhysicsStep();
    time.deltaTime = frameDelta;
    RunUpdates();
    routines.ResumeFrameWaits(time.frameCount, time.time);
    animation.Update(time.deltaTime);
    tweens.Update(time.deltaTime, time.unscaledDeltaTime);
    particles.Update(time.deltaTime);
    routines.ResumeEndOfFrame();
    // Destroy only queues, so an object destroyed during an update is still there for the
    // routines, tweens and particles above.
    RunDestroys(false);
    // Lowered before the scene loads: LoadScene would otherwise still count as inside the frame
    // and queue the index again instead of loading it.
    --frameDepth;
    RunSceneLoads();
}

// Gives null both for a freed component and for one whose destruction has begun but whose memory
// is still there. The cast is unchecked, so the reference must be to a Component.
Component* Engine::LiveComponent(const RefBase& ref) {
    auto* component = static_cast<Component*>(ref.UnsafeObject());
    return component && !component->bDestroyed ? component : nullptr;
}

Component* Engine::LiveComponent(Component& component) {
    return component.bDestroyed ? nullptr : &component;
}

// Returns the cached list of components on active nodes, rebuilding it only when the structure
// version has moved since the last build.
const std::vector<RefBase>* Engine::KeptComponents() const {
    if (keptVersion == SceneNode::StructureVersion()) return &keptComponents;
    // An outer pass is still walking the kept list by index, so it must not be rebuilt here. Null
    // tells the caller to take a snapshot of its own.
    if (passDepth > 0) return nullptr;
    keptComponents.clear();
    keptNodes.clear();
    WalkActiveNodes([&](SceneNode& node) {
        keptNodes.push_back(&node);
        for (auto& component : node.components) keptComponents.emplace_back(component.get());
        return true;
    });
    keptVersion = SceneNode::StructureVersion();
    return &keptComponents;
}

// Hands out reusable lists as a stack, one per nesting level. The lists sit behind pointers, so a
// list in use keeps its address when a deeper call makes scratchLists grow.
std::vector<RefBase>& Engine::TakeScratch() {
    if (scratchDepth == scratchLists.size()) scratchLists.push_back(std::make_unique<std::vector<RefBase>>());
    return *scratchLists[scratchDepth++];
}

void Engine::GiveBackScratch() {
    // Takes back the list handed out last, so calls must pair with TakeScratch in reverse order.
    // Clearing keeps the capacity for the next use.
    scratchLists[--scratchDepth]->clear();
}

template <class Callback>
void Engine::ForEachRunningComponent(Callback&& callback) {
    // The pass runs over the list as it was when the pass began: callbacks add and remove
    // components and nodes as they go, which only marks the list stale for the next pass.
    const std::vector<RefBase>* kept = KeptComponents();
    std::vector<RefBase>* own = nullptr;
    if (!kept) { // a pass inside a pass over a stale list: a snapshot of its own
        own = &TakeScratch();
        WalkActiveNodes([&](SceneNode& node) {
            for (auto& component : node.components) own->emplace_back(component.get());
            return true;
        });
        kept = own;
    }
    ++passDepth;
    for (size_t i = 0; i < kept->size(); ++i) {
        auto* component = static_cast<Component*>((*kept)[i].UnsafeObject());
        // Asked again for each component, since an earlier callback in this pass may have freed
        // it, disabled it or deactivated its node.
        if (!component || !component->IsActiveAndEnabled()) continue;
        callback(*component);
    }
    --passDepth;
    if (own) GiveBackScratch();
}

void Engine::RunFirstFrames() {
    std::vector<RefBase>& due = firstFrameDue;
    // The swap leaves the pending list empty, so components enabled from within OnFirstFrame
    // collect there and wait for the next frame instead of growing the list being walked.
    due.swap(firstFramePending);
    for (RefBase& ref : due) {
        auto* component = static_cast<Component*>(ref.UnsafeObject());
        if (!component) continue;
        // Cleared before the checks below: ApplyComponentEnabled does not queue a component still
        // marked pending, so one skipped here as inactive could otherwise never be queued again.
        component->bFirstFramePending = false;
        if (component->bFirstFrameDone || component->bDestroyed) continue;
        if (!component->IsActiveAndEnabled()) continue; // re-queued when enabled again
        component->bFirstFrameDone = true;
        Guarded([&] { component->OnFirstFrame(); });
    }
    due.clear();
}

void Engine::RunPhysicsStep() {
    ForEachRunningComponent([](Component& component) {
        if (component.bFirstFrameDone) Guarded([&] { component.OnPhysicsStep(); });
    });
    physics.Step(Time::FIXED_DELTA_TIME);
    // Trigger callbacks follow each step, so a frame with three steps dispatches them three times,
    // each after that step's movement.
    physics.DispatchTriggerEnters();
}

void Engine::DispatchTriggerEnter(SceneNode& target, Collider& other) {
    // A snapshot, because OnTriggerEnter may add components to the target or remove them from it.
    std::vector<RefBase>& components = TakeScratch();
    for (auto& component : target.components) components.emplace_back(component.get());
    for (RefBase& ref : components) {
        auto* component = static_cast<Component*>(ref.UnsafeObject());
        if (!component || !component->bFirstFrameDone || !component->IsActiveAndEnabled()) continue;
        Guarded([&] { component->OnTriggerEnter(other); });
    }
    GiveBackScratch();
}

void Engine::RunUpdates() {
    ForEachRunningComponent([](Component& component) {
        if (component.bFirstFrameDone) Guarded([&] { component.OnUpdate(); });
    });
}

// [SECTION] Lifecycle ------------------------------------------------------------------------

void Engine::ApplyActivation(SceneNode& node) {
    // Brings a node and its subtree in line with the hierarchy's active state. bActiveApplied
    // holds the state the callbacks were last told about, so a repeated call does nothing for a
    // node that has not changed.
    const bool shouldBeActive = node.ActiveInHierarchy();
    if (shouldBeActive != node.bActiveApplied) {
        node.bActiveApplied = shouldBeActive;
        SceneNode::TouchStructure();
        std::vector<RefBase>& components = TakeScratch();
        for (auto& component : node.components) components.emplace_back(component.get());
        for (RefBase& ref : components) {
            auto* component = static_cast<Component*>(ref.UnsafeObject());
            if (!component || component->bDestroyed) continue;
            if (shouldBeActive) {
                if (!node.bActiveApplied) break; // a callback deactivated the node again
                ActivateComponent(*component);
            } else {
                routines.StopAll(*component);
                // Only a component that had OnEnable gets OnDisable; one that was disabled by
                // itself before its node went inactive is passed over.
                if (component->bEnableCalled) {
                    component->bEnableCalled = false;
                    Guarded([&] { component->OnDisable(); });
                }
            }
        }
        GiveBackScratch();
    }
    // Children are visited even if this node did not change, since their own state may have. The
    // parent check skips a child that a callback moved elsewhere.
    std::vector<RefBase>& children = TakeScratch();
    for (auto& child : node.children) children.emplace_back(child.get());
    for (RefBase& ref : children)
        if (auto* child = static_cast<SceneNode*>(ref.UnsafeObject()); child && child->parent == &node)
            ApplyActivation(*child);
    GiveBackScratch();
}

void Engine::ActivateComponent(Component& component) {
    SceneNode& node = component.Node();
    if (!component.bCreated) {
        // Set before the callback, so a nested activation from within OnCreate does not create the
        // component twice. OnCreate runs even if the component is disabled; only OnEnable waits
        // for that.
        component.bCreated = true;
        Guarded([&] { component.OnCreate(); });
    }
    ApplyComponentEnabled(component);
    (void)node;
}

void Engine::ApplyComponentEnabled(Component& component) {
    SceneNode& node = component.Node();
    // While the node is inactive nothing is called; the component's bEnabled is read when
    // ApplyActivation reaches it later.
    if (component.bDestroyed || !node.bActiveApplied) return;
    if (component.bEnabled && !component.bEnableCalled) {
        // A component that was never created goes through ActivateComponent, which sets bCreated
        // and calls back here, so the two recurse only once.
        if (!component.bCreated) {
            ActivateComponent(component);
            return;
        }
        component.bEnableCalled = true;
        Guarded([&] { component.OnEnable(); });
        // OnEnable may itself have led to a disable, which clears bEnableCalled; such a component
        // is not queued. The pending flag keeps one that is toggled several times before its first
        // frame from being queued twice.
        if (!component.bFirstFrameDone && !component.bFirstFramePending && component.bEnableCalled) {
            component.bFirstFramePending = true;
            firstFramePending.emplace_back(&component);
        }
    } else if (!component.bEnabled && component.bEnableCalled) {
        component.bEnableCalled = false;
        Guarded([&] { component.OnDisable(); });
    }
}

SceneNode* Engine::FindWithTag(std::string_view tag) const {
    SceneNode* found = nullptr;
    WalkActiveNodes([&](SceneNode& node) {
        if (node.CompareTag(tag)) found = &node;
        // Returning false at the first match ends the walk, so inactive nodes are not found and
        // the walk's order decides between several matches.
        return found == nullptr;
    });
    return found;
}

// [SECTION] Creation and destruction ------------------------------------------------------------

SceneNode& Engine::CreateNode(std::string name, SceneNode* parent) {
    auto node = std::make_unique<SceneNode>(std::move(name));
    // Without a parent the node becomes a root of the active scene.
    if (parent) return parent->AddChild(std::move(node));
    return activeScene->AddRoot(std::move(node));
}

SceneNode& Engine::Instantiate(const Template& source, Vec3 position, Quat rotation, SceneNode* parent) {
    std::unique_ptr<SceneNode> clone = source.CloneTree();
    // For a root, local and world placement are the same, so this is final. Under a parent the
    // placement is set again below in world space.
    clone->SetLocalPosition(position);
    clone->SetLocalRotation(rotation);
    if (parent) {
        // World placement as given, whatever the parent's.
        SceneNode& added = *clone;
        const bool wasActive = added.bActiveSelf;
        added.bActiveSelf = false; // attach first, place, then activate, so OnCreate sees the placement
        SceneNode::TouchStructure();
        parent->AddChild(std::move(clone));
        added.SetPositionAndRotation(position, rotation);
        // Gives back the template's own setting, so an inactive template yields an inactive copy.
        added.SetActive(wasActive);
        return added;
    }
    return activeScene->AddRoot(std::move(clone));
}

void Engine::Destroy(SceneNode& node, float delay) {
    // Only queues; RunDestroys does the work. At time 10 a delay of 2 comes due at 12, and a
    // negative delay counts as 0 and comes due at 10.
    pendingDestroys.push_back({RefBase(&node), time.time + std::max(0.0f, delay)});
}

void Engine::Destroy(Component& component, float delay) {
    pendingDestroys.push_back({RefBase(&component), time.time + std::max(0.0f, delay)});
}

void Engine::RunDestroys(bool everything) {
    // Destroy callbacks may destroy more; loop until nothing due is left.
    // The kept lists serve the outermost call; a destroy callback that switches scenes gets its own.
    std::vector<PendingDestroy> ownDue, ownLater;
    std::vector<PendingDestroy>& due = destroyDepth == 0 ? destroysDue : ownDue;
    std::vector<PendingDestroy>& later = destroyDepth == 0 ? destroysLater : ownLater;
    ++destroyDepth;
    // Lowers the depth on both ways out, the early return and the round limit.
    struct DepthGuard {
        int& depth;
        ~DepthGuard() { --depth; }
    } guard{destroyDepth};
    // The limit stops callbacks that destroy something new each time from holding up the frame
    // forever.
    for (int round = 0; round < 64; ++round) {
        due.clear();
        later.clear();
        for (PendingDestroy& pending : pendingDestroys) {
            if (!pending.target) continue;
            // The small tolerance lets a destroy count as due when rounding leaves the clock a
            // hair short of its time.
            if (everything || pending.atTime <= time.time + 1e-9) due.push_back(std::move(pending));
            else later.push_back(std::move(pending));
        }
        // Done before any callback runs, so a Destroy call made by one is added to pendingDestroys
        // and picked up by the next round, not to the list being walked.
        pendingDestroys.swap(later);
        later.clear();
        if (due.empty()) return;
        for (PendingDestroy& pending : due) {
            Object* target = pending.target.UnsafeObject();
            // An earlier entry of this round may have freed the target, as when a node is queued
            // twice or together with its parent.
            if (!target) continue;
            if (auto* node = dynamic_cast<SceneNode*>(target)) DestroyNodeNow(*node);
            else if (auto* component = dynamic_cast<Component*>(target)) DestroyComponentNow(*component);
        }
    }
    Log::Error("destroy callbacks kept destroying more objects; the rest waits for the next frame");
}

void Engine::DeactivateForDestroy(SceneNode& node) {
    // First of two passes over a doomed subtree: routines stop and OnDisable runs everywhere,
    // parents before children, before DestroyCallbacks calls the first OnDestroy.
    node.bPendingDestroy = true;
    SceneNode::TouchStructure();
    for (auto& component : node.components) {
        routines.StopAll(*component);
        if (component->bEnableCalled) {
            component->bEnableCalled = false;
            Component* raw = component.get();
            Guarded([&] { raw->OnDisable(); });
        }
    }
    for (size_t i = 0; i < node.children.size(); ++i) DeactivateForDestroy(*node.children[i]);
}

void Engine::DestroyCallbacks(SceneNode& node) {
    // Indexed with the size read anew each time, because OnDestroy may add a component and make
    // the vector reallocate.
    for (size_t i = 0; i < node.components.size(); ++i) {
        Component& component = *node.components[i];
        routines.StopAll(component);
        if (component.bCreated && !component.bDestroyed) {
            // Set before the callback so that OnDestroy cannot run twice. A component that was
            // never created gets no OnDestroy but is still marked below.
            component.bDestroyed = true;
            SceneNode::TouchStructure();
            Guarded([&] { component.OnDestroy(); });
        }
        component.bDestroyed = true;
        SceneNode::TouchStructure();
    }
    for (size_t i = 0; i < node.children.size(); ++i) DestroyCallbacks(*node.children[i]);
}

void Engine::DestroyNodeNow(SceneNode& node) {
    RefBase alive(&node);
    DeactivateForDestroy(node);
    DestroyCallbacks(node);
    auto* destroyed = static_cast<SceneNode*>(alive.UnsafeObject());
    // The callbacks may already have freed the node, for instance by switching scenes; the
    // reference then reads null and there is nothing left to detach.
    if (!destroyed) return;
    // Freed here: the unique_ptr goes out of scope and every Ref to the subtree reads empty.
    std::unique_ptr<SceneNode> owned = destroyed->DetachFromParent();
}

void Engine::DestroyComponentNow(Component& component) {
    // The same order as for a node, on one component: routines stop, then OnDisable, then
    // OnDestroy, then the memory goes.
    routines.StopAll(component);
    if (component.bEnableCalled) {
        component.bEnableCalled = false;
        Guarded([&] { component.OnDisable(); });
    }
    if (component.bCreated && !component.bDestroyed) {
        component.bDestroyed = true;
        SceneNode::TouchStructure();
        Guarded([&] { component.OnDestroy(); });
    }
    component.bDestroyed = true;
    SceneNode::TouchStructure();
    // Fetched before the erase, which frees the component.
    SceneNode& node = component.Node();
    std::erase_if(node.components, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

// [SECTION] Scenes ----------------------------------------------------------------------------------

int Engine::SceneCount() const {
    return static_cast<int>(build->scenes.size());
}

void Engine::FailSceneLoad(const std::string& message) {
    Log::Error(message);
    sceneLoadError = message;
}

void Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        FailSceneLoad("cannot load scene with build index " + std::to_string(buildIndex) + ": the build holds " +
                      std::to_string(SceneCount()) + " scenes");
        return;
    }
    // Switching now would free nodes whose callbacks are still on the stack, so inside a frame
    // only the index is kept. A second call in the same frame replaces the first.
    if (InFrame()) {
        pendingSceneLoad = buildIndex;
        return;
    }
    try {
        NodeBuilder builder(*assets, build->scenes[static_cast<size_t>(buildIndex)], buildIndex);
        // The new scene is built in full before the switch, so a DataError leaves the current
        // scene running.
        builder.BuildAll();
        SwitchToScene(builder.TakeScene());
    } catch (const DataError& error) {
        FailSceneLoad(std::string("scene not loaded: ") + error.what());
    }
}

bool Engine::LoadSceneFile(const std::filesystem::path& file) {
    // There is no deferral here as in LoadScene: the result is returned at once, so the load has
    // to happen at once.
    if (InFrame()) throw std::logic_error("LoadSceneFile is for outside a frame: load scenes of the build with LoadScene");
    try {
        NodeBuilder builder(*assets, config.assetsDir / file, -1);
        builder.BuildAll();
        SwitchToScene(builder.TakeScene());
        return true;
    } catch (const DataError& error) {
        FailSceneLoad(std::string("scene not loaded: ") + error.what());
        return false;
    }
}

std::shared_ptr<AsyncSceneLoad> Engine::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        FailSceneLoad("cannot load scene with build index " + std::to_string(buildIndex) + ": the build holds " +
                      std::to_string(SceneCount()) + " scenes");
        return nullptr;
    }
    // Nothing is stepped yet; RunSceneLoads does that once per frame. A load already in progress
    // is replaced.
    asyncLoad = std::make_shared<AsyncSceneLoad>(*assets, build->scenes[static_cast<size_t>(buildIndex)], buildIndex);
    return asyncLoad;
}

void Engine::RunSceneLoads() {
    if (pendingSceneLoad >= 0) {
        const int index = pendingSceneLoad;
        // Cleared first, so that a load requested by the new scene's callbacks is not lost.
        pendingSceneLoad = -1;
        asyncLoad.reset(); // an immediate load overrides a load in progress
        LoadScene(index);
        return;
    }
    if (!asyncLoad) return;
    // This copy keeps the load alive after asyncLoad is reset, while its scene or error is still
    // being read.
    std::shared_ptr<AsyncSceneLoad> load = asyncLoad;
    if (load->Step()) {
        // Reset before the switch, so an async load started by the new scene's first callbacks
        // stays in place.
        asyncLoad.reset();
        if (std::unique_ptr<Scene> scene = load->TakeScene()) SwitchToScene(std::move(scene));
        else if (load->Failed()) sceneLoadError = load->Error();
    }
}

void Engine::UnloadScene(Scene& scene) {
    // Every root is disabled before any is destroyed, so OnDestroy in one tree finds the other
    // trees already disabled but not yet freed. The caller frees the nodes by dropping the scene.
    for (auto& root : scene.roots) DeactivateForDestroy(*root);
    for (auto& root : scene.roots) DestroyCallbacks(*root);
    scene.bRunning = false;
    SceneNode::TouchStructure();
}

void Engine::StartScene(Scene& scene) {
    scene.bRunning = true;
    SceneNode::TouchStructure();
    scene.startFrame = time.frameCount;
    // Activation callbacks may add or remove roots, so the loop runs over references taken
    // beforehand.
    std::vector<RefBase> roots;
    for (auto& root : scene.roots) roots.emplace_back(root.get());
    for (RefBase& ref : roots)
        if (auto* root = static_cast<SceneNode*>(ref.UnsafeObject())) ApplyActivation(*root);
}

void Engine::SwitchToScene(std::unique_ptr<Scene> next) {
    // The old scene's components are gone before the new scene's are created, so static
    // instances hand over cleanly.
    UnloadScene(*activeScene);
    activeScene.reset();
    SceneNode::TouchStructure();
    // Entries whose target went with the old scene read empty and are dropped; what is left is
    // destroyed now, whatever delay it had.
    RunDestroys(true);
    tweens.DropOrphans();
    HeapTrim::ReleaseFreePages();
    // What the old scene left in the clock is not the new one's: its physics steps fall on the
    // same frames, and it runs at real time, whatever ran before it.
    time.physicsAccumulator = 0.0;
    time.timeScale = 1.0f;
    time.bPaused = false;
    // Installed before StartScene, so nodes that the new scene's callbacks create without a parent
    // land in it.
    activeScene = std::move(next);
    SceneNode::TouchStructure();
    Log::Verbose("scene loaded: " + activeScene->Name() + " (build index " + std::to_string(activeScene->BuildIndex()) + ")");
    StartScene(*activeScene);
}

Scene& Engine::NewScene(std::string name) {
    // Switches at once, whereas LoadScene waits for the end of a running frame.
    SwitchToScene(std::make_unique<Scene>(std::move(name), -1));
    return *activeScene;
}

void Engine::MarkSurviveLoads(SceneNode& node) {
    // The whole tree moves, even if the given node is deep inside it, because scenes own only
    // roots.
    SceneNode& root = *node.Root();
    // Marking a tree twice does nothing the second time.
    if (root.scene == persistentScene.get()) return;
    if (!root.scene) throw std::logic_error("MarkSurviveLoads: " + root.Path() + " is not in a scene");
    std::unique_ptr<SceneNode> owned = root.scene->TakeRoot(root);
    persistentScene->roots.push_back(std::move(owned));
    root.SetSceneRecursive(persistentScene.get());
}

void Engine::Shutdown() {
    if (bShutDown) return;
    // Set before any callback, so a nested call returns at once, as does the destructor's call
    // after an explicit Shutdown.
    bShutDown = true;
    // Quit callbacks come first, while both scenes are still whole. The active scene is then
    // unloaded before the persistent one, so nodes that survive loads outlast the scene's own.
    ForEachRunningComponent([](Component& component) { Guarded([&] { component.OnApplicationQuit(); }); });
    RunDestroys(true);
    UnloadScene(*activeScene);
    UnloadScene(*persistentScene);
    activeScene.reset();
    persistentScene.reset();
    SceneNode::TouchStructure();
    pendingDestroys.clear();
}

} // namespace volley
