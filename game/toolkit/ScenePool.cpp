#include "game/toolkit/ScenePool.h"

#include "game/toolkit/IRecyclable.h"
#include "game/toolkit/PoolReturnTicket.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <typeinfo>

namespace {

// Engine kinds whose state beyond their serialized fields the pool resets itself (or that
// have none). Exact types: a subclass may keep more.
bool IsKnownEngineKind(const Component& component) {
    const std::type_info& type = typeid(component);
    return type == typeid(volley::Rigidbody) || type == typeid(volley::SphereCollider) ||
           type == typeid(volley::CapsuleCollider) || type == typeid(volley::MeshRenderer) ||
           type == typeid(volley::SkinnedMeshRenderer) || type == typeid(volley::ParticleSystem);
}

bool AllRecyclable(const SceneNode& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component& component = node.ComponentAt(i);
        if (!IsKnownEngineKind(component) && !volley::ComponentCast<IRecyclable>(&component)) return false;
    }
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (!AllRecyclable(node.Child(i))) return false;
    return true;
}

// `instance` holds what `source` holds, by type and in order, at the front of its component and
// child lists; anything after that was added since the spawn (an ability and its model on an
// arrow, a ticket).
bool Extends(const SceneNode& source, const SceneNode& instance) {
    if (instance.ComponentCount() < source.ComponentCount() || instance.ChildCount() < source.ChildCount()) return false;
    for (size_t i = 0; i < source.ComponentCount(); ++i)
        if (typeid(instance.ComponentAt(i)) != typeid(source.ComponentAt(i))) return false;
    for (size_t i = 0; i < source.ChildCount(); ++i)
        if (!Extends(source.Child(i), instance.Child(i))) return false;
    return true;
}

// Calls the components that came with the template; the additions get OnDestroy instead.
void TellReturned(const SceneNode& source, SceneNode& instance) {
    for (size_t i = 0; i < source.ComponentCount(); ++i)
        if (auto* recyclable = volley::ComponentCast<IRecyclable>(&instance.ComponentAt(i))) recyclable->OnReturnedToPool();
    for (size_t i = 0; i < source.ChildCount(); ++i) TellReturned(source.Child(i), instance.Child(i));
}

// Pre-order, node before its components, as a clone takes its ids.
void RenewIds(SceneNode& node) {
    node.RenewInstanceId();
    for (size_t i = 0; i < node.ComponentCount(); ++i) node.ComponentAt(i).RenewInstanceId();
    for (size_t i = 0; i < node.ChildCount(); ++i) RenewIds(node.Child(i));
}

void ResetRuntime(SceneNode& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component& component = node.ComponentAt(i);
        if (auto* body = volley::ComponentCast<volley::Rigidbody>(&component)) {
            body->SetVelocity(Vec3::Zero());
            body->SetAngularVelocity(Vec3::Zero());
        } else if (auto* system = volley::ComponentCast<volley::ParticleSystem>(&component)) {
            system->Stop(false);
            system->Clear(false);
        } else if (auto* skin = volley::ComponentCast<volley::SkinnedMeshRenderer>(&component)) {
            skin->SetFlash(0.0f);
        } else if (auto* recyclable = volley::ComponentCast<IRecyclable>(&component)) {
            recyclable->ResetForReuse();
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) ResetRuntime(node.Child(i));
}

// The carrier's destruction is part of its node's: the node's components go in order, so its
// first one (never the carrier, which came later) is destroyed already and no longer found.
bool DestroyedWithItsNode(const SceneNode& node, const Component& carrier) {
    if (node.ComponentCount() == 0) return false;
    const Component& first = node.ComponentAt(0);
    return &first != &carrier && node.GetComponent<Component>() != &first;
}

} // namespace

// [SECTION] Lifecycle -----------------------------------------------------------------------

void ScenePool::OnCreate() {
    current = this;
    SceneNode& holder = Node().CreateChild("Waiting");
    holder.SetActive(false);
    waitingHolder = &holder;
}

void ScenePool::OnEnable() {
    bOpen = true;
}

