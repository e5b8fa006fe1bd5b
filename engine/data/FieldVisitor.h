#pragma once
// FieldVisitor: the one list of serialized fields a component, data asset or struct declares in
// its Describe(visitor). Loading from JSON, cloning templates and defaults all walk it.
//
//   void ArrowLauncher::Describe(FieldVisitor& v) {
//       v.Field("cooldown", cooldown);          // seconds of scaled time
//       v.Field("arrowTemplate", arrowTemplate);
//   }
//
// Supported field types: bool, int, float, std::string, Vec2, Vec3, Quat, Color, enums with a
// DescribeEnum(E) overload, Ref<T> to a node, a component, a data asset or a template,
// PersistentCalls, structs with a Describe(FieldVisitor&) member, and std::vector of any of these.
// A Describe may check a value it has just declared and Refuse it (see Refuse). A number that
// sizes work or memory, or has a meaning that bounds it (a speed, a health, a count), declares
// its bounds with the field, and a file holding another value is refused:
//
//       v.Field("rejectionSamples", rejectionSamples, Range{0, 100});
//
// A reference the object cannot work without is declared Required: a file that leaves it out
// (or null) is refused, where play would otherwise meet an empty reference later on.
//
//       v.Field("archerPrefab", archerPrefab, Required);

#include "engine/data/PersistentCall.h"
#include "engine/data/RefTypeInfo.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"

#include <span>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace volley {

struct EnumName {
    const char* name;
    int value;
};

class FieldVisitor;

/// Inclusive bounds of a number field (each axis of a vector field). NaN is never inside.
template <class T>
struct Range {
    T min;
    T max;
};
Range(int, int) -> Range<int>;
Range(float, float) -> Range<float>;

struct RequiredTag {};
/// Marks a reference field that must name its target (see FieldVisitor::Field).
inline constexpr RequiredTag Required{};

/// Type-erased access to one enum field.
class EnumAccess {
public:
    virtual ~EnumAccess() = default;
    virtual int Get() const = 0;
    virtual void Set(int value) = 0;
    virtual std::span<const EnumName> Names() const = 0;
    virtual const void* Address() const = 0;
    virtual void CopyFrom(const void* source) = 0;
};

/// Type-erased access to a nested struct field.
class StructAccess {
public:
    virtual ~StructAccess() = default;
    virtual void Describe(FieldVisitor& visitor) = 0;
    virtual const void* Address() const = 0;
    virtual void CopyFrom(const void* source) = 0;
};

/// Type-erased access to a std::vector field.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t size) = 0;
    /// Visits element `index` as a field named `name`.
    virtual void VisitElement(size_t index, const char* name, FieldVisitor& visitor) = 0;
    virtual const void* Address() const = 0;
    virtual void CopyFrom(const void* source) = 0;
};

