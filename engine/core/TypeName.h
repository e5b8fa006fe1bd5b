#pragma once
// Readable type names for error messages and log lines.

#include <stdexcept>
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

/// An error whose news is already in the log (or counted there, as a disk that refuses every
/// save is): the boundaries that log escaping errors let it pass without a second line.
class AlreadyReportedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What every callback boundary does with the exception in flight: logs it as an error, unless
/// it is an AlreadyReportedError.
void LogCurrentException();

} // namespace volley