void ScenePool::OnDisable() {
    bOpen = false;
}

void ScenePool::OnDestroy() {
    if (current == this) current = nullptr;
}

ScenePool* ScenePool::Existing() {
    ScenePool* pool = current.UnsafeGet();
    if (!pool || pool->Node().OwnerScene() != &Engine::Current().ActiveScene()) return nullptr;
    return pool;
}

ScenePool* ScenePool::Open() {
    if (ScenePool* pool = Existing()) return pool->bOpen ? pool : nullptr;
    Engine& engine = Engine::Current();
    if (!engine.ActiveScene().IsRunning()) return nullptr;
    ScenePool& made = engine.CreateNode(HOST_NAME).AddComponent<ScenePool>();
    return made.bOpen ? &made : nullptr;
}

ScenePool::Kind& ScenePool::KindOf(const Template& source) {
    auto [entry, bAdded] = kinds.try_emplace(&source);
    if (bAdded) entry->second.bRecyclable = source.Root().ComponentCount() > 0 && AllRecyclable(source.Root());
    return entry->second;
}

ScenePool::Member* ScenePool::Find(const SceneNode& instance) {
    const auto found = members.find(&instance);
    if (found == members.end() || found->second.node.UnsafeGet() != &instance) return nullptr;
    return &found->second;
}

// [SECTION] Spawning -------------------------------------------------------------------------

SceneNode& ScenePool::Spawn(const Template& source, Vec3 position, Quat rotation, SceneNode* parent) {
    Engine& engine = Engine::Current();
    ScenePool* pool = bEnabled ? Open() : nullptr;
    if (!pool) return engine.Instantiate(source, position, rotation, parent);
    Kind& kind = pool->KindOf(source);
    if (!kind.bRecyclable) return engine.Instantiate(source, position, rotation, parent);
    while (!kind.waiting.empty()) {
        SceneNode* waiting = kind.waiting.back().UnsafeGet();
        kind.waiting.pop_back();
        if (waiting && pool->Reissue(*waiting, source, position, rotation, parent)) {
            ++kind.handedOut;
            return *waiting;
        }
    }
    SceneNode& made = engine.Instantiate(source, position, rotation, parent);
    pool->members.insert_or_assign(&made, Member{&made, &source, {}});
    ++kind.made;
    ++kind.handedOut;
    return made;
}

bool ScenePool::Reissue(SceneNode& instance, const Template& source, Vec3 position, Quat rotation, SceneNode* parent) {
    if (instance.Parent() != waitingHolder.UnsafeGet() || !RestoreNodeTree(source.Root(), instance)) {
        // Changed while it waited: not fit to pass for new.
        members.erase(&instance);
        Engine::Current().Destroy(instance);
        return false;
    }
    RenewIds(instance);
    ResetRuntime(instance);
    instance.SetLocalPosition(position);
    instance.SetLocalRotation(rotation);
    if (!parent) {
        // Out of the waiting holder to the end of the scene's roots, activated there.
        instance.SetParent(nullptr, false);
        return true;
    }
    // As Instantiate does under a parent: attached inactive, placed in world space, activated.
    const bool bWasActive = instance.ActiveSelf();
    instance.SetActive(false);
    instance.SetParent(parent, false);
    instance.SetPositionAndRotation(position, rotation);
    instance.SetActive(bWasActive);
    return true;
}

// [SECTION] Returning -------------------------------------------------------------------------

ScenePool::Member* ScenePool::Releasable(SceneNode& instance) {
    if (!bOpen) return nullptr;
    Member* member = Find(instance);
    if (!member || !instance.ActiveInHierarchy() || !Extends(member->source->Root(), instance)) return nullptr;
    return member;
}

