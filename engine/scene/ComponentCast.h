#pragma once
// ComponentCast<T>(component): dynamic_cast<T*> for components, remembered per dynamic type.
//
// The frame asks "is this component a T?" tens of thousands of times, and the library's
// dynamic_cast walks the class graph comparing type names each time. For one most-derived
// type, the distance from its Component part to its T part never changes, so the answer of
// the first real cast is kept and reused. The cache is a few slots per T and thread; a type
// that finds no free slot simply keeps using dynamic_cast.

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace volley {

namespace detail {
struct CastSlot {
    const std::type_info* dynamicType = nullptr;
    std::ptrdiff_t offset = 0;
    bool bIsA = false;
};
constexpr size_t CAST_SLOTS = 32;
} // namespace detail

/// `C` is the component's static type (Component, possibly const); T keeps C's constness.
template <class T, class C>
auto* ComponentCast(C* component) {
    using Target = std::conditional_t<std::is_const_v<C>, const T, T>;
    using Byte = std::conditional_t<std::is_const_v<C>, const char, char>;
    static_assert(std::is_polymorphic_v<T>, "a cast target is a class with virtual functions");
    if (!component) return static_cast<Target*>(nullptr);
    if constexpr (std::is_base_of_v<T, C>) {
        return static_cast<Target*>(component);
    } else {
        thread_local std::array<detail::CastSlot, detail::CAST_SLOTS> slots{};
        const std::type_info* dynamicType = &typeid(*component);
        // Type descriptors are few and long-lived; their addresses spread well enough.
        const size_t start = (reinterpret_cast<std::uintptr_t>(dynamicType) >> 4) % detail::CAST_SLOTS;
        for (size_t probe = 0; probe < detail::CAST_SLOTS; ++probe) {
            detail::CastSlot& slot = slots[(start + probe) % detail::CAST_SLOTS];
            if (slot.dynamicType == dynamicType) {
                if (!slot.bIsA) return static_cast<Target*>(nullptr);
                return reinterpret_cast<Target*>(reinterpret_cast<Byte*>(component) + slot.offset);
            }
            if (slot.dynamicType) continue;
            Target* typed = dynamic_cast<Target*>(component);
            slot.dynamicType = dynamicType;
            slot.bIsA = typed != nullptr;
            if (typed) slot.offset = reinterpret_cast<Byte*>(typed) - reinterpret_cast<Byte*>(component);
            return typed;
        }
        return dynamic_cast<Target*>(component);
    }
}

} // namespace volley
