#pragma once
// Calls wired in data files: a target component and the name of one of its registered
// methods, with an optional constant argument. A button's click runs its list.

#include "engine/scene/Ref.h"

#include <string>
#include <variant>
#include <vector>

namespace volley {

class Component;

using CallArgument = std::variant<std::monostate, bool, int, float, std::string>;

struct PersistentCall {
    Ref<Component> target;
    std::string method;
    CallArgument argument;
};

class PersistentCalls {
public:
    /// Runs every call in order; a failing or dangling call is logged and the rest still run.
    void Invoke() const;
    size_t Count() const { return calls.size(); }
    bool Empty() const { return calls.empty(); }

    std::vector<PersistentCall> calls;
};

} // namespace volley
