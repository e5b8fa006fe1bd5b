/*
 * Handles a component's enabled state and passes its routine calls to the engine's scheduler, with
 * the component as owner.
 */
#include "engine/scene/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeName.h"
#include "engine/io/Log.h"

#include <typeinfo>

namespace volley {

std::string Component::DisplayName() const {
    return (node ? node->Name() : std::string("(detached)")) + " (" + DemangledName(typeid(*this)) + ")";
}

void Component::SetEnabled(bool enabled) {
    if (bEnabled == enabled) return;
    bEnabled = enabled;
    // On a node not yet applied as active, only the flag changes.
    if (node && node->bActiveApplied) Engine::Current().ApplyComponentEnabled(*this);
}

bool Component::IsActiveAndEnabled() const {
    // bEnableCalled keeps this false until the engine has enabled the component, even if its flag
    // and node already allow it.
    return bEnabled && bEnableCalled && !bDestroyed && node && node->ActiveInHierarchy();
}

void Component::Describe(FieldVisitor&) {}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Tests the node and not bEnabled, so a disabled component on an active node can still start a
    // routine.
    if (!node || !node->ActiveInHierarchy() || bDestroyed) {
        Log::Warning("cannot start a routine on " + DisplayName() + ": its node is not active");
        return {};
    }
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Current().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    Engine::Current().Routines().StopAll(*this);
}

} // namespace volley
