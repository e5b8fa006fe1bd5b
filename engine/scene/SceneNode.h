#pragma once
// SceneNode: an object of a scene, with a placement, a parent, ordered children and components.
// A scene owns its root nodes; a node owns its children and its components.

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Object.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Ref.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace volley {

class Component;
class Scene;

class SceneNode : public Object {
public:
    explicit SceneNode(std::string nodeName = "Node");
    ~SceneNode() override;
    /// Nodes alive in the process (scenes, templates, anywhere): a level that ends cleanly
    /// leaves none of its own behind.
    static size_t LiveCount() { return liveCount; }

    // Identity ---------------------------------------------------------------------------
    const std::string& Name() const { return name; }
    void SetName(std::string newName) {
        name = std::move(newName);
        ++identityVersion;
    }
    std::string DisplayName() const override { return name; }
    /// Slash-separated names from the root, for error messages.
    std::string Path() const;
    const std::string& Tag() const { return tag; }
    void SetTag(std::string newTag) { tag = std::move(newTag); }
    bool CompareTag(std::string_view other) const { return tag == other; }
    /// Physics layer number, 0..31.
    int Layer() const { return layer; }
    void SetLayer(int newLayer) {
        if (layer != newLayer) ++identityVersion;
        layer = newLayer;
    }

    // Activation ----------------------------------------------------------------------------
    bool ActiveSelf() const { return bActiveSelf; }
    /// Active itself, every parent active, and part of a running scene.
    bool ActiveInHierarchy() const;
    /// Runs OnCreate/OnEnable or OnDisable of the subtree at once, as the change requires.
    void SetActive(bool active);
    /// The scene this node belongs to, or null for a detached tree (templates, loads in progress).
    Scene* OwnerScene() const { return scene; }

    // Hierarchy -----------------------------------------------------------------------------
    SceneNode* Parent() const { return parent; }
    SceneNode* Root();
    size_t ChildCount() const { return children.size(); }
    SceneNode& Child(size_t index) const { return *children.at(index); }
    /// Index among the parent's children (or the scene's roots).
    size_t SiblingIndex() const;
    /// First direct child of that name, or null.
    SceneNode* FindChild(std::string_view childName) const;
    /// Moves this node under `newParent` (null: a root of the same scene), keeping its world
    /// placement unless told otherwise. Activation follows the new parent.
    void SetParent(SceneNode* newParent, bool keepWorldPlacement = true);
    /// Adds a detached node as the last child; this node takes ownership.
    SceneNode& AddChild(std::unique_ptr<SceneNode> child);
    /// Creates an empty child node (active, origin, identity).
    SceneNode& CreateChild(std::string childName);
    bool IsDescendantOf(const SceneNode& other) const;

    // Placement -----------------------------------------------------------------------------
    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 value);
    Quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quat value);
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 value);
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    void SetPositionAndRotation(Vec3 world, Quat rotation);
    /// Product of the scales up the chain (approximate under rotation, as in most engines).
    Vec3 LossyScale() const;
    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    /// Turns the node so its forward axis points at `target`.
    void LookAt(Vec3 target, Vec3 up = Vec3::Up());

    // Components ----------------------------------------------------------------------------
    /// Adds a component; on an active node it gets OnCreate and OnEnable inside this call.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        AttachComponent(std::move(component));
        return added;
    }
    /// Takes ownership of a component built elsewhere (data loading).
    Component& AttachComponent(std::unique_ptr<Component> component);
    /// First component of type T, or null; valid within the current call.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components)
            if (auto* typed = ComponentCast<T>(component.get()); typed && !IsComponentGone(*component)) return typed;
        return nullptr;
    }
    /// All components of type T, in order.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components)
            if (auto* typed = ComponentCast<T>(component.get()); typed && !IsComponentGone(*component)) found.push_back(typed);
        return found;
    }
    /// First component of type T on this node or the nearest ancestor that has one, or null.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneNode* at = this; at; at = at->parent)
            if (T* found = at->GetComponent<T>()) return found;
        return nullptr;
    }
    /// First component of type T on this node or below (pre-order); inactive nodes only if asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !bActiveSelf) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : children)
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    /// Calls `visit(T&)` for each component GetComponents<T> would return, in order, until it
    /// returns false; allocates nothing. `visit` must not add or remove components here.
    template <class T, class Visit>
    void ForEachComponent(Visit&& visit) const {
        for (const auto& component : components)
            if (auto* typed = ComponentCast<T>(component.get()); typed && !IsComponentGone(*component))
                if (!visit(*typed)) return;
    }
    size_t ComponentCount() const { return components.size(); }
    Component& ComponentAt(size_t index) const { return *components.at(index); }

    // Change counters ----------------------------------------------------------------------
    /// Goes up whenever which nodes and components are active, attached or alive may have
    /// changed anywhere: what the engine keeps in lists is stale once it moved.
    static uint64_t StructureVersion() { return structureVersion; }
    /// Goes up whenever a node anywhere is renamed or moved to another layer.
    static uint64_t IdentityVersion() { return identityVersion; }
    /// From now on, setting this node's local position (and local scale if `bScaleToo`) to a
    /// new value adds one to `counter`. The UI layout watches the nodes it places this way, so
    /// it runs only when one of them moved; a parent's move does not count, as the layout reads
    /// local placements only.
    void WatchPlacement(const std::shared_ptr<uint64_t>& counter, bool bScaleToo = false) {
        if (placementWatch != counter) {
            placementWatch = counter;
            bScaleWatched = false;
        }
        bScaleWatched = bScaleWatched || bScaleToo;
    }

private:
    friend class Component;
    friend class Engine;
    friend class Scene;

    static bool IsComponentGone(const Component& component);
    static void TouchStructure() { ++structureVersion; }
    std::unique_ptr<SceneNode> DetachFromParent();
    void SetSceneRecursive(Scene* newScene);
    /// Marks the world placement of this node and everything below it for recomputation.
    void PlacementChanged();
    /// Brings the cached world placement up to date, parents first.
    void UpdateWorld() const;

    inline static uint64_t structureVersion = 1;
    inline static uint64_t identityVersion = 1;
    inline static size_t liveCount = 0;

    std::string name;
    std::string tag;
    int layer = 0;
    bool bActiveSelf = true;
    bool bActiveApplied = false; // whether the engine last treated the node as active in hierarchy
    bool bPendingDestroy = false;
    Scene* scene = nullptr;
    SceneNode* parent = nullptr;
    std::vector<std::unique_ptr<SceneNode>> children;
    std::vector<std::unique_ptr<Component>> components;
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale = Vec3{1.0f, 1.0f, 1.0f};
    std::shared_ptr<uint64_t> placementWatch;
    bool bScaleWatched = false;
    // Derived, kept until something they are made of changes.
    mutable bool bWorldDirty = true;
    mutable bool bActiveInHierarchy = false;
    mutable uint64_t activeVersion = 0; // StructureVersion() bActiveInHierarchy was worked out at
    mutable Vec3 worldPosition;
    mutable Quat worldRotation;
    mutable Vec3 worldScale;
};

} // namespace volley
