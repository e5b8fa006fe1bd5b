#pragma once
// Readable type names for error messages and log lines.

#include <string>
#include <typeinfo>

namespace volley {

/// Demangled name of a type_info, without the engine namespace ("volley::SceneNode" -> "SceneNode").
std::string DemangledName(const std::type_info& info);

template <class T>
std::string TypeNameOf() {
    return DemangledName(typeid(T));
}

/// "Kind: message" for an exception caught at a callback boundary.
std::string DescribeException(const std::exception& error);

/// Same, for whatever the current exception is (call only inside a catch block).
std::string DescribeCurrentException();

} // namespace volley
