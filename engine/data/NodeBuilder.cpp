#include "engine/data/NodeBuilder.h"

#include "engine/data/AssetStore.h"
#include "engine/data/BuildSettings.h"
#include "engine/data/DataError.h"
#include "engine/data/IgnoringFieldVisitor.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/JsonFile.h"
#include "engine/scene/Component.h"

#include <set>

namespace volley {

using nlohmann::json;

namespace {
// Flatten refuses other keys, so a key newly read in BuildEntry must be added here too.
const std::set<std::string> NODE_KEYS = {"name", "tag", "layer", "active", "position", "rotation",
                                         "scale", "template", "components", "children"};
}

// Members are initialised in declaration order, so assets and file are ready when fileName is made
// from them. Declaring fileName ahead of either would break this.
NodeBuilder::NodeBuilder(AssetStore& store, std::filesystem::path dataFile, int index, Mode buildMode)
    : assets(store), file(std::move(dataFile)), fileName(assets.DisplayPath(file)), buildIndex(index), mode(buildMode) {}

NodeBuilder::~NodeBuilder() = default;

void NodeBuilder::Fail(const std::string& objectPath, const std::string& field, const std::string& message) const {
    throw DataError(fileName, objectPath, field, message);
}

void NodeBuilder::Parse() {
    document = ReadJsonFile(file, fileName);
    if (!document.is_object()) Fail("", "", "expected an object, got " + JsonKind(document));
    if (mode == Mode::NBM_Scene) {
        for (const auto& [key, value] : document.items())
            if (key != "name" && key != "nodes") Fail("", key, "unknown field");
        // The file stem serves when there is no "name", so Level_001.json gives Level_001.
        std::string name = file.stem().string();
        if (auto it = document.find("name"); it != document.end()) {
            if (!it->is_string()) Fail("", "name", "expected a string, got " + JsonKind(*it));
            name = it->get<std::string>();
        }
        scene = std::make_unique<Scene>(name, buildIndex);
        auto nodes = document.find("nodes");
        // The key is required, but an empty array is accepted and gives a scene without nodes.
        if (nodes == document.end() || !nodes->is_array()) Fail("", "nodes", "expected an array of nodes");
        for (size_t i = 0; i < nodes->size(); ++i) Flatten((*nodes)[i], -1, "", "nodes[" + std::to_string(i) + "]");
    } else {
        Flatten(document, -1, "", "");
    }
    bParsed = true;
}

// Walks depth first and appends a node before its children, so a parent's index is lower than
// theirs. For a root A with children B and C, where B holds D, the entries are A, B, D, C with
// parents -1, 0, 1, 0.
void NodeBuilder::Flatten(const json& node, int parent, const std::string& parentPath, const std::string& where) {
    if (!node.is_object()) Fail(parentPath, where, "expected a node object, got " + JsonKind(node));
    std::string name = "Node";
    if (auto it = node.find("name"); it != node.end()) {
        if (!it->is_string()) Fail(parentPath, where.empty() ? "name" : where + ".name", "expected a string");
        name = it->get<std::string>();
    } else if (auto t = node.find("template"); t != node.end() && t->is_string()) {
        name = t->get<std::string>();
    }
    // Paths are split at '/', so a slash inside a name would read as two levels.
    if (name.find('/') != std::string::npos) Fail(parentPath, "name", "a node name cannot contain '/'");
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    for (const auto& [key, value] : node.items())
        if (!NODE_KEYS.count(key)) Fail(path, key, "unknown field");
    // Children get an index and not a pointer to the entry, because the recursion grows the vector
    // and may move its elements.
    const int self = static_cast<int>(entries.size());
    entries.push_back(Entry{&node, parent, path});
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) Fail(path, "children", "expected an array of nodes");
        for (size_t i = 0; i < it->size(); ++i) Flatten((*it)[i], self, path, "children[" + std::to_string(i) + "]");
    }
}

