#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <cmath>

namespace volley {

namespace {
// Keeps far-away coordinates inside int range; beyond it everything shares the edge columns,
// which costs speed but never misses a pair.
constexpr float CELL_LIMIT = 1.0e8f;

bool IsFinite(const Aabb& box) {
    return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.min.z) &&
           std::isfinite(box.max.x) && std::isfinite(box.max.y) && std::isfinite(box.max.z);
}

uint32_t Hash(int32_t x, int32_t z) {
    return static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
}
} // namespace

int32_t BroadPhase::CellOf(float coordinate) const {
    const float cell = std::floor(coordinate * inverseCell);
    return static_cast<int32_t>(std::clamp(cell, -CELL_LIMIT, CELL_LIMIT));
}

// A pair shares every column its two boxes' overlap covers; it is reported only from the
// column holding the overlap's lowest corner, so it comes out once without a visited set.
bool BroadPhase::IsOwnCell(const Entry& entry, const Aabb& a, const Aabb& b) const {
    return CellOf(std::max(a.min.x, b.min.x)) == entry.cellX && CellOf(std::max(a.min.z, b.min.z)) == entry.cellZ;
}

void BroadPhase::Build(std::span<const Aabb> newBoxes, float cellSize) {
    boxes = newBoxes;
    inverseCell = cellSize > 0.0f ? 1.0f / cellSize : 0.5f;
    unsorted.clear();
    oversized.clear();
    isOversized.assign(boxes.size(), 0);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Aabb& box = boxes[i];
        if (!IsFinite(box)) {
            isOversized[i] = 2;
            continue;
        }
        const int32_t x0 = CellOf(box.min.x), x1 = CellOf(box.max.x);
        const int32_t z0 = CellOf(box.min.z), z1 = CellOf(box.max.z);
        const int64_t cells = (int64_t{x1} - x0 + 1) * (int64_t{z1} - z0 + 1);
        if (cells > MAX_CELLS_PER_BOX) {
            isOversized[i] = 1;
            oversized.push_back(static_cast<int32_t>(i));
            continue;
        }
        for (int32_t x = x0; x <= x1; ++x)
            for (int32_t z = z0; z <= z1; ++z) unsorted.push_back(Entry{x, z, static_cast<int32_t>(i)});
    }

    // Counting sort into power-of-two buckets: linear, and a column's entries end up together.
    size_t bucketCount = 64;
    while (bucketCount < unsorted.size() * 2) bucketCount *= 2;
    const uint32_t mask = static_cast<uint32_t>(bucketCount - 1);
    bucketStart.assign(bucketCount + 1, 0);
    for (const Entry& entry : unsorted) ++bucketStart[(Hash(entry.cellX, entry.cellZ) & mask) + 1];
    for (size_t b = 1; b <= bucketCount; ++b) bucketStart[b] += bucketStart[b - 1];
    entries.resize(unsorted.size());
    std::vector<uint32_t>& cursor = scratchCursor;
    cursor.assign(bucketStart.begin(), bucketStart.end() - 1);
    for (const Entry& entry : unsorted) entries[cursor[Hash(entry.cellX, entry.cellZ) & mask]++] = entry;
}

} // namespace volley
