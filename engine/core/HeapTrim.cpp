/*
 * Wraps glibc's malloc_trim in compile-time checks, so that the function body is empty without
 * glibc or under the address sanitizer.
 */
#include "engine/core/HeapTrim.h"

#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOLLEY_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VOLLEY_ASAN 1
#endif

#if defined(__GLIBC__) && !defined(VOLLEY_ASAN)
#include <malloc.h>
#endif

namespace volley {

void HeapTrim::ReleaseFreePages() {
#if defined(__GLIBC__) && !defined(VOLLEY_ASAN)
    // Zero keeps the least slack at the heap's top.
    malloc_trim(0);
#endif
}

} // namespace volley
