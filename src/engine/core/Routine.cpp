/*
 * Connects the coroutine hooks of a routine to its RoutineState. A nested routine shares the state
 * of the one awaiting it, and Current names the innermost handle, which moves down when a nested
 * routine starts and back up when it ends. Wait awaiters only record what to wait for in that
 * state.
 */
#include "engine/core/Routine.hpp"

#include <exception>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace fb {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine stopped on an exception: ") + e.what());
    } catch (...) {
        Log::Error("A routine stopped on an unknown exception");
    }
    if (state) {
        // The coroutine still goes on to its final suspension, where this flag keeps the awaiting
        // parent from being resumed.
        state->Stopped = true;
    }
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(HandleType h) noexcept {
    RoutineState* state = h.promise().state;
    std::coroutine_handle<> parent = h.promise().parent;
    if (parent && state && !state->Stopped) {
        state->Current = parent;
        // Returning the handle resumes the parent at once, without waiting for another frame.
        return parent;
    }
    if (state) {
        state->Finished = true;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> parent) noexcept {
    // The parent is always a Routine: awaiting is only offered inside routines.
    auto typed = HandleType::from_address(parent.address());
    RoutineState* state = typed.promise().state;
    _handle.promise().state = state;
    _handle.promise().parent = parent;
    if (state) {
        state->Current = _handle;
    }
    // The nested routine was created suspended; returning its handle starts it now.
    return _handle;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) noexcept {
    auto typed = Routine::HandleType::from_address(h.address());
    RoutineState* state = typed.promise().state;
    if (!state) {
        return;
    }
    World& world = state->Owner->GetWorld();
    double until = 0;
    if (Kind == WaitKind::GameSeconds) {
        until = world.GameTime() + Seconds;
    } else if (Kind == WaitKind::RealSeconds) {
        until = world.RealTime() + Seconds;
    }
    state->Wait = Kind;
    state->WaitUntilTime = until;
    state->Predicate = std::move(Predicate);
    // The starting count is in physics steps for that kind of wait and in frames for the others,
    // so the two must not be compared.
    state->WaitFrame = Kind == WaitKind::PhysicsStep ? world.PhysicsStepCount() : world.FrameCount();
}

} // namespace fb
