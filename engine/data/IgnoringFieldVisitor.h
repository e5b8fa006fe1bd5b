#pragma once
// A FieldVisitor that does nothing with any field: derive from it and override the kinds a pass
// needs (add `using IgnoringFieldVisitor::Visit;` when overriding a Visit overload, so the
// others stay visible).

#include "engine/data/FieldVisitor.h"

#include <string>

namespace volley {

class IgnoringFieldVisitor : public FieldVisitor {
public:
    void Visit(const char*, bool&) override {}
    void Visit(const char*, int&) override {}
    void Visit(const char*, float&) override {}
    void Visit(const char*, std::string&) override {}
    void Visit(const char*, Vec2&) override {}
    void Visit(const char*, Vec3&) override {}
    void Visit(const char*, Quat&) override {}
    void Visit(const char*, Color&) override {}
    void VisitEnum(const char*, EnumAccess&) override {}
    void VisitRef(const char*, RefBase&, const RefTypeInfo&) override {}
    void VisitCalls(const char*, PersistentCalls&) override {}
    void VisitStruct(const char*, StructAccess&) override {}
    void VisitList(const char*, ListAccess&) override {}
};

} // namespace volley
