/*
 * Runs coroutines and delayed calls for components. Start stores a routine's state, lists it with
 * its owner and runs it at once to its first suspension; later passes resume it when Ready finds
 * its wait over. Stopping frees the coroutine frame but leaves the state in place until Compact,
 * so indexes hold while a pass walks the list. Delayed calls work alike: Cancel marks them and
 * RunDueCalls erases them afterwards.
 */
#include "engine/core/Scheduler.hpp"

#include <algorithm>

#include "engine/core/Component.hpp"

namespace fb {

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    Routine::HandleType handle = routine.Release();
    if (!handle) {
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->Id = _nextRoutineId++;
    state->Owner = &owner;
    state->Root = handle;
    state->Current = handle;
    handle.promise().state = state.get();
    RoutineState* raw = state.get();
    _routines.push_back(std::move(state));
    owner._routines.push_back(raw);
    RoutineHandle result{raw->Id};
    Resume(raw);
    return result;
}

void Scheduler::Resume(RoutineState* state) {
    // A routine may stop itself while it runs, and destroying a coroutine that is not suspended is
    // undefined behaviour; with Running set, Stop leaves the frame to the code below.
    state->Running = true;
    state->Current.resume();
    state->Running = false;
    if (state->Finished || state->Stopped) {
        if (!state->Stopped) {
            Stop(state);
        } else if (state->Root) {
            state->Root.destroy();
            state->Root = {};
            ++_deadRoutines;
        }
    }
}

void Scheduler::Stop(RoutineState* state) {
    if (!state->Root) {
        return;
    }
    state->Stopped = true;
    auto& list = state->Owner->_routines;
    list.erase(std::remove(list.begin(), list.end(), state), list.end());
    if (!state->Running) {
        state->Root.destroy();
        state->Root = {};
        ++_deadRoutines;
    }
}

// WaitFrame is a step count for physics waits and a frame count for those served by the frame
// pass. The strict comparison keeps a routine from resuming in the frame it began to wait: with
// WaitFrame 10 it is first ready in frame 11, even for a wait of zero seconds.
bool Scheduler::Ready(const RoutineState& s, Pass pass) const {
    switch (s.Wait) {
    case WaitKind::PhysicsStep:
        return pass == Pass::PhysicsStep && _physicsSteps > s.WaitFrame;
    case WaitKind::EndOfFrame:
        return pass == Pass::EndOfFrame;
    default:
        break;
    }
    if (pass != Pass::Frame || _frame <= s.WaitFrame) {
        return false;
    }
    switch (s.Wait) {
    case WaitKind::Frame:
        return true;
    case WaitKind::GameSeconds:
        // The tolerance absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which
        // still ends a wait until 1.0.
        return _gameTime + 1e-9 >= s.WaitUntilTime;
    case WaitKind::RealSeconds:
        return _realTime + 1e-9 >= s.WaitUntilTime;
    case WaitKind::Until:
        return !s.Predicate || s.Predicate();
    case WaitKind::While:
        return !s.Predicate || !s.Predicate();
    default:
        return false;
    }
}

void Scheduler::Resume(Pass pass) {
    // Routines started during the pass first ran when they started; they wait for the next pass.
    const std::size_t n = _routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState* s = _routines[i].get();
        if (s->Root && !s->Stopped && !s->Running && Ready(*s, pass)) {
            Resume(s);
        }
    }
}

void Scheduler::Compact() {
    if (_deadRoutines == 0) {
        return;
    }
    std::erase_if(_routines, [](const std::unique_ptr<RoutineState>& s) { return !s->Root; });
    _deadRoutines = 0;
}

void Scheduler::DestroyAll() {
    for (auto& state : _routines) {
        if (state->Root) {
            state->Root.destroy();
            state->Root = {};
        }
    }
}

std::size_t Scheduler::LiveRoutineCount() const {
    return std::size_t(std::count_if(_routines.begin(), _routines.end(),
                                     [](const std::unique_ptr<RoutineState>& s) { return bool(s->Root); }));
}

void Scheduler::Schedule(Component& owner, std::string name, double delay, std::function<void()> fn) {
    _calls.push_back(
        ScheduledCall{owner.weak_from_this(), &owner, std::move(name), _gameTime + delay, std::move(fn)});
}

// Only marks, so a running call may cancel others while RunDueCalls walks the list. An empty name
// matches all calls of the owner.
void Scheduler::Cancel(const Component& owner, std::string_view name) {
    for (auto& call : _calls) {
        if (call.Raw == &owner && (name.empty() || call.Name == name)) {
            call.Cancelled = true;
        }
    }
}

bool Scheduler::IsScheduled(const Component& owner, std::string_view name) const {
    return std::any_of(_calls.begin(), _calls.end(), [&](const ScheduledCall& c) {
        return !c.Cancelled && c.Raw == &owner && (name.empty() || c.Name == name);
    });
}

void Scheduler::RunDueCalls() {
    // Calls added by a call wait for the next run, even with no delay.
    const std::size_t n = _calls.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (_calls[i].Cancelled || _gameTime + 1e-9 < _calls[i].At) {
            continue;
        }
        _calls[i].Cancelled = true;
        // The locked pointer keeps the owner alive while its call runs.
        auto owner = _calls[i].Owner.lock();
        if (owner && !owner->IsDestroyed()) {
            // Moved out first: the call may schedule others, and a growing _calls would relocate
            // the function being run.
            auto fn = std::move(_calls[i].Fn);
            fn();
        }
    }
    std::erase_if(_calls, [](const ScheduledCall& c) { return c.Cancelled; });
}

} // namespace fb
