#pragma once
// LayerMask: a set of physics layers, one bit per layer number 0..31.

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace volley {

class BuildSettings;

struct LayerMask {
    uint32_t bits = 0;

    static constexpr LayerMask None() { return {0u}; }
    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    /// The mask of one layer; empty for a number outside 0..31.
    static constexpr LayerMask Of(int layer) {
        return layer < 0 || layer > 31 ? None() : LayerMask{1u << static_cast<unsigned>(layer)};
    }
    /// The layers of the running engine's build with these names. A name the build does not
    /// know adds nothing, so a typo shows up as a mask that never matches.
    static LayerMask FromNames(std::initializer_list<std::string_view> names);
    static LayerMask FromNames(const BuildSettings& build, std::initializer_list<std::string_view> names);

    constexpr bool Contains(int layer) const { return (bits & Of(layer).bits) != 0; }
    constexpr LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

} // namespace volley
