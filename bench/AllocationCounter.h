#pragma once
// Heap allocations made by this process so far. The benchmark binary replaces the global
// operator new to count them; nothing else in the project does.

#include <cstdint>

namespace bench {

/// Calls of any global operator new since the start.
uint64_t AllocationCount();
/// Bytes asked for by those calls.
uint64_t AllocatedBytes();

} // namespace bench
