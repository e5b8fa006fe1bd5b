#include "engine/data/Template.h"

#include "engine/core/Engine.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/IgnoringFieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Component.h"

#include <stdexcept>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace volley {

Template::Template(std::string templateName, std::unique_ptr<SceneNode> tree)
    : name(std::move(templateName)), root(std::move(tree)) {}

Template::~Template() = default;

std::unique_ptr<SceneNode> Template::CloneTree() const {
    if (!root) throw std::logic_error("template " + name + " is still loading");
    return CloneNodeTree(*root);
}

namespace {

using RemapTable = std::unordered_map<const Object*, Object*>;
// The same pairs for one small tree restored in place, kept without hashing so a restore
// allocates nothing once its scratch lists have grown.
using RemapList = std::vector<std::pair<const Object*, Object*>>;

// A target outside the copied tree has no entry, so the reference stays as copied and both trees
// share that target.
void Remap(RefBase& ref, const RemapTable& table) {
    auto it = table.find(ref.UnsafeObject());
    if (it != table.end()) ref.Set(it->second);
}

// Scans the list once per reference, which suits small trees. Null returns early because no pair
// has a null source.
void Remap(RefBase& ref, const RemapList& list) {
    const Object* target = ref.UnsafeObject();
    if (!target) return;
    for (const auto& [source, counterpart] : list)
        if (source == target) {
            ref.Set(counterpart);
            return;
        }
}

// Points references that were copied from the source at the clone's counterparts.
template <class Table>
class RemapVisitor final : public IgnoringFieldVisitor {
public:
    explicit RemapVisitor(const Table& remapTable) : table(remapTable) {}
    void VisitRef(const char*, RefBase& value, const RefTypeInfo&) override { Remap(value, table); }
    void VisitCalls(const char*, PersistentCalls& value) override {
        for (PersistentCall& call : value.calls) Remap(call.target, table);
    }
    void VisitStruct(const char*, StructAccess& value) override { value.Describe(*this); }
    void VisitList(const char* name, ListAccess& value) override {
        for (size_t i = 0; i < value.Size(); ++i) value.VisitElement(i, name, *this);
    }

private:
    const Table& table;
};

// Records the address of every top-level field of the source, in Describe order.
class CollectVisitor final : public FieldVisitor {
public:
    // Clearing keeps the vector's capacity, so one scratch vector can serve many components.
    explicit CollectVisitor(std::vector<const void*>& into) : addresses(into) { addresses.clear(); }
    std::vector<const void*>& addresses;
    void Visit(const char*, bool& v) override { addresses.push_back(&v); }
    void Visit(const char*, int& v) override { addresses.push_back(&v); }
    void Visit(const char*, float& v) override { addresses.push_back(&v); }
    void Visit(const char*, std::string& v) override { addresses.push_back(&v); }
    void Visit(const char*, Vec2& v) override { addresses.push_back(&v); }
    void Visit(const char*, Vec3& v) override { addresses.push_back(&v); }
    void Visit(const char*, Quat& v) override { addresses.push_back(&v); }
    void Visit(const char*, Color& v) override { addresses.push_back(&v); }
    void VisitEnum(const char*, EnumAccess& v) override { addresses.push_back(v.Address()); }
    void VisitRef(const char*, RefBase& v, const RefTypeInfo&) override { addresses.push_back(&v); }
    void VisitCalls(const char*, PersistentCalls& v) override { addresses.push_back(&v); }
    // One address stands for the whole struct, not one per inner field. CopyVisitor also takes a
    // single address here, and the two must agree or later fields would read from the wrong place.
    void VisitStruct(const char*, StructAccess& v) override { addresses.push_back(v.Address()); }
    void VisitList(const char*, ListAccess& v) override { addresses.push_back(v.Address()); }
};

// Copies each field from the matching source address, then remaps references.
template <class Table>
class CopyVisitor final : public FieldVisitor {
public:
    // The position in addresses only moves forward, so one visitor serves one target component.
    CopyVisitor(const std::vector<const void*>& sourceAddresses, const Table& remapTable)
        : addresses(sourceAddresses), table(remapTable), remap(remapTable) {}
    void Visit(const char*, bool& v) override { v = Next<bool>(); }
    void Visit(const char*, int& v) override { v = Next<int>(); }
    void Visit(const char*, float& v) override { v = Next<float>(); }
    void Visit(const char*, std::string& v) override { v = Next<std::string>(); }
    void Visit(const char*, Vec2& v) override { v = Next<Vec2>(); }
    void Visit(const char*, Vec3& v) override { v = Next<Vec3>(); }
    void Visit(const char*, Quat& v) override { v = Next<Quat>(); }
    void Visit(const char*, Color& v) override { v = Next<Color>(); }
    void VisitEnum(const char*, EnumAccess& v) override { v.CopyFrom(NextAddress()); }
    void VisitRef(const char*, RefBase& v, const RefTypeInfo&) override {
        v = Next<RefBase>();
        // Has to follow the assignment, which has just brought in the source's target.
        Remap(v, table);
    }
    void VisitCalls(const char* name, PersistentCalls& v) override {
        v = Next<PersistentCalls>();
        remap.VisitCalls(name, v);
    }
    // The whole struct is copied first, inner references included; the remap visitor then goes
    // through the copy to turn them.
    void VisitStruct(const char* name, StructAccess& v) override {
        v.CopyFrom(NextAddress());
        remap.VisitStruct(name, v);
    }
    void VisitList(const char* name, ListAccess& v) override {
        v.CopyFrom(NextAddress());
        remap.VisitList(name, v);
    }

private:
    // Throws when the target declares more fields than the source. Next casts the address to the
    // type being visited, so Describe must declare the same types in the same order on both
    // objects.
    const void* NextAddress() {
        if (index >= addresses.size()) throw std::logic_error("Describe declared different fields on two objects of one type");
        return addresses[index++];
    }
    template <class T>
    const T& Next() {
        return *static_cast<const T*>(NextAddress());
    }
    const std::vector<const void*>& addresses;
    const Table& table;
    RemapVisitor<Table> remap;
    size_t index = 0;
};

// With an int and then a reference, the source yields two addresses; the target's int takes index
// 0 and its reference index 1. The source's fields must not move between the two Describe calls.
template <class Table>
void CopyFields(Component& source, Component& target, const Table& table, std::vector<const void*>& scratch) {
    CollectVisitor collect(scratch);
    source.Describe(collect);
    CopyVisitor<Table> copy(collect.addresses, table);
    target.Describe(copy);
}

struct ComponentPair {
    Component* source;
    Component* clone;
};

// Copies node properties and creates the components, but leaves their described fields for later
// because the table is complete only after the whole walk. An unregistered component type throws,
// and the partial clone is dropped.
std::unique_ptr<SceneNode> CloneStructure(const SceneNode& source, const TypeRegistry& registry, RemapTable& table,
                                          std::vector<ComponentPair>& pairs) {
    auto clone = std::make_unique<SceneNode>(source.Name());
    clone->SetTag(source.Tag());
    clone->SetLayer(source.Layer());
    clone->SetActive(source.ActiveSelf());
    clone->SetLocalPosition(source.LocalPosition());
    clone->SetLocalRotation(source.LocalRotation());
    clone->SetLocalScale(source.LocalScale());
    table[&source] = clone.get();
    for (size_t i = 0; i < source.ComponentCount(); ++i) {
        Component& original = source.ComponentAt(i);
        std::unique_ptr<Component> copy = registry.CreateComponentLike(original);
        if (!copy) throw std::logic_error("cannot clone " + original.DisplayName() + ": its type is not registered");
        copy->SetEnabled(original.Enabled());
        // AttachComponent takes over ownership, so the table and the pairs use the reference it
        // returns.
        Component& attached = clone->AttachComponent(std::move(copy));
        table[&original] = &attached;
        pairs.push_back({&original, &attached});
    }
    // Children are added in source order, so the same index leads to the counterpart when an
    // instance is later restored.
    for (size_t i = 0; i < source.ChildCount(); ++i)
        clone->AddChild(CloneStructure(source.Child(i), registry, table, pairs));
    return clone;
}

} // namespace

