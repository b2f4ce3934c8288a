/*
 * Drives one world's coroutines and delayed calls from clocks that are set from outside. A routine
 * runs at once when started, then each pass resumes those whose wait is over; ending it unlinks it
 * from its owner and destroys its frame, while its state record stays until Compact. Delayed calls
 * live in a map by id, with a heap of due times beside it that may still name cancelled ones.
 * Compact must not run inside a resume pass, which still holds indexes and pointers into the
 * routine list.
 */
#include "engine/core/Scheduler.hpp"

#include <algorithm>

#include "engine/core/Component.hpp"

namespace fb {

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    // From here the state's Root owns the frame; the emptied Routine no longer destroys it.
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
    // Listed with both scheduler and owner before the first run, so a stop issued during that run
    // finds it.
    owner._routines.push_back(raw);
    RoutineHandle result{raw->Id};
    Resume(raw);
    return result;
}

void Scheduler::Resume(RoutineState* state) {
    // While Running is set, Stop only marks the routine, because a frame can't be destroyed while
    // it executes; the destruction then happens below.
    state->Running = true;
    state->Current.resume();
    state->Running = false;
    if (state->Finished || state->Stopped) {
        // A routine that ended by itself still has to be unlinked, which Stop does; one stopped
        // during its run is already unlinked and only needs its frame destroyed.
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
    // An empty Root means the frame is already gone, so a repeated stop does nothing.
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

bool Scheduler::Ready(const RoutineState& s, Pass pass) const {
    switch (s.Wait) {
    case WaitKind::PhysicsStep:
        // For this wait WaitFrame is compared with the physics step count, not the frame number.
        return pass == Pass::PhysicsStep && _physicsSteps > s.WaitFrame;
    case WaitKind::EndOfFrame:
        return pass == Pass::EndOfFrame;
    default:
        break;
    }
    // Even a wait of zero seconds lasts until a later frame: one begun in frame 10 is first
    // considered in frame 11.
    if (pass != Pass::Frame || _frame <= s.WaitFrame) {
        return false;
    }
    switch (s.Wait) {
    case WaitKind::Frame:
        return true;
    case WaitKind::GameSeconds:
        // The tolerance absorbs rounding in summed times: ten steps of 0.1 add up to slightly less
        // than 1.0 and still end a wait for 1.0.
        return _gameTime + 1e-9 >= s.WaitUntilTime;
    case WaitKind::RealSeconds:
        return _realTime + 1e-9 >= s.WaitUntilTime;
    case WaitKind::Until:
        // An empty predicate ends the wait, as calling an empty std::function would throw.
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
    // Goes by index because a resumed routine may start others and reallocate the vector; the
    // states themselves stay put behind their pointers.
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

// Leaves the owners' lists alone, unlike Stop. Clearing Root lets the destructor call this again
// without destroying a frame twice.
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

namespace {
// The heap's order: the soonest due first.
bool LaterDue(const std::pair<double, std::uint64_t>& x, const std::pair<double, std::uint64_t>& y) {
    // The standard heap functions keep the largest on top, so the reversed comparison brings up
    // the earliest time, and the lower id on a tie.
    return x > y;
}
} // namespace

void Scheduler::Schedule(Component& owner, std::string name, double delay, std::function<void()> fn) {
    const std::uint64_t id = _nextCallId++;
    // The weak reference keeps a pending call from prolonging its owner's life.
    _calls.emplace(id, ScheduledCall{owner.weak_from_this(), std::move(name), std::move(fn)});
    owner._scheduledCalls.push_back(id);
    _dueHeap.emplace_back(_gameTime + delay, id);
    std::push_heap(_dueHeap.begin(), _dueHeap.end(), LaterDue);
    // Cancelled calls wait in the heap until their time; when they outnumber the live ones, drop them.
    if (_dueHeap.size() > 2 * _calls.size() + 1024) {
        // With 100 live calls this happens once the heap passes 1224 entries. Erasing breaks the
        // heap order, so it is rebuilt.
        std::erase_if(_dueHeap, [&](const auto& entry) { return !_calls.contains(entry.second); });
        std::make_heap(_dueHeap.begin(), _dueHeap.end(), LaterDue);
    }
}

// An empty name cancels all of the owner's calls. Heap entries stay behind and are skipped once
// their id is missing from the map.
void Scheduler::Cancel(Component& owner, std::string_view name) {
    std::erase_if(owner._scheduledCalls, [&](std::uint64_t id) {
        auto it = _calls.find(id);
        if (it == _calls.end()) {
            return true;
        }
        if (!name.empty() && it->second.Name != name) {
            return false;
        }
        _calls.erase(it);
        return true;
    });
}

bool Scheduler::IsScheduled(const Component& owner, std::string_view name) const {
    return std::any_of(owner._scheduledCalls.begin(), owner._scheduledCalls.end(), [&](std::uint64_t id) {
        auto it = _calls.find(id);
        return it != _calls.end() && (name.empty() || it->second.Name == name);
    });
}

void Scheduler::RunDueCalls() {
    // Every call due now, in the order they were scheduled; calls scheduled while these run wait for the
    // next frame even when they are due at once.
    auto& due = _dueNow;
    due.clear();
    while (!_dueHeap.empty() && _gameTime + 1e-9 >= _dueHeap.front().first) {
        std::pop_heap(_dueHeap.begin(), _dueHeap.end(), LaterDue);
        if (_calls.contains(_dueHeap.back().second)) {
            due.push_back(_dueHeap.back().second);
        }
        _dueHeap.pop_back();
    }
    // The heap yields ids by due time; sorting restores scheduling order. If call 5 was due at 1.0
    // and call 3 at 1.2, a frame at 1.3 runs 3 first.
    std::sort(due.begin(), due.end());
    for (std::uint64_t id : due) {
        auto it = _calls.find(id);
        if (it == _calls.end()) {
            continue; // cancelled by a call that ran before it
        }
        // Moved out and erased first, so the function can schedule or cancel calls without
        // invalidating the iterator or destroying itself while running.
        ScheduledCall call = std::move(it->second);
        _calls.erase(it);
        // The locked pointer keeps the owner alive until its call returns.
        auto owner = call.Owner.lock();
        if (owner && !owner->IsDestroyed()) {
            std::erase(owner->_scheduledCalls, id);
            call.Fn();
        }
    }
}

} // namespace fb
