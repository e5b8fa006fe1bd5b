#pragma once
// Ref<T>: the only way one object holds on to another it does not own.

#include "engine/core/TypeName.h"
#include "engine/scene/Object.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace volley {

/// Thrown when an empty Ref is dereferenced: never assigned, or its target was destroyed.
class MissingReferenceError : public std::runtime_error {
public:
    explicit MissingReferenceError(const std::string& typeName)
        : std::runtime_error("the " + typeName + " referred to was destroyed or never assigned"),
          missingType(typeName) {}
    const std::string& MissingType() const { return missingType; }

private:
    std::string missingType;
};

/// Untyped part of a Ref, so data loading and cloning can handle every Ref alike.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* object) { Set(object); }

    /// True while the target lives.
    explicit operator bool() const { return handle && handle->object; }
    bool IsAlive() const { return static_cast<bool>(*this); }

    /// Target or null; valid only within the current call.
    Object* UnsafeObject() const { return handle ? handle->object : nullptr; }

    void Set(const Object* object) { handle = object ? object->Handle() : nullptr; }
    void Reset() { handle.reset(); }

    /// Same target (both empty counts as same; a destroyed target equals empty).
    friend bool operator==(const RefBase& a, const RefBase& b) { return a.UnsafeObject() == b.UnsafeObject(); }

protected:
    std::shared_ptr<ObjectHandle> handle;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) : RefBase(object) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : RefBase(other.UnsafeGet()) {}

    /// The target; throws MissingReferenceError when empty.
    T* Get() const {
        T* target = UnsafeGet();
        if (!target) throw MissingReferenceError(TypeNameOf<T>());
        return target;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    /// Target or null without throwing; never keep the pointer past the current call.
    T* UnsafeGet() const {
        Object* object = UnsafeObject();
        return object ? static_cast<T*>(object) : nullptr;
    }

    /// Dynamic cast to another Ref type; empty when the target is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(UnsafeObject()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.UnsafeObject() == b.UnsafeObject(); }
    friend bool operator==(const Ref& a, const T* b) { return a.UnsafeObject() == b; }
};

} // namespace volley
