/*
 * Lays out a wall as courses of blocks and works out which of them are cracked, fallen or exposed
 * at the current damage. Blocks is the way in: it calls Build only when the damage differs from
 * that of the cached layout. Build places the blocks, ranks them by hash and height, marks damage
 * by rank, drops what has lost its support and finally sets tones and open faces, each pass
 * relying on the one before.
 */
#include "engine/render/BlockWall.h"

#include "engine/math/Hash.h"
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace volley {

namespace {

// Below these places (0..1 in the order of ranks), blocks crack and fall.
// The first hit already cracks a few blocks, so a scratched wall reads as hit.
float CrackLimit(float damage) {
    // The limit passes 1 at a damage of about 0.74, from where every block is cracked.
    return damage > 0.0f ? 0.04f + damage * 1.3f : 0.0f;
}
// Negative below 0.2, so light damage only cracks. At full damage it is 0.76, and blocks placed
// later fall only by losing their support.
float FallLimit(float damage) {
    return (damage - 0.2f) * 0.95f;
}

} // namespace

void BlockWall::Describe(FieldVisitor& visitor) {
    visitor.Field("size", size);
    // Written as a negated comparison so that NaN is refused too.
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) visitor.Refuse("size", "must be positive on every axis");
    visitor.Field("blockLength", blockLength);
    if (!(blockLength > 0.0f)) visitor.Refuse("blockLength", "must be positive");
    visitor.Field("courseHeight", courseHeight);
    if (!(courseHeight > 0.0f)) visitor.Refuse("courseHeight", "must be positive");
    visitor.Field("merlonHeight", merlonHeight);
    if (!(merlonHeight >= 0.0f)) visitor.Refuse("merlonHeight", "must not be negative");
    visitor.Field("material", material);
    // Clamped damage is never negative, so -1 forces a rebuild with the visited sizes.
    builtDamage = -1.0f;
}

Color BlockWall::BaseColor() const {
    const Material* shared = material.UnsafeGet();
    return shared ? shared->color : Color{0.62f, 0.6f, 0.56f, 1.0f};
}

void BlockWall::SetDamage(float value) {
    // A stored NaN would never equal builtDamage, and every call to Blocks would rebuild.
    damage = std::isnan(value) ? 0.0f : Clamp01(value);
}

// The reference is to the cache, whose contents are replaced by the first call after the damage
// changes.
const std::vector<BlockWall::Block>& BlockWall::Blocks() const {
    if (builtDamage != damage) Build();
    return blocks;
}

size_t BlockWall::FallenCount() const {
    const std::vector<Block>& all = Blocks();
    return static_cast<size_t>(std::count_if(all.begin(), all.end(), [](const Block& b) { return b.bFallen; }));
}

