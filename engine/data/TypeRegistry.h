#pragma once
// TypeRegistry: the component and data-asset types that data files may name, and the methods
// that wired calls (button clicks) may invoke. The game registers its types once at start-up;
// the engine's own types are registered by the constructor.

#include "engine/data/PersistentCall.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace volley {

class Component;
class DataAsset;

class TypeRegistry {
public:
    TypeRegistry();

    template <class T>
    void RegisterComponent(std::string name) {
        AddComponentType(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); });
    }
    template <class T>
    void RegisterAsset(std::string name) {
        AddAssetType(std::move(name), typeid(T), [] { return std::unique_ptr<DataAsset>(new T()); });
    }

    /// A method wired calls may name, on components of type T (and types derived from it).
    template <class T>
    void RegisterMethod(std::string name, void (T::*method)()) {
        AddMethod<T>(std::move(name), ArgKind::AK_None, [method](T& target, const CallArgument&) { (target.*method)(); });
    }
    template <class T>
    void RegisterMethod(std::string name, void (T::*method)(bool)) {
        AddMethod<T>(std::move(name), ArgKind::AK_Bool,
                     [method](T& target, const CallArgument& a) { (target.*method)(std::get<bool>(a)); });
    }
    template <class T>
    void RegisterMethod(std::string name, void (T::*method)(int)) {
        AddMethod<T>(std::move(name), ArgKind::AK_Int,
                     [method](T& target, const CallArgument& a) { (target.*method)(std::get<int>(a)); });
    }
    template <class T>
    void RegisterMethod(std::string name, void (T::*method)(float)) {
        AddMethod<T>(std::move(name), ArgKind::AK_Float,
                     [method](T& target, const CallArgument& a) { (target.*method)(std::get<float>(a)); });
    }
    template <class T>
    void RegisterMethod(std::string name, void (T::*method)(const std::string&)) {
        AddMethod<T>(std::move(name), ArgKind::AK_String,
                     [method](T& target, const CallArgument& a) { (target.*method)(std::get<std::string>(a)); });
    }

    enum class ArgKind { AK_None, AK_Bool, AK_Int, AK_Float, AK_String };
    struct Method {
        std::string name;
        ArgKind argKind;
        bool (*accepts)(const Component&);
        std::function<void(Component&, const CallArgument&)> invoke;
    };

    /// New default-valued component of a registered type name, or null when unknown.
    std::unique_ptr<Component> CreateComponent(std::string_view name) const;
    /// New default-valued component of the same type as `like`, or null when unregistered.
    std::unique_ptr<Component> CreateComponentLike(const Component& like) const;
    std::unique_ptr<DataAsset> CreateAsset(std::string_view name) const;
    /// Registered name of a component's type, or empty.
    std::string NameOf(const Component& component) const;
    /// The method `name` callable on `target`, or null.
    const Method* FindMethod(const Component& target, std::string_view name) const;
    /// Registered component type names, sorted (for error messages).
    std::vector<std::string> ComponentNames() const;

private:
    using ComponentFactory = std::unique_ptr<Component> (*)();
    using AssetFactory = std::unique_ptr<DataAsset> (*)();

    void AddComponentType(std::string name, const std::type_info& type, ComponentFactory factory);
    void AddAssetType(std::string name, const std::type_info& type, AssetFactory factory);
    template <class T, class F>
    void AddMethod(std::string name, ArgKind kind, F call) {
        methods.push_back(Method{std::move(name), kind,
                                 [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
                                 [call](Component& c, const CallArgument& a) { call(static_cast<T&>(c), a); }});
    }

    std::map<std::string, ComponentFactory, std::less<>> componentsByName;
    std::map<std::type_index, std::pair<std::string, ComponentFactory>> componentsByType;
    std::map<std::string, AssetFactory, std::less<>> assetsByName;
    std::vector<Method> methods;
};

} // namespace volley
