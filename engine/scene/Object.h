#pragma once
// Base of everything a Ref can point at: scene nodes, components, data assets, templates.

#include <cstdint>
#include <memory>
#include <string>

namespace volley {

class Object;

/// Shared by an object and every Ref to it; `object` turns null when the object dies,
/// which is how a Ref notices without ever touching freed memory.
struct ObjectHandle {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique for the process run; never reused.
    uint64_t InstanceId() const { return instanceId; }
    /// Takes the next id, as if the object were made now: for a pool that hands out a used
    /// object as a new one (physics orders contacts by id). Refs to it are unaffected.
    void RenewInstanceId();

    /// The handle a Ref holds; internal to Ref.
    const std::shared_ptr<ObjectHandle>& Handle() const { return objectHandle; }

    /// Display name used in log lines and errors.
    virtual std::string DisplayName() const;

protected:
    /// Called by the owner just before the object is freed; Refs read as empty from here on.
    void Kill();

private:
    friend class Engine;
    std::shared_ptr<ObjectHandle> objectHandle;
    uint64_t instanceId;
};

} // namespace volley
