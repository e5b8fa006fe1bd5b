#pragma once
// LoopType: how a looping tween or sequence repeats.

#include "engine/data/FieldVisitor.h"

#include <span>

namespace volley {

enum class LoopType : int {
    LT_Restart,    // each loop jumps back to the start value and plays forwards again
    LT_Yoyo,       // odd loops play backwards, so the value swings between start and end
    LT_Incremental // each loop starts where the last ended and goes the same distance further
};

inline std::span<const EnumName> DescribeEnum(LoopType) {
    static constexpr EnumName names[] = {{"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2}};
    return names;
}

} // namespace volley
