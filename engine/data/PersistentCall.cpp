#include "engine/data/PersistentCall.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeName.h"
#include "engine/data/TypeRegistry.h"
#include "engine/io/Log.h"
#include "engine/scene/Component.h"

namespace volley {

void PersistentCalls::Invoke() const {
    // Copy: a call may rewire the list it belongs to.
    const std::vector<PersistentCall> snapshot = calls;
    for (const PersistentCall& call : snapshot) {
        try {
            Component* target = call.target.Get();
            const TypeRegistry::Method* method = Engine::Current().Registry().FindMethod(*target, call.method);
            if (!method) {
                Log::Error("wired call " + call.method + " does not exist on " + target->DisplayName());
                continue;
            }
            method->invoke(*target, call.argument);
        } catch (...) {
            LogCurrentException();
        }
    }
}

} // namespace volley