void BlockWall::Build() const {
    blocks.clear();
    builtDamage = damage;
    // Bounded counts whatever the sizes, so a huge wall cannot stall a frame.
    const auto count = [](float extent, float step) {
        // Rounding to whole blocks and then dividing the size by the count makes them fit exactly:
        // 26 / 1.3 gives 20 per course, 3 / 0.75 gives 4 courses.
        const float n = std::round(extent / std::max(step, 1e-3f));
        return static_cast<int>(Clamp(n, 1.0f, static_cast<float>(MAX_BLOCKS)));
    };
    const int perCourse = std::min(count(size.x, blockLength), MAX_BLOCKS / 4);
    // Staggered courses hold one block more than perCourse, and the final -1 leaves room for the
    // merlons. With 500 per course, 2000 / 501 - 1 allows 2 courses.
    const int courses = std::max(1, std::min(count(size.y, courseHeight), MAX_BLOCKS / (perCourse + 1) - 1));
    const float length = size.x / static_cast<float>(perCourse);
    const float height = size.y / static_cast<float>(courses);
    const bool bMerlons = merlonHeight > 0.0f;
    const int topCourse = bMerlons ? courses : courses - 1;

    std::vector<float> ranks;
    const auto add = [&](int course, int slot, float left, float right, float bottom, float top) {
        Block block;
        block.center = {0.5f * (left + right), 0.5f * (bottom + top), 0.0f};
        block.size = {right - left, top - bottom, size.z};
        block.course = course;
        // The seed depends on course and slot alone, so a rebuild at another damage ranks the
        // blocks the same way.
        block.seed = HashMix(static_cast<uint32_t>(course) * 7919U + static_cast<uint32_t>(slot) * 104729U + 17U);
        const float height01 = topCourse > 0 ? static_cast<float>(course) / static_cast<float>(topCourse) : 1.0f;
        // Low ranks go first. The height term adds 0.4 at the bottom and nothing at the top, while
        // the hash keeps the order uneven.
        ranks.push_back(0.6f * HashUnit(block.seed) + 0.4f * (1.0f - height01));
        blocks.push_back(block);
    };
    std::vector<size_t> courseStart;
    const float left = -0.5f * size.x;
    for (int c = 0; c < courses; ++c) {
        courseStart.push_back(blocks.size());
        const float bottom = -0.5f * size.y + height * static_cast<float>(c);
        // Odd courses start and end with half blocks, so the joints stagger.
        const float shift = (c % 2 == 1 && perCourse > 1) ? 0.5f * length : 0.0f;
        float x = left;
        // The small margin keeps rounding error from adding a sliver at the right end.
        for (int slot = 0; x < -left - 1e-4f; ++slot) {
            const float next = slot == 0 && shift > 0.0f ? x + shift : std::min(x + length, -left);
            add(c, slot, x, next, bottom, bottom + height);
            x = next;
        }
    }
    if (bMerlons) {
        courseStart.push_back(blocks.size());
        const float bottom = 0.5f * size.y;
        for (int slot = 0; slot < perCourse; slot += 2) {
            const float x = left + length * static_cast<float>(slot);
            add(courses, slot, x, x + length, bottom, bottom + merlonHeight);
        }
    }
    // A closing entry, so that courseStart[c + 1] is the end of the last course as well.
    courseStart.push_back(blocks.size());

    // By place in the order of ranks rather than by rank, so that the first hit always shows.
    std::vector<size_t> order(blocks.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Stable, so equal ranks keep their building order and the result is repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ranks[a] < ranks[b]; });
    for (size_t k = 0; k < order.size(); ++k) {
        Block& block = blocks[order[k]];
        // The first place is 0, below any positive limit. The default wall has 92 blocks; at
        // damage 0.01 the crack limit is 0.053, so places 0/92 to 4/92 crack.
        const float place = static_cast<float>(k) / static_cast<float>(order.size());
        block.bCracked = place < CrackLimit(damage);
        block.bFallen = place < FallLimit(damage);
    }

    const auto overlap = [](const Block& a, const Block& b) {
        // Blocks that merely meet at an edge do not overlap, so such a neighbour gives no support.
        return std::fabs(a.center.x - b.center.x) < 0.5f * (a.size.x + b.size.x) - 1e-4f;
    };
    const int allCourses = static_cast<int>(courseStart.size()) - 1;
    // Bottom up: a block with nothing standing under it falls too.
    for (int c = 1; c < allCourses; ++c) {
        for (size_t i = courseStart[static_cast<size_t>(c)]; i < courseStart[static_cast<size_t>(c) + 1]; ++i) {
            bool bHeld = false;
            // Looking one course down is enough, because that course has already been settled and
            // a collapse carries upwards.
            for (size_t j = courseStart[static_cast<size_t>(c) - 1]; j < courseStart[static_cast<size_t>(c)] && !bHeld; ++j)
                bHeld = !blocks[j].bFallen && overlap(blocks[i], blocks[j]);
            if (!bHeld) blocks[i].bFallen = blocks[i].bCracked = true;
        }
    }
    // A separate pass, since open faces depend on neighbours whose falling must be final.
    for (int c = 0; c < allCourses; ++c) {
        const size_t first = courseStart[static_cast<size_t>(c)];
        const size_t end = courseStart[static_cast<size_t>(c) + 1];
        const bool bTop = c + 1 == allCourses;
        const bool bMerlonCourse = bMerlons && bTop;
        const size_t aboveEnd = bTop ? end : courseStart[static_cast<size_t>(c) + 2];
        for (size_t i = first; i < end; ++i) {
            Block& block = blocks[i];
            block.bLeftOpen = bMerlonCourse || i == first || blocks[i - 1].bFallen;
            block.bRightOpen = bMerlonCourse || i + 1 == end || blocks[i + 1].bFallen;
            // Hashing the seed again keeps tone from following rank. Cracked blocks get a fixed
            // 0.72; others darken gradually, to 0.9 at half damage.
            block.tone = (0.88f + 0.18f * HashUnit(HashMix(block.seed))) * (block.bCracked ? 0.72f : 1.0f - 0.2f * damage);
            // The top course under the battlements shows between the merlons.
            block.bTopOpen = bTop || (bMerlons && c + 2 == allCourses);
            for (size_t j = end; j < aboveEnd && !block.bTopOpen; ++j)
                block.bTopOpen = blocks[j].bFallen && overlap(block, blocks[j]);
        }
    }
}

} // namespace volley
