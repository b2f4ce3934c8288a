#pragma once
// Timed routines: C++20 coroutines driven by the frame loop.
//
//   Routine Grow() {
//       co_await WaitSeconds(2);
//       while (true) { ...; co_await WaitSeconds(_growTime); }
//   }
//   StartRoutine(Grow());
//
// A routine runs synchronously up to its first suspension when started. It is owned by the component
// that started it: stopped (its frame destroyed) when stopped by hand, when the component or its object
// is deactivated, and when it is destroyed. Pass coroutine parameters by value, never write capturing
// lambdas as coroutines, and re-check handles after every co_await. A lambda written inside a co_await
// captures only by reference, `this` or plain values (see SafeInsideCoAwait below); WaitUntil and
// WaitWhile refuse anything else at compile time.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace fb {

class Component;
struct RoutineState;

class Routine {
public:
    struct promise_type;
    using HandleType = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(HandleType h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> parent;
        Routine get_return_object() { return Routine(HandleType::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(HandleType h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    HandleType Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine inside another runs it as a nested step: the outer one resumes when it ends.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
    void await_resume() noexcept {}

private:
    void Reset() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    HandleType _handle;
};

// What a suspended routine waits for.
enum class WaitKind { Frame, GameSeconds, RealSeconds, PhysicsStep, EndOfFrame, Until, While };

struct RoutineState {
    std::uint64_t Id = 0;
    Component* Owner = nullptr;
    std::coroutine_handle<> Root;
    std::coroutine_handle<> Current; // the innermost routine, the one to resume
    WaitKind Wait = WaitKind::Frame;
    std::uint64_t WaitFrame = 0; // frame in which the wait started
    double WaitUntilTime = 0;
    std::function<bool()> Predicate;
    bool Running = false;
    bool Stopped = false;
    bool Finished = false;
};

// Identifies a started routine; stopping through a handle of a finished routine does nothing.
struct RoutineHandle {
    std::uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

struct WaitAwaiter {
    WaitKind Kind;
    double Seconds = 0;
    std::function<bool()> Predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() noexcept {}
};

// Resumes in the first frame at which at least this many seconds of game time have passed.
inline WaitAwaiter WaitSeconds(double seconds) {
    return {WaitKind::GameSeconds, seconds, {}};
}
// The same in real time, unaffected by the time scale.
inline WaitAwaiter WaitRealSeconds(double seconds) {
    return {WaitKind::RealSeconds, seconds, {}};
}
inline WaitAwaiter NextFrame() {
    return {WaitKind::Frame, 0, {}};
}
// Resumes right after the next physics step (its contacts already delivered).
inline WaitAwaiter NextPhysicsStep() {
    return {WaitKind::PhysicsStep, 0, {}};
}
// Resumes at the end of the current frame, after the after-frame hooks.
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
namespace detail {
// GCC 12 builds every by-copy capture of a lambda written inside a co_await operand twice: once in a
// slot of its own in the coroutine frame and once as a bit copy in the closure, and it destroys both
// when the full expression ends, on the normal path and when the routine is stopped at that wait alike.
// A captured shared_ptr is then released twice. No awaiter can undo that (the second destruction comes
// from the compiler, not from what the awaiter does with the closure), so a predicate made inside the
// co_await must have nothing to destroy: capture `this`, references to the routine's locals (the frame
// outlives the wait) or plain pointers and numbers. A named predicate (an lvalue) is copied inside
// WaitUntil, away from the co_await, and may own anything.
template <class F>
constexpr bool SafeInsideCoAwait =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

template <class F> WaitAwaiter ConditionWait(WaitKind kind, F&& condition) {
    static_assert(SafeInsideCoAwait<F>,
                  "a wait predicate made inside co_await must capture by reference, `this` or plain values "
                  "(GCC 12 destroys owning captures there twice); name it before the co_await instead");
    return {kind, 0, std::function<bool()>(std::forward<F>(condition))};
}
} // namespace detail

// Checked once per frame, from the next frame on.
template <class F>
requires std::is_invocable_r_v < bool, std::remove_cvref_t<F>
& > WaitAwaiter WaitUntil(F&& condition) {
    return detail::ConditionWait(WaitKind::Until, std::forward<F>(condition));
}
template <class F>
requires std::is_invocable_r_v < bool, std::remove_cvref_t<F>
& > WaitAwaiter WaitWhile(F&& condition) {
    return detail::ConditionWait(WaitKind::While, std::forward<F>(condition));
}

} // namespace fb
