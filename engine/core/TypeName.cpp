#include "engine/core/TypeName.h"

#include "engine/io/Log.h"

#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <memory>

namespace volley {

std::string DemangledName(const std::type_info& info) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free. If it fails, the raw name is used.
    std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                               std::free);
    std::string name = (status == 0 && raw) ? std::string(raw.get()) : std::string(info.name());
    const std::string prefix = "volley::";
    if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
    return name;
}

std::string DescribeException(const std::exception& error) {
    // typeid on this reference gives the thrown type, not std::exception.
    return DemangledName(typeid(error)) + ": " + error.what();
}

void LogCurrentException() {
    try {
        throw;
    } catch (const AlreadyReportedError&) {
    } catch (...) {
        Log::Error(DescribeCurrentException());
    }
}

std::string DescribeCurrentException() {
    try {
        // Rethrowing with no active exception would end in std::terminate.
        throw;
    } catch (const std::exception& error) {
        return DescribeException(error);
    } catch (...) {
        return "unknown exception";
    }
}

} // namespace volley
