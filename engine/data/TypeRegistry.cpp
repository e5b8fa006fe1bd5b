/*
 * Keeps the tables that turn type names into new components and assets, and finds methods by name
 * on a given component. A component type is entered in two maps: one by name, for creating it, and
 * one by C++ type, for getting from a live object back to its name or factory. Registering a name
 * twice throws, while a failed lookup returns null or an empty string and leaves the reaction to
 * the caller.
 */
#include "engine/data/TypeRegistry.h"

#include "engine/data/DataAsset.h"
#include "engine/io/Log.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiTypes.h"

#include <stdexcept>
#include <typeinfo>

namespace volley {

TypeRegistry::TypeRegistry() {
    RegisterAnimationTypes(*this);
    RegisterInputTypes(*this);
    RegisterPhysicsTypes(*this);
    RegisterRenderTypes(*this);
    RegisterUiTypes(*this);
}

void TypeRegistry::AddComponentType(std::string name, const std::type_info& type, ComponentFactory factory) {
    // Checked before either map changes, so a throw leaves both as they were.
    if (componentsByName.count(name)) throw std::logic_error("component type " + name + " registered twice");
    componentsByName.emplace(name, factory);
    componentsByType[std::type_index(type)] = {std::move(name), factory};
}

void TypeRegistry::AddAssetType(std::string name, const std::type_info&, AssetFactory factory) {
    if (assetsByName.count(name)) throw std::logic_error("asset type " + name + " registered twice");
    assetsByName.emplace(std::move(name), factory);
}

std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view name) const {
    auto it = componentsByName.find(name);
    return it == componentsByName.end() ? nullptr : it->second();
}

std::unique_ptr<Component> TypeRegistry::CreateComponentLike(const Component& like) const {
    // typeid on the reference gives the object's runtime type, and the match is exact: a class
    // derived from a registered one yields null until registered itself.
    auto it = componentsByType.find(std::type_index(typeid(like)));
    return it == componentsByType.end() ? nullptr : it->second.second();
}

std::unique_ptr<DataAsset> TypeRegistry::CreateAsset(std::string_view name) const {
    auto it = assetsByName.find(name);
    return it == assetsByName.end() ? nullptr : it->second();
}

std::string TypeRegistry::NameOf(const Component& component) const {
    auto it = componentsByType.find(std::type_index(typeid(component)));
    return it == componentsByType.end() ? std::string() : it->second.first;
}

const TypeRegistry::Method* TypeRegistry::FindMethod(const Component& target, std::string_view name) const {
    // Searched in registration order, so when a base and a derived type both register a name, the
    // earlier entry wins.
    for (const Method& method : methods)
        if (method.name == name && method.accepts(target)) return &method;
    return nullptr;
}

std::vector<std::string> TypeRegistry::ComponentNames() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : componentsByName) names.push_back(name);
    return names;
}

} // namespace volley