// Needs the parent's entry to be built already, which the list order ensures. Keys that are
// present overwrite; absent ones leave the values of the template copy or the fresh node.
void NodeBuilder::BuildEntry(Entry& entry) {
    const json& j = *entry.json;
    std::unique_ptr<SceneNode> node;
    if (auto it = j.find("template"); it != j.end()) {
        if (!it->is_string()) Fail(entry.path, "template", "expected a template name");
        try {
            node = assets.LoadTemplate(it->get<std::string>()).CloneTree();
        } catch (const DataError& inner) {
            // Reported again against this node with the template's error as the message, so both
            // places are named.
            Fail(entry.path, "template", inner.what());
        }
    } else {
        node = std::make_unique<SceneNode>();
    }
    const size_t slash = entry.path.rfind('/');
    // A copy arrives with the template root's name, so the name is set in either case. For
    // "Crowd/Bow" the last slash is at 5, which leaves "Bow".
    node->SetName(slash == std::string::npos ? entry.path : entry.path.substr(slash + 1));
    if (auto it = j.find("tag"); it != j.end()) {
        if (!it->is_string()) Fail(entry.path, "tag", "expected a string, got " + JsonKind(*it));
        node->SetTag(it->get<std::string>());
    }
    if (auto it = j.find("layer"); it != j.end()) {
        if (!it->is_string()) Fail(entry.path, "layer", "expected a layer name, got " + JsonKind(*it));
        const int layer = assets.Build().NameToLayer(it->get<std::string>());
        if (layer < 0) Fail(entry.path, "layer", "unknown layer \"" + it->get<std::string>() + "\"");
        node->SetLayer(layer);
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (!it->is_boolean()) Fail(entry.path, "active", "expected true or false, got " + JsonKind(*it));
        node->SetActive(it->get<bool>());
    }
    if (auto it = j.find("position"); it != j.end()) {
        Vec3 v;
        if (!ReadVec3(*it, v)) Fail(entry.path, "position", "expected [x, y, z]");
        node->SetLocalPosition(v);
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        Quat q;
        if (!ReadQuat(*it, q)) Fail(entry.path, "rotation", "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
        node->SetLocalRotation(q);
    }
    if (auto it = j.find("scale"); it != j.end()) {
        Vec3 v;
        if (!ReadVec3(*it, v)) Fail(entry.path, "scale", "expected [x, y, z]");
        node->SetLocalScale(v);
    }
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) Fail(entry.path, "components", "expected an array of components");
        ReadComponents(entry, *node, *it);
    }
    // The node keeps its address when ownership moves below, and its children find their parent
    // through this pointer.
    entry.node = node.get();
    if (entry.parent >= 0) {
        entries[static_cast<size_t>(entry.parent)].node->AddChild(std::move(node));
    } else if (mode == Mode::NBM_Scene) {
        scene->AddRoot(std::move(node));
    } else {
        templateRoot = std::move(node);
    }
}

void NodeBuilder::ReadComponents(Entry& entry, SceneNode& node, const json& components) {
    for (size_t i = 0; i < components.size(); ++i) {
        const json& c = components[i];
        const std::string where = "components[" + std::to_string(i) + "]";
        if (!c.is_object()) Fail(entry.path, where, "expected a component object");
        auto type = c.find("type");
        if (type == c.end() || !type->is_string()) Fail(entry.path, where + ".type", "expected the component type name");
        const std::string typeName = type->get<std::string>();
        std::unique_ptr<Component> component = assets.Registry().CreateComponent(typeName);
        if (!component) Fail(entry.path, where + ".type", "unknown component type \"" + typeName + "\"");
        JsonFieldReader reader(c, FieldContext{fileName, entry.path, typeName}, assets, refs, calls, {"type"});
        try {
            component->Describe(reader);
        } catch (const json::exception& error) {
            // A field reader that let a library error through still names its component.
            Fail(entry.path, where + " (" + typeName + ")", error.what());
        }
        reader.RejectUnknownKeys();
        readComponents.push_back(ReadComponent{&node.AttachComponent(std::move(component)), entry.path, typeName});
    }
}

// In a scene the path begins with a root's name; in a template it begins below the root. For "A/B"
// in a template, start goes 0, 2, 4, and 4 is past the length of 3, so the loop ends on B.
SceneNode* NodeBuilder::FindByPath(const std::string& path) const {
    if (mode == Mode::NBM_Template) {
        if (path.empty()) return templateRoot.get();
        SceneNode* node = templateRoot.get();
        size_t start = 0;
        while (node && start <= path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string::npos) end = path.size();
            node = node->FindChild(std::string_view(path).substr(start, end - start));
            start = end + 1;
        }
        return node;
    }
    return scene->Find(path);
}

