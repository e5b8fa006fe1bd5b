#include "engine/data/JsonFieldReader.h"

#include "engine/data/AssetStore.h"
#include "engine/data/DataError.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace volley {

using nlohmann::json;

std::string JsonKind(const json& value) {
    switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "an unsupported value";
    }
}

namespace {
// Fails on a wrong length, a non-number or a value outside float range. The output may then be
// partly filled, as [1, "x", 3] writes the first element, so callers pass a local buffer and copy
// it on success.
bool ReadFloats(const json& value, float* out, size_t count) {
    if (!value.is_array() || value.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) return false;
        const double d = value[i].get<double>();
        // Beyond a float's range the cast would be undefined.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}
} // namespace

bool ReadVec3(const json& value, Vec3& out) {
    float v[3];
    if (!ReadFloats(value, v, 3)) return false;
    out = Vec3{v[0], v[1], v[2]};
    return true;
}

bool ReadQuat(const json& value, Quat& out) {
    float v[4];
    // The length chooses the meaning: three numbers are Euler angles in degrees, four are x, y, z,
    // w. Three entries with a bad one fall through and fail the four-element read below.
    if (value.is_array() && value.size() == 3 && ReadFloats(value, v, 3)) {
        out = Quat::Euler(Vec3{v[0], v[1], v[2]});
        return true;
    }
    if (!ReadFloats(value, v, 4)) return false;
    out = Quat{v[0], v[1], v[2], v[3]}.Normalized();
    return true;
}

// Keys in ignoredKeys count as consumed from the start, for those the caller has read itself.
JsonFieldReader::JsonFieldReader(const json& source, FieldContext fieldContext, AssetStore& store,
                                 std::vector<PendingRef>& outRefs, std::vector<PendingCall>& outCalls,
                                 std::set<std::string> ignoredKeys)
    : object(source), context(std::move(fieldContext)), assets(store), refs(outRefs), calls(outCalls),
      consumed(std::move(ignoredKeys)) {}

// Owner "Launcher", prefix "aim." and name "speed" give "Launcher.aim.speed".
std::string JsonFieldReader::FieldName(const char* name) const {
    std::string field = context.owner.empty() ? std::string() : context.owner + ".";
    return field + prefix + name;
}

void JsonFieldReader::Fail(const char* name, const std::string& message) const {
    throw DataError(context.file, context.objectPath, FieldName(name), message);
}

const json* JsonFieldReader::Take(const char* name) {
    // A list element's reader has its value fixed in advance; the name, such as "points[1]",
    // serves error messages and is no key of object.
    if (element) return element;
    auto it = object.find(name);
    if (it == object.end()) return nullptr;
    consumed.insert(name);
    // A JSON null counts as present, so the visits other than VisitRef refuse it.
    return &*it;
}

// Without this check a misspelt key would leave its field unchanged with no message. It looks only
// at this object's own keys; VisitStruct checks nested ones.
void JsonFieldReader::RejectUnknownKeys() const {
    for (const auto& [key, value] : object.items()) {
        if (!consumed.count(key)) {
            std::string field = context.owner.empty() ? key : context.owner + "." + key;
            throw DataError(context.file, context.objectPath, field, "unknown field");
        }
    }
}

void JsonFieldReader::Visit(const char* name, bool& value) {
    const json* v = Take(name);
    if (!v) return;
    if (!v->is_boolean()) Fail(name, "expected true or false, got " + JsonKind(*v));
    value = v->get<bool>();
}

void JsonFieldReader::Visit(const char* name, int& value) {
    const json* v = Take(name);
    if (!v) return;
    // 3.0 is stored as a floating-point number, so it is refused here.
    if (!v->is_number_integer()) Fail(name, "expected an integer, got " + JsonKind(*v));
    const auto wide = v->get<long long>();
    // Tested on the unsigned value because the conversion to long long can wrap:
    // 18446744073709551615 becomes -1, which the range check below would accept.
    if (v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
        Fail(name, "integer out of range");
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) Fail(name, "integer out of range");
    value = static_cast<int>(wide);
}

void JsonFieldReader::Visit(const char* name, float& value) {
    const json* v = Take(name);
    if (!v) return;
    // Integers are accepted too. 1e39 fits a double but not a float, so it passes here and is
    // refused as out of range.
    if (!v->is_number()) Fail(name, "expected a number, got " + JsonKind(*v));
    const double d = v->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Fail(name, "number out of range");
    value = static_cast<float>(d);
}

void JsonFieldReader::Visit(const char* name, std::string& value) {
    const json* v = Take(name);
    if (!v) return;
    if (!v->is_string()) Fail(name, "expected a string, got " + JsonKind(*v));
    value = v->get<std::string>();
}

void JsonFieldReader::Visit(const char* name, Vec2& value) {
    const json* v = Take(name);
    if (!v) return;
    float f[2];
    if (!ReadFloats(*v, f, 2)) Fail(name, "expected [x, y], got " + JsonKind(*v));
    value = Vec2{f[0], f[1]};
}

void JsonFieldReader::Visit(const char* name, Vec3& value) {
    const json* v = Take(name);
    if (!v) return;
    if (!ReadVec3(*v, value)) Fail(name, "expected [x, y, z], got " + JsonKind(*v));
}

void JsonFieldReader::Visit(const char* name, Quat& value) {
    const json* v = Take(name);
    if (!v) return;
    if (!ReadQuat(*v, value)) Fail(name, "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
}

void JsonFieldReader::Visit(const char* name, Color& value) {
    const json* v = Take(name);
    if (!v) return;
    if (v->is_string()) {
        std::optional<Color> parsed = Color::FromHex(v->get<std::string>());
        if (!parsed) Fail(name, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        value = *parsed;
        return;
    }
    // Without a fourth number alpha is 1. Components are not limited to 0..1 here.
    float f[4] = {0, 0, 0, 1};
    if (v->is_array() && v->size() == 3 && ReadFloats(*v, f, 3)) {
        value = Color{f[0], f[1], f[2], 1.0f};
        return;
    }
    if (!ReadFloats(*v, f, 4)) Fail(name, "expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"");
    value = Color{f[0], f[1], f[2], f[3]};
}

void JsonFieldReader::VisitEnum(const char* name, EnumAccess& value) {
    const json* v = Take(name);
    if (!v) return;
    // Gathered up front since both error messages list the valid names.
    std::string valid;
    for (const EnumName& entry : value.Names()) valid += (valid.empty() ? "" : ", ") + std::string(entry.name);
    if (!v->is_string()) Fail(name, "expected one of " + valid + ", got " + JsonKind(*v));
    const std::string text = v->get<std::string>();
    for (const EnumName& entry : value.Names()) {
        if (text == entry.name) {
            value.Set(entry.value);
            return;
        }
    }
    Fail(name, "\"" + text + "\" is not one of " + valid);
}

void JsonFieldReader::VisitRef(const char* name, RefBase& value, const RefTypeInfo& type) {
    const json* v = Take(name);
    // Null and a missing key both leave the reference as it was.
    if (!v || v->is_null()) return;
    if (!v->is_string()) Fail(name, "expected the name of a " + type.typeName + " or null, got " + JsonKind(*v));
    const std::string text = v->get<std::string>();
    try {
        switch (type.kind) {
        // Passing true lets a field refer to the template being built around it, which is
        // registered already.
        case RefTypeInfo::Kind::RTK_Template: value.Set(&assets.LoadTemplate(text, true)); return;
        case RefTypeInfo::Kind::RTK_Asset: {
            DataAsset& asset = assets.LoadAsset(text);
            // This Fail is caught below as well, but it carries the current file and is rethrown
            // unchanged.
            if (!type.accepts(&asset)) Fail(name, "asset \"" + text + "\" is not a " + type.typeName);
            value.Set(&asset);
            return;
        }
        case RefTypeInfo::Kind::RTK_Node:
        case RefTypeInfo::Kind::RTK_Component:
            // The address of the field is queued, so its owner must not move before the name is
            // resolved.
            refs.push_back(PendingRef{&value, text, type, FieldName(name), context.objectPath});
            return;
        }
    } catch (const DataError& inner) {
        // The referenced file's own fault stays visible, prefixed by where it was needed.
        if (inner.File() == context.file) throw;
        // The inner text starts with the other file's name, so nested faults read from the outside
        // in, for example "a.json: Foo.next: b.json: expected an object".
        throw DataError(context.file, context.objectPath, FieldName(name), inner.what());
    }
}

void JsonFieldReader::VisitRequiredRef(const char* name, RefBase& value, const RefTypeInfo& type) {
    const json* v = Take(name);
    if (!v || v->is_null()) Fail(name, "missing: it must name a " + type.typeName);
    VisitRef(name, value, type);
}

void JsonFieldReader::VisitCalls(const char* name, PersistentCalls& value) {
    const json* v = Take(name);
    if (!v) return;
    if (!v->is_array()) Fail(name, "expected an array of calls, got " + JsonKind(*v));
    value.calls.clear();
    // Sized once before the loop, because the address of each element is queued below and growing
    // the vector could move them.
    value.calls.resize(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
        const json& entry = (*v)[i];
        const std::string at = std::string(name) + "[" + std::to_string(i) + "]";
        if (!entry.is_object()) Fail(at.c_str(), "expected {\"target\", \"component\", \"method\"}");
        for (const auto& [key, item] : entry.items())
            if (key != "target" && key != "component" && key != "method" && key != "argument")
                Fail((at + "." + key).c_str(), "unknown field");
        auto text = [&](const char* key) {
            auto it = entry.find(key);
            if (it == entry.end() || !it->is_string()) Fail((at + "." + key).c_str(), "expected a string");
            return it->get<std::string>();
        };
        PersistentCall& call = value.calls[i];
        call.method = text("method");
        const std::string component = text("component");
        const std::string target = text("target");
        // Optional, and the JSON type picks the stored type: true is a bool, 3 an int, 3.0 a
        // float, "3" a string.
        if (auto it = entry.find("argument"); it != entry.end()) {
            if (it->is_boolean()) call.argument = it->get<bool>();
            else if (it->is_number_integer()) {
                if (it->is_number_unsigned() ? it->get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max())
                                             : it->get<long long>() < std::numeric_limits<int>::min() || it->get<long long>() > std::numeric_limits<int>::max())
                    Fail((at + ".argument").c_str(), "integer out of range");
                call.argument = static_cast<int>(it->get<long long>());
            } else if (it->is_number()) {
                const double d = it->get<double>();
                if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Fail((at + ".argument").c_str(), "number out of range");
                call.argument = static_cast<float>(d);
            }
            else if (it->is_string()) call.argument = it->get<std::string>();
            else Fail((at + ".argument").c_str(), "expected a boolean, number or string");
        }
        calls.push_back(PendingCall{&call, target, component, FieldName(at.c_str()), context.objectPath});
    }
}

void JsonFieldReader::VisitStruct(const char* name, StructAccess& value) {
    const json* v = Take(name);
    if (!v) return;
    if (!v->is_object()) Fail(name, "expected an object, got " + JsonKind(*v));
    FieldContext nested = context;
    JsonFieldReader reader(*v, nested, assets, refs, calls);
    // The child's prefix extends this one, so speed inside aim inside turret is reported as
    // turret.aim.speed, after the unchanged owner.
    reader.prefix = prefix + name + ".";
    value.Describe(reader);
    // RejectUnknownKeys would name the key without its prefix, so the check is made here with the
    // full field name.
    for (const auto& [key, item] : v->items())
        if (!reader.consumed.count(key)) Fail((std::string(name) + "." + key).c_str(), "unknown field");
}

void JsonFieldReader::VisitList(const char* name, ListAccess& value) {
    const json* v = Take(name);
    if (!v) return;
    if (!v->is_array()) Fail(name, "expected an array, got " + JsonKind(*v));
    // Resized before any visit so queued element addresses stay valid. Elements already present
    // keep their values, so a struct entry that omits a key retains the old one; an empty array
    // clears the list.
    value.Resize(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
        JsonFieldReader reader(object, context, assets, refs, calls);
        reader.prefix = prefix;
        reader.element = &(*v)[i];
        const std::string at = std::string(name) + "[" + std::to_string(i) + "]";
        value.VisitElement(i, at.c_str(), reader);
    }
}

} // namespace volley