void ScenePool::Release(SceneNode& instance, float delay) {
    ScenePool* pool = Existing();
    if (pool && instance.Parent() == pool->waitingHolder.UnsafeGet()) return; // back already
    Engine& engine = Engine::Current();
    Member* member = pool ? pool->Releasable(instance) : nullptr;
    if (!member) {
        engine.Destroy(instance, delay);
        return;
    }
    // Released again before it went: the earliest moment counts, as with Destroy.
    if (Component* pending = member->carrier.UnsafeGet()) {
        engine.Destroy(*pending, delay);
        return;
    }
    PoolReturnTicket& ticket = instance.AddComponent<PoolReturnTicket>();
    member->carrier = &ticket;
    engine.Destroy(ticket, delay);
}

void ScenePool::ReleaseWith(Component& carrier, float delay) {
    SceneNode& instance = carrier.Node();
    Engine& engine = Engine::Current();
    ScenePool* pool = Existing();
    Member* member = pool ? pool->Releasable(instance) : nullptr;
    if (!member || (member->carrier && member->carrier.UnsafeGet() != &carrier)) {
        engine.Destroy(instance, delay);
        return;
    }
    member->carrier = &carrier;
    engine.Destroy(carrier, delay);
}

void ScenePool::ReturnFrom(Component& carrier) {
    ScenePool* pool = Existing();
    if (!pool || !pool->bOpen) return; // the scene is being unloaded: everything goes with it
    SceneNode& instance = carrier.Node();
    Member* member = pool->Find(instance);
    if (!member || member->carrier.UnsafeGet() != &carrier) return;
    member->carrier = nullptr;
    if (DestroyedWithItsNode(instance, carrier)) return;
    if (!Extends(member->source->Root(), instance)) {
        // Lost a part since its release; it cannot pass for new any more.
        pool->members.erase(&instance);
        Engine::Current().Destroy(instance);
        return;
    }
    pool->Park(instance, *member, &carrier);
}

void ScenePool::Park(SceneNode& instance, Member& member, const Component* carrier) {
    const Template& source = *member.source;
    // Deactivated as a destroy would do it, additions included, then rid of them.
    instance.SetParent(waitingHolder.Get(), false);
    TellReturned(source.Root(), instance);
    DisposeAdditions(source.Root(), instance, carrier);
    KindOf(source).waiting.emplace_back(&instance);
}

void ScenePool::DisposeAdditions(const SceneNode& source, SceneNode& instance, const Component* carrier) {
    // Components go in the next round of this frame's destroys, before anything can spawn the
    // instance again; pooled children (an arrow's explosive model) are parked with it.
    Engine& engine = Engine::Current();
    for (size_t i = source.ComponentCount(); i < instance.ComponentCount(); ++i)
        if (&instance.ComponentAt(i) != carrier) engine.Destroy(instance.ComponentAt(i));
    for (size_t i = instance.ChildCount(); i-- > source.ChildCount();) {
        SceneNode& added = instance.Child(i);
        Member* member = Find(added);
        if (member && !member->carrier && Extends(member->source->Root(), added)) {
            Park(added, *member, nullptr);
        } else {
            members.erase(&added);
            engine.Destroy(added);
        }
    }
    for (size_t i = 0; i < source.ChildCount(); ++i) DisposeAdditions(source.Child(i), instance.Child(i), carrier);
}

// [SECTION] Queries -------------------------------------------------------------------------------

bool ScenePool::Owns(const SceneNode& instance) {
    ScenePool* pool = Existing();
    return pool && pool->Find(instance);
}

int ScenePool::WaitingCount(const Template& source) {
    int count = 0;
    if (const Kind* kind = KindIn(Existing(), source))
        for (const Ref<SceneNode>& entry : kind->waiting) count += entry ? 1 : 0;
    return count;
}

int ScenePool::MadeCount(const Template& source) {
    const Kind* kind = KindIn(Existing(), source);
    return kind ? kind->made : 0;
}

int ScenePool::HandedOutCount(const Template& source) {
    const Kind* kind = KindIn(Existing(), source);
    return kind ? kind->handedOut : 0;
}

const ScenePool::Kind* ScenePool::KindIn(const ScenePool* pool, const Template& source) {
    if (!pool) return nullptr;
    const auto found = pool->kinds.find(&source);
    return found == pool->kinds.end() ? nullptr : &found->second;
}