template <class T>
concept DescribedStruct = requires(T& value, FieldVisitor& visitor) { value.Describe(visitor); };

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E value) {
    { DescribeEnum(value) } -> std::convertible_to<std::span<const EnumName>>;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Visit(const char* name, bool& value) = 0;
    virtual void Visit(const char* name, int& value) = 0;
    virtual void Visit(const char* name, float& value) = 0;
    virtual void Visit(const char* name, std::string& value) = 0;
    virtual void Visit(const char* name, Vec2& value) = 0;
    virtual void Visit(const char* name, Vec3& value) = 0;
    virtual void Visit(const char* name, Quat& value) = 0;
    virtual void Visit(const char* name, Color& value) = 0;
    virtual void VisitEnum(const char* name, EnumAccess& value) = 0;
    virtual void VisitRef(const char* name, RefBase& value, const RefTypeInfo& type) = 0;
    /// A reference declared Required; visitors that do not read files treat it as any other.
    virtual void VisitRequiredRef(const char* name, RefBase& value, const RefTypeInfo& type) {
        VisitRef(name, value, type);
    }
    virtual void VisitCalls(const char* name, PersistentCalls& value) = 0;
    virtual void VisitStruct(const char* name, StructAccess& value) = 0;
    virtual void VisitList(const char* name, ListAccess& value) = 0;

    /// Refuses the value that field `name` holds after it was visited, for values of the right
    /// type that the field does not allow (a key time outside 0..1). A data file reader throws
    /// its DataError naming the file, object and field; visitors that copy or remap fields of
    /// objects already checked ignore it.
    virtual void Refuse(const char* name, const std::string& message) {
        (void)name;
        (void)message;
    }

    /// Declares one serialized field.
    template <class T>
    void Field(const char* name, T& value);

    /// Declares a reference that a file must set.
    template <class T>
    void Field(const char* name, Ref<T>& value, RequiredTag) {
        VisitRequiredRef(name, value, RefTypeInfoFor<T>());
    }

    /// Declares a number field with its bounds; a value outside them is refused.
    void Field(const char* name, int& value, Range<int> range) {
        Visit(name, value);
        if (!(value >= range.min && value <= range.max)) RefuseOutside(name, value, range);
    }
    void Field(const char* name, float& value, Range<float> range) {
        Visit(name, value);
        if (!(value >= range.min && value <= range.max)) RefuseOutside(name, value, range);
    }
    void Field(const char* name, Vec2& value, Range<float> range) {
        Visit(name, value);
        for (float axis : {value.x, value.y})
            if (!(axis >= range.min && axis <= range.max)) RefuseOutside(name, axis, range);
    }
    void Field(const char* name, Vec3& value, Range<float> range) {
        Visit(name, value);
        for (float axis : {value.x, value.y, value.z})
            if (!(axis >= range.min && axis <= range.max)) RefuseOutside(name, axis, range);
    }

private:
    template <class T>
    void RefuseOutside(const char* name, T value, Range<T> range) {
        std::ostringstream message;
        message << "must be " << range.min << " to " << range.max << ", got " << value;
        Refuse(name, message.str());
    }
};

namespace detail {

template <class E>
class EnumAccessOf final : public EnumAccess {
public:
    explicit EnumAccessOf(E& field) : value(field) {}
    int Get() const override { return static_cast<int>(value); }
    void Set(int raw) override { value = static_cast<E>(raw); }
    std::span<const EnumName> Names() const override { return DescribeEnum(value); }
    const void* Address() const override { return &value; }
    void CopyFrom(const void* source) override { value = *static_cast<const E*>(source); }

private:
    E& value;
};

template <class S>
class StructAccessOf final : public StructAccess {
public:
    explicit StructAccessOf(S& field) : value(field) {}
    void Describe(FieldVisitor& visitor) override { value.Describe(visitor); }
    const void* Address() const override { return &value; }
    void CopyFrom(const void* source) override { value = *static_cast<const S*>(source); }

private:
    S& value;
};

template <class T>
class ListAccessOf final : public ListAccess {
public:
    explicit ListAccessOf(std::vector<T>& field) : list(field) {}
    size_t Size() const override { return list.size(); }
    void Resize(size_t size) override { list.resize(size); }
    void VisitElement(size_t index, const char* name, FieldVisitor& visitor) override;
    const void* Address() const override { return &list; }
    void CopyFrom(const void* source) override { list = *static_cast<const std::vector<T>*>(source); }

private:
    std::vector<T>& list;
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

} // namespace detail

template <class T>
void FieldVisitor::Field(const char* name, T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                  std::is_same_v<T, Quat> || std::is_same_v<T, Color>) {
        Visit(name, value);
    } else if constexpr (DescribedEnum<T>) {
        detail::EnumAccessOf<T> access(value);
        VisitEnum(name, access);
    } else if constexpr (detail::IsRef<T>::value) {
        VisitRef(name, value, RefTypeInfoFor<typename detail::IsRef<T>::Target>());
    } else if constexpr (std::is_same_v<T, PersistentCalls>) {
        VisitCalls(name, value);
    } else if constexpr (detail::IsVector<T>::value) {
        detail::ListAccessOf<typename detail::IsVector<T>::Element> access(value);
        VisitList(name, access);
    } else if constexpr (DescribedStruct<T>) {
        detail::StructAccessOf<T> access(value);
        VisitStruct(name, access);
    } else {
        static_assert(DescribedStruct<T>, "this field type cannot be serialized");
    }
}

template <class T>
void detail::ListAccessOf<T>::VisitElement(size_t index, const char* name, FieldVisitor& visitor) {
    if constexpr (std::is_same_v<T, bool>) {
        // std::vector<bool> has no element references.
        bool element = list[index];
        visitor.Field(name, element);
        list[index] = element;
    } else {
        visitor.Field(name, list[index]);
    }
}

} // namespace volley
