#pragma once
// BroadPhase: finds the pairs of boxes that overlap, in time that grows with the number of
// boxes rather than its square. Boxes go into a uniform grid of square columns over the ground
// plane (x, z); the game's bodies spread over the field, not up. A box that would cover more than
// MAX_CELLS_PER_BOX columns is tested against every box instead, so one huge collider cannot
// flood the grid.
//
// Build() once per step, then ForEachPair(); each overlapping pair is reported once, as (i, j)
// with i < j, indices into the span given to Build().

#include "engine/math/Vec3.h"

#include <cstdint>
#include <span>
#include <vector>

namespace volley {

struct Aabb {
    Vec3 min;
    Vec3 max;

    /// Faces count as touching.
    bool Overlaps(const Aabb& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
               min.z <= other.max.z && other.min.z <= max.z;
    }
};

class BroadPhase {
public:
    static constexpr int MAX_CELLS_PER_BOX = 16;

    /// `cellSize` is the column width in world units; about the size of a typical body's
    /// movement range per step plus its diameter works well. Boxes with NaN or infinite
    /// corners are left out. The span must stay valid until the last ForEachPair().
    void Build(std::span<const Aabb> boxes, float cellSize = 2.0f);

    template <class Callback>
    void ForEachPair(Callback&& callback) const;

private:
    struct Entry {
        int32_t cellX;
        int32_t cellZ;
        int32_t box;
    };

    int32_t CellOf(float coordinate) const;
    bool IsOwnCell(const Entry& entry, const Aabb& a, const Aabb& b) const;

    std::span<const Aabb> boxes;
    float inverseCell = 0.5f;
    std::vector<Entry> unsorted;
    std::vector<Entry> entries;          // grouped by bucket
    std::vector<uint32_t> bucketStart;   // bucket b holds entries [bucketStart[b], bucketStart[b + 1])
    std::vector<uint32_t> scratchCursor;
    std::vector<int32_t> oversized;
    std::vector<uint8_t> isOversized;   // 1 oversized, 2 left out
};

template <class Callback>
void BroadPhase::ForEachPair(Callback&& callback) const {
    const size_t bucketCount = bucketStart.empty() ? 0 : bucketStart.size() - 1;
    for (size_t bucket = 0; bucket < bucketCount; ++bucket) {
        const uint32_t end = bucketStart[bucket + 1];
        for (uint32_t p = bucketStart[bucket]; p < end; ++p) {
            const Entry& first = entries[p];
            for (uint32_t q = p + 1; q < end; ++q) {
                const Entry& second = entries[q];
                // Different columns can share a bucket; only pairs in the same column count.
                if (first.cellX != second.cellX || first.cellZ != second.cellZ) continue;
                const Aabb& a = boxes[static_cast<size_t>(first.box)];
                const Aabb& b = boxes[static_cast<size_t>(second.box)];
                if (!a.Overlaps(b) || !IsOwnCell(first, a, b)) continue;
                if (first.box < second.box) callback(first.box, second.box);
                else callback(second.box, first.box);
            }
        }
    }
    for (int32_t big : oversized) {
        const Aabb& a = boxes[static_cast<size_t>(big)];
        for (size_t other = 0; other < boxes.size(); ++other) {
            const auto j = static_cast<int32_t>(other);
            if (j == big || (isOversized[other] && j < big)) continue;
            if (isOversized[other] == 2) continue; // left out (not finite)
            if (!a.Overlaps(boxes[other])) continue;
            if (big < j) callback(big, j);
            else callback(j, big);
        }
    }
}

} // namespace volley