void NodeBuilder::Resolve() {
    for (const PendingRef& pending : refs) {
        SceneNode* node = FindByPath(pending.path);
        if (!node) Fail(pending.objectPath, pending.field, "no node at path \"" + pending.path + "\"");
        Object* target = pending.type.kind == RefTypeInfo::Kind::RTK_Node ? node : pending.type.pick(*node);
        if (!target) Fail(pending.objectPath, pending.field, "node \"" + pending.path + "\" has no " + pending.type.typeName);
        pending.ref->Set(target);
    }
    for (const PendingCall& pending : calls) {
        SceneNode* node = FindByPath(pending.path);
        if (!node) Fail(pending.objectPath, pending.field, "no node at path \"" + pending.path + "\"");
        Component* target = nullptr;
        for (size_t i = 0; i < node->ComponentCount() && !target; ++i)
            if (assets.Registry().NameOf(node->ComponentAt(i)) == pending.componentType) target = &node->ComponentAt(i);
        if (!target) Fail(pending.objectPath, pending.field, "node \"" + pending.path + "\" has no " + pending.componentType);
        const TypeRegistry::Method* method = assets.Registry().FindMethod(*target, pending.call->method);
        if (!method) Fail(pending.objectPath, pending.field, pending.componentType + " has no callable method \"" + pending.call->method + "\"");
        const size_t expected = static_cast<size_t>(method->argKind);
        if (pending.call->argument.index() != expected)
            Fail(pending.objectPath, pending.field, "argument does not fit " + pending.componentType + "." + pending.call->method);
        pending.call->target = target;
    }
    CheckComponents();
    bResolved = true;
}

namespace {
// Reads nothing; turns a component's refusal into the file's DataError.
class LoadCheck final : public IgnoringFieldVisitor {
public:
    LoadCheck(const std::string& file, const std::string& objectPath, const std::string& owner)
        : fileName(file), path(objectPath), typeName(owner) {}
    void Refuse(const char* name, const std::string& message) override {
        throw DataError(fileName, path, typeName + "." + name, message);
    }

private:
    const std::string& fileName;
    const std::string& path;
    const std::string& typeName;
};
} // namespace

void NodeBuilder::CheckComponents() {
    for (const ReadComponent& read : readComponents) {
        LoadCheck check(fileName, read.objectPath, read.typeName);
        read.component->CheckLoaded(check);
    }
}

// The first call only parses, whatever maxNodes is. With 5 entries and maxNodes 2, the next calls
// build 2, 2 and 1, and the last of them also resolves and returns true. A maxNodes of 0 counts as
// 1, so the build still advances.
bool NodeBuilder::Step(size_t maxNodes) {
    if (!bParsed) {
        Parse();
        return false;
    }
    if (nextEntry < entries.size()) {
        const size_t end = std::min(entries.size(), nextEntry + std::max<size_t>(1, maxNodes));
        for (; nextEntry < end; ++nextEntry) BuildEntry(entries[nextEntry]);
        if (nextEntry < entries.size()) return false;
    }
    if (!bResolved) Resolve();
    return true;
}

// The first pass parses while the list is empty; the second asks for one more than the entry
// count, which builds and resolves everything.
void NodeBuilder::BuildAll() {
    while (!Step(entries.size() + 1)) {
    }
}

float NodeBuilder::Progress() const {
    if (!bParsed) return 0.0f;
    if (bResolved) return 1.0f;
    // Parsing counts for 0.1 and building for 0.85, so 5 of 10 entries give 0.525. An empty list
    // counts as fully built, which avoids a division by zero.
    const float built = entries.empty() ? 1.0f : static_cast<float>(nextEntry) / static_cast<float>(entries.size());
    return 0.1f + 0.85f * built;
}

// Null until resolved, so a partial scene cannot be taken, and null again on a second call because
// ownership has moved.
std::unique_ptr<Scene> NodeBuilder::TakeScene() {
    return bResolved ? std::move(scene) : nullptr;
}

std::unique_ptr<SceneNode> NodeBuilder::TakeRoot() {
    return bResolved ? std::move(templateRoot) : nullptr;
}

} // namespace volley
