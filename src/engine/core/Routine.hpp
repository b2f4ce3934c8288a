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
// lambdas as coroutines, and re-check handles after every co_await.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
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

    bool Valid() const { return bool(_handle); }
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

namespace detail {
RoutineState* CurrentRoutineState();
void SetWait(RoutineState* state, WaitKind kind, double until, std::function<bool()> predicate);
double GameTimeNow();
double RealTimeNow();
} // namespace detail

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
// Checked once per frame, from the next frame on.
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Until, 0, std::move(condition)};
}
inline WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return {WaitKind::While, 0, std::move(condition)};
}

} // namespace fb
