#pragma once
// What a Ref field may point at, so data files can resolve and check it.

#include "engine/scene/Object.h"

#include <string>
#include <type_traits>

namespace volley {

class Component;
class DataAsset;
class SceneNode;
class Template;

struct RefTypeInfo {
    enum class Kind {
        RTK_Node,      // a node of the same file, by path
        RTK_Component, // the first component of the type on a node of the same file, by path
        RTK_Asset,     // a data asset, by name
        RTK_Template,  // a template, by name
    };
    Kind kind;
    std::string typeName;
    /// True when `object` is of the field's type.
    bool (*accepts)(const Object* object);
    /// The component of the field's type on `node`, or null (RTK_Component only).
    Object* (*pick)(SceneNode& node);
};

/// Built where T is complete (in the .cpp that defines Describe).
template <class T>
RefTypeInfo RefTypeInfoFor();

} // namespace volley

#include "engine/core/TypeName.h"
#include "engine/data/DataAsset.h"
#include "engine/data/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneNode.h"

namespace volley {

template <class T>
RefTypeInfo RefTypeInfoFor() {
    RefTypeInfo info{};
    info.typeName = TypeNameOf<T>();
    info.accepts = [](const Object* object) { return dynamic_cast<const T*>(object) != nullptr; };
    info.pick = [](SceneNode&) -> Object* { return nullptr; };
    if constexpr (std::is_same_v<T, SceneNode>) {
        info.kind = RefTypeInfo::Kind::RTK_Node;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        info.kind = RefTypeInfo::Kind::RTK_Component;
        info.pick = [](SceneNode& node) -> Object* { return node.GetComponent<T>(); };
    } else if constexpr (std::is_base_of_v<Template, T>) {
        info.kind = RefTypeInfo::Kind::RTK_Template;
    } else {
        static_assert(std::is_base_of_v<DataAsset, T>, "a Ref field must point at a node, component, data asset or template");
        info.kind = RefTypeInfo::Kind::RTK_Asset;
    }
    return info;
}

} // namespace volley
