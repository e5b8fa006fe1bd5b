/*
 * Replaces the global operator new and delete so that a benchmark can read how many heap
 * allocations a stretch of code made. Every form of new goes through one helper, which bumps two
 * running totals and then takes the memory from the C heap. The totals only grow and are not
 * reset, so callers read them before and after and subtract. Frees are not counted, so the
 * difference tells allocation traffic, not memory in use.
 */
#include "AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Plain counters: the benchmarks run on one thread.
uint64_t allocations = 0;
uint64_t allocatedBytes = 0;

void* Allocate(std::size_t size, std::size_t alignment) {
    ++allocations;
    // Adds the size as asked for, before any adjustment: a request for 0 bytes counts as one call
    // and no bytes, and a request that then fails is counted as well.
    allocatedBytes += size;
    // malloc may answer a zero size with null, which the check below would take for running out of
    // memory.
    if (size == 0) size = 1;
    void* memory = nullptr;
    if (alignment <= alignof(std::max_align_t)) {
        memory = std::malloc(size);
    } else {
        // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 100
        // bytes at alignment 64 gives 163 / 64 = 2 blocks, 128 bytes.
        const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
        memory = std::aligned_alloc(alignment, rounded);
    }
    if (!memory) throw std::bad_alloc();
    return memory;
}
} // namespace

namespace bench {
uint64_t AllocationCount() {
    return allocations;
}
uint64_t AllocatedBytes() {
    return allocatedBytes;
}
} // namespace bench

void* operator new(std::size_t size) {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
// The nothrow forms must report failure as null, so the helper's bad_alloc is caught here; letting
// it out of a noexcept function would terminate the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, alignof(std::max_align_t));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, alignof(std::max_align_t));
    } catch (...) {
        return nullptr;
    }
}
// free accepts memory from both malloc and aligned_alloc, so every form of delete does the same
// and ignores size and alignment.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
