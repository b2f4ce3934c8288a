#pragma once
// The routines and scheduled calls of one world, and the clocks they wait on. The world resumes them in
// its frame phases (see FrameOrder.hpp); components start, stop and schedule through their world.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Routine.hpp"

namespace fb {

class Component;

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler() { DestroyAll(); }
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Which waits a resume pass serves.
    enum class Pass { Frame, PhysicsStep, EndOfFrame };

    std::uint64_t FrameCount() const { return _frame; }
    std::uint64_t PhysicsStepCount() const { return _physicsSteps; }
    double GameTime() const { return _gameTime; }
    double RealTime() const { return _realTime; }
    void SetClocks(std::uint64_t frame, double gameTime, double realTime) {
        _frame = frame;
        _gameTime = gameTime;
        _realTime = realTime;
    }
    void CountPhysicsStep() { ++_physicsSteps; }

    // Starts a routine of owner and runs it up to its first suspension.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineState* state);
    // Resumes, once each, the routines whose wait the pass serves and is over.
    void Resume(Pass pass);
    std::size_t LiveRoutineCount() const;
    // Frees the frames of finished and stopped routines.
    void Compact();
    // Frees every routine frame still alive (the world is going away).
    void DestroyAll();

    void Schedule(Component& owner, std::string name, double delay, std::function<void()> fn);
    void Cancel(Component& owner, std::string_view name);
    bool IsScheduled(const Component& owner, std::string_view name) const;
    // Runs the calls that came due, in the order they were scheduled; calls of destroyed owners are dropped.
    void RunDueCalls();

private:
    struct ScheduledCall {
        std::weak_ptr<Component> Owner;
        std::string Name;
        std::function<void()> Fn;
    };
    void Resume(RoutineState* state);
    bool Ready(const RoutineState& state, Pass pass) const;

    std::vector<std::unique_ptr<RoutineState>> _routines;
    // Pending calls by id (ids grow in the order calls are scheduled); each owner lists its own ids, so
    // cancelling touches only that owner's calls. The heap holds (due time, id) for every call scheduled
    // and not yet come due, cancelled ones included: they are skipped when they come up.
    std::unordered_map<std::uint64_t, ScheduledCall> _calls;
    std::vector<std::pair<double, std::uint64_t>> _dueHeap;
    std::vector<std::uint64_t> _dueNow;
    std::uint64_t _nextCallId = 1;
    std::uint64_t _nextRoutineId = 1;
    std::uint64_t _frame = 0;
    std::uint64_t _physicsSteps = 0;
    double _gameTime = 0;
    double _realTime = 0;
    int _deadRoutines = 0;
};

} // namespace fb
