#include "engine/routine/Routine.h"

#include "engine/core/Engine.h"

#include <array>
#include <cstddef>

namespace volley::detail {

uint64_t CurrentFrame() {
    return Engine::Current().GetTime().frameCount;
}

double CurrentGameTime() {
    return Engine::Current().GetTime().time;
}

uint64_t CurrentEndOfFramePass() {
    return Engine::Current().Routines().EndOfFramePass();
}

} // namespace volley::detail

namespace volley {


// Under the address sanitizer every frame is its own allocation, so a frame used after its
// routine ended is still caught.
#if defined(__SANITIZE_ADDRESS__)
void* Routine::promise_type::operator new(std::size_t size) {
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t) noexcept {
    ::operator delete(frame);
}
#else
namespace {
// Blocks in steps of 64 bytes up to 4 KB; larger frames go straight to the heap.
constexpr std::size_t BLOCK_STEP = 64;
constexpr std::size_t SIZE_CLASSES = 64;

struct FreeBlock {
    FreeBlock* next;
};

// Per thread, so a frame made while a scene loads on a worker never races the main loop.
thread_local std::array<FreeBlock*, SIZE_CLASSES> freeBlocks{};

std::size_t SizeClass(std::size_t size) {
    return (size + BLOCK_STEP - 1) / BLOCK_STEP;
}
} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t sizeClass = SizeClass(size);
    if (sizeClass >= SIZE_CLASSES) return ::operator new(size);
    if (FreeBlock* block = freeBlocks[sizeClass]) {
        freeBlocks[sizeClass] = block->next;
        return block;
    }
    return ::operator new(sizeClass * BLOCK_STEP);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t sizeClass = SizeClass(size);
    if (sizeClass >= SIZE_CLASSES) {
        ::operator delete(frame);
        return;
    }
    auto* block = static_cast<FreeBlock*>(frame);
    block->next = freeBlocks[sizeClass];
    freeBlocks[sizeClass] = block;
}
#endif

} // namespace volley
