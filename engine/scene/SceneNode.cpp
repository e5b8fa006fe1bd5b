/*
 * Maintains a tree of nodes whose world placement and active state are derived on demand and
 * cached. Local placement setters mark the subtree dirty, and world getters recompute through the
 * parents before reading. Changes of tree, scene or active flag move one process-wide version,
 * which outdates the cached active state of all nodes at once. Where activation may follow, a
 * method finishes its own bookkeeping first and calls the engine last.
 */
#include "engine/scene/SceneNode.h"

#include "engine/core/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace volley {

SceneNode::SceneNode(std::string nodeName) : name(std::move(nodeName)) {
    ++liveCount;
}

SceneNode::~SceneNode() {
    --liveCount;
}

std::string SceneNode::Path() const {
    return parent ? parent->Path() + "/" + name : name;
}

bool SceneNode::ActiveInHierarchy() const {
    // Every input of this (own and parents' active flags, parents, scene, the scene running)
    // moves StructureVersion, so a kept answer of the same version still holds.
    if (activeVersion == structureVersion) return bActiveInHierarchy;
    // The version starts at 1 and activeVersion at 0, so a new node's first query computes. The
    // parent's call fills its own cache too, so a sibling asked next stops there.
    bActiveInHierarchy = bActiveSelf && scene && scene->IsRunning() && (!parent || parent->ActiveInHierarchy());
    activeVersion = structureVersion;
    return bActiveInHierarchy;
}

void SceneNode::SetActive(bool active) {
    if (bActiveSelf == active) return;
    bActiveSelf = active;
    TouchStructure();
    // The version has already moved, so activity queried during this call reflects the new flag.
    if (scene && scene->IsRunning()) Engine::Current().ApplyActivation(*this);
}

SceneNode* SceneNode::Root() {
    SceneNode* node = this;
    while (node->parent) node = node->parent;
    return node;
}

size_t SceneNode::SiblingIndex() const {
    if (parent) {
        for (size_t i = 0; i < parent->children.size(); ++i)
            if (parent->children[i].get() == this) return i;
    } else if (scene) {
        for (size_t i = 0; i < scene->roots.size(); ++i)
            if (scene->roots[i].get() == this) return i;
    }
    return 0;
}

SceneNode* SceneNode::FindChild(std::string_view childName) const {
    for (const auto& child : children)
        if (child->name == childName) return child.get();
    return nullptr;
}

// The walk starts at this node, so a node counts as its own descendant; SetParent relies on that
// to refuse parenting a node to itself.
bool SceneNode::IsDescendantOf(const SceneNode& other) const {
    for (const SceneNode* node = this; node; node = node->parent)
        if (node == &other) return true;
    return false;
}

// Hands ownership to the caller, or returns null when neither a parent nor a scene owns the node.
// A former child keeps its scene pointer while a former root has it cleared, which is why
// SetParent picks the target scene before calling this.
std::unique_ptr<SceneNode> SceneNode::DetachFromParent() {
    TouchStructure();
    PlacementChanged();
    if (parent) {
        auto& siblings = parent->children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
        std::unique_ptr<SceneNode> owned = std::move(*it);
        siblings.erase(it);
        parent = nullptr;
        return owned;
    }
    if (scene) return scene->TakeRoot(*this);
    return nullptr;
}

void SceneNode::SetSceneRecursive(Scene* newScene) {
    TouchStructure();
    scene = newScene;
    for (auto& child : children) child->SetSceneRecursive(newScene);
}

void SceneNode::SetParent(SceneNode* newParent, bool keepWorldPlacement) {
    if (newParent == parent) return;
    if (newParent && newParent->IsDescendantOf(*this))
        throw std::logic_error("cannot parent " + Path() + " under its own descendant " + newParent->Path());
    // World values must be read while the old parent is still linked, since they are computed
    // through it.
    const Vec3 oldPosition = Position();
    const Quat oldRotation = Rotation();
    const Vec3 oldScale = LossyScale();
    Scene* targetScene = newParent ? newParent->scene : scene;
    std::unique_ptr<SceneNode> owned = DetachFromParent();
    // The root of a detached tree ends here, because its owner is outside the tree; AddChild is
    // the way to attach one.
    if (!owned) throw std::logic_error("node " + Path() + " has no owner to move it from");
    SceneNode& self = *owned;
    TouchStructure();
    PlacementChanged();
    if (newParent) {
        self.parent = newParent;
        newParent->children.push_back(std::move(owned));
        self.SetSceneRecursive(newParent->scene);
    } else if (targetScene) {
        targetScene->roots.push_back(std::move(owned));
        self.SetSceneRecursive(targetScene);
    } else {
        throw std::logic_error("a detached node cannot become a root without a scene");
    }
    if (keepWorldPlacement) {
        SetPosition(oldPosition);
        SetRotation(oldRotation);
        const Vec3 parentScale = newParent ? newParent->LossyScale() : Vec3::One();
        // An old world scale of 6 under a parent scale of 2 becomes a local 3. No local value can
        // undo a zero parent scale, so the old world value is stored.
        auto divide = [](float a, float b) { return b == 0.0f ? a : a / b; };
        SetLocalScale(Vec3{divide(oldScale.x, parentScale.x), divide(oldScale.y, parentScale.y),
                           divide(oldScale.z, parentScale.z)});
    }
    if (scene && scene->IsRunning()) Engine::Current().ApplyActivation(*this);
}

