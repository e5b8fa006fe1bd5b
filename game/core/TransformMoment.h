#pragma once
// TransformMoment: a snapshot of a node's placement, compared exactly (not with the vectors'
// approximate ==), so any change at all makes two snapshots differ.

#include "game/core/EngineTypes.h"

#include <cstdint>
#include <type_traits>

namespace Talvik {

struct TransformMoment {
    Vec3 position;   // world
    Quat rotation;   // world
    Vec3 localScale; // relative to the parent

    TransformMoment() = default;
    explicit TransformMoment(const SceneNode& t);

    /// Sets world position, then world rotation, then local scale.
    void InjectToTransform(SceneNode& t) const;
    /// Exact component-wise equality of all three.
    bool Equals(const TransformMoment& other) const;
    /// False for null or for an object of another type, else as Equals.
    template <class T>
    bool EqualsObject(const T* other) const {
        if constexpr (std::is_same_v<T, TransformMoment>) return other && Equals(*other);
        else return false;
    }
    /// Combines the parts' hash codes with the factor 397, wrapping in 32 bits.
    int32_t GetHashCode() const;

    friend bool operator==(const TransformMoment& a, const TransformMoment& b) { return a.Equals(b); }
};

} // namespace Talvik
