/*
 * Ties an object's life to a shared handle: Kill may run early and again from the destructor,
 * since clearing the pointer twice changes nothing further.
 */
#include "engine/scene/Object.h"

#include "engine/core/TypeName.h"

#include <typeinfo>

namespace volley {

namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : objectHandle(std::make_shared<ObjectHandle>()), instanceId(nextInstanceId++) {
    objectHandle->object = this;
}

void Object::RenewInstanceId() {
    instanceId = nextInstanceId++;
}

Object::~Object() {
    Kill();
}

void Object::Kill() {
    if (objectHandle) objectHandle->object = nullptr;
}

std::string Object::DisplayName() const {
    return DemangledName(typeid(*this));
}

} // namespace volley
