#pragma once
// A FieldVisitor that does nothing with any field: derive from it and override the one kind
// a test sets, as a data file would (add `using IgnoringFieldVisitor::Visit;` when overriding
// a Visit overload, so the others stay visible).

#include "engine/data/FieldVisitor.h"

#include <string>

namespace testsupport {

class IgnoringFieldVisitor : public volley::FieldVisitor {
public:
    void Visit(const char*, bool&) override {}
    void Visit(const char*, int&) override {}
    void Visit(const char*, float&) override {}
    void Visit(const char*, std::string&) override {}
    void Visit(const char*, volley::Vec2&) override {}
    void Visit(const char*, volley::Vec3&) override {}
    void Visit(const char*, volley::Quat&) override {}
    void Visit(const char*, volley::Color&) override {}
    void VisitEnum(const char*, volley::EnumAccess&) override {}
    void VisitRef(const char*, volley::RefBase&, const volley::RefTypeInfo&) override {}
    void VisitCalls(const char*, volley::PersistentCalls&) override {}
    void VisitStruct(const char*, volley::StructAccess&) override {}
    void VisitList(const char*, volley::ListAccess&) override {}
};

} // namespace testsupport
