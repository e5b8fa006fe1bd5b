#pragma once
// The one place that includes the coroutine header: libc++ 13 (the web build) only has the
// experimental one.

#if __has_include(<coroutine>)
#include <coroutine>
namespace volley {
namespace coro = std;
}
#else
#include <experimental/coroutine>
namespace volley {
namespace coro = std::experimental;
}
#endif
