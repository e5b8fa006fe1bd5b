#pragma once
// Routines: coroutines owned by a component and resumed by the engine's frame loop.
//
//   Routine CO_Blink() {
//       while (true) { Toggle(); co_await WaitForSeconds{0.5f}; }
//   }
//   RoutineHandle h = StartRoutine(CO_Blink());
//
// A routine runs synchronously up to its first wait inside StartRoutine. Every wait lasts at
// least until the next frame, except EndOfFrame, which resumes late in the frame it began in.
// Conditions are tested once per frame. A stopped or finished routine is never resumed again.
//
// Trap: a lambda coroutine reads its captures through the closure object, so a temporary
// closure (StartRoutine([&]() -> Routine {...}())) dangles at the first wait. Keep the closure
// alive as long as the routine, or write the routine as a member function.

#include "engine/routine/Coroutine.h"

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace volley {

/// What a suspended routine waits for; filled by the awaitables below.
struct RoutineWait {
    enum class Kind { RWK_None, RWK_Seconds, RWK_Condition, RWK_NextFrame, RWK_EndOfFrame };
    Kind kind = Kind::RWK_None;
    uint64_t frame = 0;         // frame in which the wait began
    double resumeAt = 0.0;      // scaled game time, for RWK_Seconds
    uint64_t endOfFramePass = 0; // end-of-frame pass counter when the wait began
    std::function<bool()> keepWaiting; // for RWK_Condition
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        template <class Awaitable>
        decltype(auto) await_transform(Awaitable&& awaitable);

        // Frames come from recycled blocks: routines start every few frames in play, and a
        // steady frame should not reach the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = other.handle;
            other.handle = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle); }
    /// Hands the coroutine to the scheduler, which destroys it from then on.
    Handle Release() {
        Handle released = handle;
        handle = nullptr;
        return released;
    }

private:
    explicit Routine(Handle h) : handle(h) {}
    void Reset() {
        if (handle) handle.destroy();
        handle = nullptr;
    }
    Handle handle = nullptr;
};

/// Waits this many seconds of scaled game time (frozen while the time scale is 0).
struct WaitForSeconds {
    float seconds = 0.0f;
};
/// Waits until the predicate holds; tested once per frame, first in the next frame.
struct WaitUntil {
    std::function<bool()> predicate;
};
/// Waits while the predicate holds; tested once per frame, first in the next frame.
struct WaitWhile {
    std::function<bool()> predicate;
};
/// Waits for the next frame's routine pass.
struct NextFrame {};
/// Waits for the end of the current frame (after animation, tweens and particles).
struct EndOfFrame {};

/// Any object with a KeepWaiting() test can be awaited; the routine stays suspended while it is true.
template <class T>
concept KeepWaitingCondition = requires(T& condition) {
    { condition.KeepWaiting() } -> std::convertible_to<bool>;
};

namespace detail {
// Engine-side stamps, so Routine.h does not pull in the engine.
uint64_t CurrentFrame();
double CurrentGameTime();
uint64_t CurrentEndOfFramePass();

struct RoutineAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        wait.frame = CurrentFrame();
        wait.endOfFramePass = CurrentEndOfFramePass();
        if (wait.kind == RoutineWait::Kind::RWK_Seconds) wait.resumeAt += CurrentGameTime();
        h.promise().wait = std::move(wait);
    }
    void await_resume() const noexcept {}
};
} // namespace detail

template <class Awaitable>
decltype(auto) Routine::promise_type::await_transform(Awaitable&& awaitable) {
    using A = std::remove_cvref_t<Awaitable>;
    detail::RoutineAwaiter awaiter;
    if constexpr (std::is_same_v<A, WaitForSeconds>) {
        awaiter.wait.kind = RoutineWait::Kind::RWK_Seconds;
        awaiter.wait.resumeAt = awaitable.seconds;
    } else if constexpr (std::is_same_v<A, WaitUntil>) {
        awaiter.wait.kind = RoutineWait::Kind::RWK_Condition;
        awaiter.wait.keepWaiting = [predicate = awaitable.predicate] { return !predicate(); };
    } else if constexpr (std::is_same_v<A, WaitWhile>) {
        awaiter.wait.kind = RoutineWait::Kind::RWK_Condition;
        awaiter.wait.keepWaiting = awaitable.predicate;
    } else if constexpr (std::is_same_v<A, NextFrame>) {
        awaiter.wait.kind = RoutineWait::Kind::RWK_NextFrame;
    } else if constexpr (std::is_same_v<A, EndOfFrame>) {
        awaiter.wait.kind = RoutineWait::Kind::RWK_EndOfFrame;
    } else if constexpr (KeepWaitingCondition<A>) {
        // The routine keeps its own copy, so a temporary condition outlives the co_await.
        auto condition = std::make_shared<A>(std::forward<Awaitable>(awaitable));
        awaiter.wait.kind = RoutineWait::Kind::RWK_Condition;
        awaiter.wait.keepWaiting = [condition] { return static_cast<bool>(condition->KeepWaiting()); };
    } else {
        static_assert(KeepWaitingCondition<A>, "a routine can only await the engine's waits or a KeepWaiting() object");
    }
    return awaiter;
}

/// Names one started routine, for StopRoutine. Empty when the routine was not started.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

} // namespace volley
