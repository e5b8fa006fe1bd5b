#pragma once
// Reads the fields a Describe declares from one JSON object. Absent keys keep the class
// defaults; unknown keys and values of the wrong type are DataErrors. References to nodes and
// components are collected for the caller to resolve once the whole file is built.

#include "engine/data/FieldVisitor.h"

#include <nlohmann/json_fwd.hpp>

#include <set>
#include <string>
#include <vector>

namespace volley {

class AssetStore;

/// Where a field is, for error messages.
struct FieldContext {
    std::string file;
    std::string objectPath;
    std::string owner; // "GameManager" (component type) or "" for assets
};

struct PendingRef {
    RefBase* ref;
    std::string path;
    RefTypeInfo type;
    std::string field;
    std::string objectPath;
};

struct PendingCall {
    PersistentCall* call;
    std::string path;
    std::string componentType;
    std::string field;
    std::string objectPath;
};

class JsonFieldReader final : public FieldVisitor {
public:
    JsonFieldReader(const nlohmann::json& object, FieldContext context, AssetStore& assets,
                    std::vector<PendingRef>& outRefs, std::vector<PendingCall>& outCalls,
                    std::set<std::string> ignoredKeys = {});

    /// Throws DataError for any key of the object that no field consumed.
    void RejectUnknownKeys() const;

    void Visit(const char* name, bool& value) override;
    void Visit(const char* name, int& value) override;
    void Visit(const char* name, float& value) override;
    void Visit(const char* name, std::string& value) override;
    void Visit(const char* name, Vec2& value) override;
    void Visit(const char* name, Vec3& value) override;
    void Visit(const char* name, Quat& value) override;
    void Visit(const char* name, Color& value) override;
    void VisitEnum(const char* name, EnumAccess& value) override;
    void VisitRef(const char* name, RefBase& value, const RefTypeInfo& type) override;
    void VisitRequiredRef(const char* name, RefBase& value, const RefTypeInfo& type) override;
    void VisitCalls(const char* name, PersistentCalls& value) override;
    void VisitStruct(const char* name, StructAccess& value) override;
    void VisitList(const char* name, ListAccess& value) override;
    void Refuse(const char* name, const std::string& message) override { Fail(name, message); }

private:
    /// The value for `name` or null when absent; marks the key consumed.
    const nlohmann::json* Take(const char* name);
    [[noreturn]] void Fail(const char* name, const std::string& message) const;
    std::string FieldName(const char* name) const;

    const nlohmann::json& object;
    const nlohmann::json* element = nullptr; // set while visiting one list element
    FieldContext context;
    std::string prefix; // "waves[2]." inside nested values
    AssetStore& assets;
    std::vector<PendingRef>& refs;
    std::vector<PendingCall>& calls;
    std::set<std::string> consumed;
};

/// Reads a Vec3 from [x, y, z]; false when the value has another shape.
bool ReadVec3(const nlohmann::json& value, Vec3& out);
/// Reads a rotation from [x, y, z] Euler degrees or [x, y, z, w]; false otherwise.
bool ReadQuat(const nlohmann::json& value, Quat& out);
/// Short description of a JSON value's kind for error messages ("a string", "null", ...).
std::string JsonKind(const nlohmann::json& value);

} // namespace volley
