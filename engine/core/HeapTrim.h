#pragma once
// HeapTrim: hands the heap's free pages back to the system. A level's peak (arrows, effects,
// enemies) is freed when it ends, but the C library keeps the pages, and as the free space
// fragments a little differently every level the resident size creeps up level after level
// although nothing is alive. The engine trims at every scene switch, where a millisecond
// does not show.

namespace volley {

class HeapTrim {
public:
    HeapTrim() = delete;

    /// Gives the free pages back; does nothing where the C library cannot (or under the
    /// address sanitizer, whose allocator keeps its own).
    static void ReleaseFreePages();
};

} // namespace volley
