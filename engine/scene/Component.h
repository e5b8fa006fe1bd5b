#pragma once
// Component: behaviour attached to a SceneNode. The engine calls, in this order and never out
// of it: OnCreate (once, when its node is first active in a scene), OnEnable (each time it
// becomes active and enabled), OnFirstFrame (once, before its first OnUpdate), OnUpdate,
// OnPhysicsStep, OnTriggerEnter, OnDisable (each time it stops being active and enabled),
// OnDestroy (once, only if OnCreate ran), OnApplicationQuit. An exception thrown from any of
// them is logged as an error and the frame goes on.

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

#include <string>

namespace volley {

class Collider;
class FieldVisitor;
class SceneNode;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    /// The node this component is attached to; valid while the component lives.
    SceneNode& Node() const { return *node; }
    /// Name of the node, for logs.
    std::string DisplayName() const override;

    bool Enabled() const { return bEnabled; }
    /// Enabling or disabling calls OnEnable / OnDisable at once when the node is active.
    void SetEnabled(bool enabled);
    /// Node active in its scene and this component enabled.
    bool IsActiveAndEnabled() const;

    /// Declares the serialized fields, once: drives data loading, cloning and defaults.
    virtual void Describe(FieldVisitor& visitor);
    /// What the fields alone cannot tell, such as what a reference leads to: called by the file
    /// reader once every reference of the file is resolved, before any lifecycle call. A fault
    /// is refused through `visitor.Refuse(field, message)` and the whole file with it.
    virtual void CheckLoaded(FieldVisitor& visitor) { (void)visitor; }

    /// Starts a routine owned by this component; see Routine.h. An inactive component cannot
    /// start routines: a warning is logged and an empty handle returned.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// First component of type T on the same node, or null. Valid within the current call.
    template <class T>
    T* GetComponent() const;

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstFrame() {}
    virtual void OnUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

private:
    friend class Engine;
    friend class SceneNode;

    SceneNode* node = nullptr;
    bool bEnabled = true;
    bool bCreated = false;        // OnCreate ran
    bool bEnableCalled = false;   // between OnEnable and OnDisable
    bool bFirstFrameDone = false;
    bool bFirstFramePending = false;
    bool bDestroyed = false;      // OnDestroy ran or is running
    bool bPendingDestroy = false;
};

} // namespace volley

#include "engine/scene/SceneNode.h"

namespace volley {
template <class T>
T* Component::GetComponent() const {
    return node->GetComponent<T>();
}
} // namespace volley