// Needs a current Engine, whose registry creates the components. The address vector is shared by
// the pairs and refilled for each one.
std::unique_ptr<SceneNode> CloneNodeTree(const SceneNode& source) {
    const TypeRegistry& registry = Engine::Current().Registry();
    RemapTable table;
    std::vector<ComponentPair> pairs;
    std::unique_ptr<SceneNode> clone = CloneStructure(source, registry, table, pairs);
    std::vector<const void*> addresses;
    for (const ComponentPair& pair : pairs) CopyFields(*pair.source, *pair.clone, table, addresses);
    return clone;
}

namespace {

// Compares structure by index and exact dynamic type. Names and values may differ, since a restore
// resets them. Checking the counts first keeps the indexed access below in range.
bool SameShape(const SceneNode& source, const SceneNode& instance) {
    if (source.ComponentCount() != instance.ComponentCount() || source.ChildCount() != instance.ChildCount()) return false;
    for (size_t i = 0; i < source.ComponentCount(); ++i)
        if (typeid(source.ComponentAt(i)) != typeid(instance.ComponentAt(i))) return false;
    for (size_t i = 0; i < source.ChildCount(); ++i)
        if (!SameShape(source.Child(i), instance.Child(i))) return false;
    return true;
}

// Indexes the instance with the source's counts, so SameShape must have passed. A root with two
// components and one bare child gives four pairs: root, the two components, child.
void PairUp(const SceneNode& source, SceneNode& instance, RemapList& list) {
    list.emplace_back(&source, &instance);
    for (size_t i = 0; i < source.ComponentCount(); ++i) list.emplace_back(&source.ComponentAt(i), &instance.ComponentAt(i));
    for (size_t i = 0; i < source.ChildCount(); ++i) PairUp(source.Child(i), instance.Child(i), list);
}

// Expects a list that already covers the whole tree, because a component restored early may refer
// to a node restored later.
void RestoreNodes(const SceneNode& source, SceneNode& instance, const RemapList& list, std::vector<const void*>& scratch) {
    // Set only when changed: a copy of a long name would allocate.
    if (instance.Name() != source.Name()) instance.SetName(source.Name());
    if (instance.Tag() != source.Tag()) instance.SetTag(source.Tag());
    instance.SetLayer(source.Layer());
    instance.SetActive(source.ActiveSelf());
    instance.SetLocalPosition(source.LocalPosition());
    instance.SetLocalRotation(source.LocalRotation());
    instance.SetLocalScale(source.LocalScale());
    for (size_t i = 0; i < source.ComponentCount(); ++i) {
        Component& original = source.ComponentAt(i);
        Component& restored = instance.ComponentAt(i);
        restored.SetEnabled(original.Enabled());
        CopyFields(original, restored, list, scratch);
    }
    for (size_t i = 0; i < source.ChildCount(); ++i) RestoreNodes(source.Child(i), instance.Child(i), list, scratch);
}

} // namespace

// A different shape returns false before anything is written, so the instance is left as it was.
bool RestoreNodeTree(const SceneNode& source, SceneNode& instance) {
    if (!SameShape(source, instance)) return false;
    // Scratch kept between calls: the engine runs on one thread and a restore calls no game code.
    static RemapList list;
    static std::vector<const void*> addresses;
    // Pairs from the previous call are still in the list. If they stayed, a scan would meet the
    // old pair for the same source first and point the reference at the earlier instance.
    list.clear();
    PairUp(source, instance, list);
    RestoreNodes(source, instance, list, addresses);
    return true;
}

} // namespace volley
