#pragma once
// RotateMode: the way a rotation tween turns towards its Euler angles.

namespace volley {

enum class RotateMode : int {
    RM_Fast,          // the shortest way, never more than 180 degrees: (0, 0, 350) is 10 degrees back
    RM_FastBeyond360  // each Euler angle in turn from start to end: (0, 0, 370) turns one full round and 10 more
};

} // namespace volley