SceneNode& SceneNode::AddChild(std::unique_ptr<SceneNode> child) {
    if (!child) throw std::invalid_argument("AddChild: null node");
    if (child->parent || child->scene) throw std::logic_error("AddChild: " + child->Path() + " already has an owner");
    SceneNode& added = *child;
    added.parent = this;
    TouchStructure();
    added.PlacementChanged();
    children.push_back(std::move(child));
    added.SetSceneRecursive(scene);
    if (scene && scene->IsRunning()) Engine::Current().ApplyActivation(added);
    return added;
}

SceneNode& SceneNode::CreateChild(std::string childName) {
    return AddChild(std::make_unique<SceneNode>(std::move(childName)));
}

namespace {
// Bit-level sameness: a write of the very same value changes nothing, not even a zero's sign.
template <class T>
bool SameBits(const T& a, const T& b) {
    // A NaN with the same bits counts as unchanged, whereas == would call it different and dirty
    // the subtree on each write.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
} // namespace

void SceneNode::SetLocalPosition(Vec3 value) {
    if (SameBits(value, localPosition)) return;
    localPosition = value;
    if (placementWatch) ++*placementWatch;
    PlacementChanged();
}

void SceneNode::SetLocalRotation(Quat value) {
    if (SameBits(value, localRotation)) return;
    localRotation = value;
    PlacementChanged();
}

void SceneNode::SetLocalScale(Vec3 value) {
    if (SameBits(value, localScale)) return;
    localScale = value;
    if (placementWatch && bScaleWatched) ++*placementWatch;
    PlacementChanged();
}

void SceneNode::PlacementChanged() {
    // A dirty node's subtree is dirty already: a node is only brought up to date after its parents.
    if (bWorldDirty) return;
    bWorldDirty = true;
    for (auto& child : children) child->PlacementChanged();
}

void SceneNode::UpdateWorld() const {
    if (!bWorldDirty) return;
    // The same arithmetic, in the same order, as working each value out up the chain.
    if (parent) {
        parent->UpdateWorld();
        worldPosition = parent->worldPosition + parent->worldRotation * Vec3::Scale(parent->worldScale, localPosition);
        worldRotation = parent->worldRotation * localRotation;
        worldScale = Vec3::Scale(parent->worldScale, localScale);
    } else {
        worldPosition = localPosition;
        worldRotation = localRotation;
        worldScale = localScale;
    }
    // Cleared only after the parent is up to date, so a clean node has clean ancestors.
    // PlacementChanged depends on this when it stops at a dirty node.
    bWorldDirty = false;
}

Vec3 SceneNode::Position() const {
    UpdateWorld();
    return worldPosition;
}

// Goes through the local setter, so dirty marking and the watch counter cover world writes too.
// Under an unrotated parent at x 10 with scale 2, world x 16 is stored as local 3.
void SceneNode::SetPosition(Vec3 world) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

Quat SceneNode::Rotation() const {
    UpdateWorld();
    return worldRotation;
}

void SceneNode::SetRotation(Quat world) {
    SetLocalRotation(parent ? parent->Rotation().Inverse() * world : world);
}

void SceneNode::SetPositionAndRotation(Vec3 world, Quat rotation) {
    SetPosition(world);
    SetRotation(rotation);
}

Vec3 SceneNode::LossyScale() const {
    UpdateWorld();
    return worldScale;
}

Vec3 SceneNode::Forward() const {
    return Rotation() * Vec3::Forward();
}

Vec3 SceneNode::Right() const {
    return Rotation() * Vec3::Right();
}

Vec3 SceneNode::Up() const {
    return Rotation() * Vec3::Up();
}

Vec3 SceneNode::TransformPoint(Vec3 local) const {
    return Position() + Rotation() * Vec3::Scale(LossyScale(), local);
}

// Undoes TransformPoint in reverse order: translation, rotation, then scale. An axis scaled to
// zero maps every local value to the same point, so 0 is returned for it.
Vec3 SceneNode::InverseTransformPoint(Vec3 world) const {
    const Vec3 rotated = Rotation().Inverse() * (world - Position());
    const Vec3 scale = LossyScale();
    auto divide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return Vec3{divide(rotated.x, scale.x), divide(rotated.y, scale.y), divide(rotated.z, scale.z)};
}

void SceneNode::LookAt(Vec3 target, Vec3 up) {
    const Vec3 direction = target - Position();
    // The limit is on the squared length, so a target closer than about 0.000001 units gives no
    // usable direction and the rotation stays as it is.
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quat::LookRotation(direction, up));
}

Component& SceneNode::AttachComponent(std::unique_ptr<Component> component) {
    if (!component) throw std::invalid_argument("AttachComponent: null component");
    Component& added = *component;
    added.node = this;
    TouchStructure();
    components.push_back(std::move(component));
    // Tests what the engine last applied rather than ActiveInHierarchy(), which can already differ
    // while a change is being carried out. The component is linked and listed by now, so its
    // callbacks can reach the node.
    if (bActiveApplied) Engine::Current().ActivateComponent(added);
    return added;
}

// Defined here because the header's templates see Component only as a forward declaration and
// cannot read its members.
bool SceneNode::IsComponentGone(const Component& component) {
    return component.bDestroyed;
}

} // namespace volley
